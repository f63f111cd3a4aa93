// Posted and sent messages between tasks: queue capacity, SendMessage across
// tasks (also while the receiver itself waits in SendMessage), stale handles,
// PeekMessage without removing, WinExec.
#include "pc/dos.h"
#include "sim/keyboard/keyboard.h"
#include "sim/shell/shell.h"
#include "tests/win16/probe.h"
#include "up/iswinakt.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

class Queues : public win16::testing::ProbeSession {
protected:
    void SetUp() override {
        ProbeSession::SetUp();
        add_program("OTHER", win16::testing::probe_program("OTHER", "Other"));
    }
    void start_both() {
        start("WIN PROBE");
        run([] { WinExec(GuestString("OTHER"), SW_SHOWNORMAL); });
        a = session().find_window("PROBE", "Probe");
        b = session().find_window("OTHER", "Other");
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
    }
    HTASK task_of(HWND h) { return session().window(h)->task; }
    HWND a = 0, b = 0;
};

// A task waiting in SendMessage for a procedure that ends Windows still hears
// the end of the session, and the session ends.
TEST_F(Queues, ExitWindowsInAProcedureAnotherTaskSentToEndsTheSession) {
    start_both();
    HWND to = a;
    probe_log().answer = [to](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_USER + 5) SendMessage(to, WM_USER + 6, 0, 0);
        if (msg == WM_USER + 6) ExitWindows(0, 0);
        return msg == WM_USER + 5 || msg == WM_USER + 6;
    };
    run([this] { PostMessage(b, WM_USER + 5, 0, 0); });
    EXPECT_TRUE(pc.finished());
    EXPECT_FALSE(session().running());
    for (HWND h : {a, b}) {
        auto got = win16::testing::messages_to(h);
        EXPECT_NE(std::find(got.begin(), got.end(), WM_ENDSESSION), got.end()) << h;
    }
}

TEST_F(Queues, AFullQueueRefusesThePostAndCountsIt) {
    start_both();
    std::vector<BOOL> posted;
    run([&] {
        for (int i = 0; i < 9; ++i) posted.push_back(PostMessage(a, WM_USER + 1, WPARAM(i), 0));
    });
    EXPECT_EQ(posted, (std::vector<BOOL>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(session().diagnostics().refused_posts, 1);
    // The probe has taken them out meanwhile: room again.
    run([&] { posted.push_back(PostMessage(a, WM_USER + 1, 9, 0)); });
    EXPECT_EQ(posted.back(), TRUE);
}

TEST_F(Queues, ABroadcastPostReachesEveryTopLevelWindow) {
    start_both();
    BOOL posted = FALSE;
    run([&] { posted = PostMessage(HWND_BROADCAST, WM_USER + 4, 0, 0); });
    EXPECT_EQ(posted, TRUE);
    for (HWND h : {a, b}) {
        auto got = win16::testing::messages_to(h);
        EXPECT_EQ(std::count(got.begin(), got.end(), WM_USER + 4), 1) << h;
    }
}

TEST_F(Queues, TheQueueCapacitySwitchSetsTheSizeOfNewQueues) {
    session().faults().queue_capacity = 3;
    start_both();
    int accepted = 0;
    run([&] {
        for (int i = 0; i < 5; ++i) accepted += PostMessage(b, WM_USER + 1, 0, 0);
    });
    EXPECT_EQ(accepted, 3);
}

TEST_F(Queues, SendMessageToAnotherTaskRunsTheProcedureThereAndReturnsItsResult) {
    start_both();
    LRESULT got = 0;
    HTASK sender = 0;
    probe_log().answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (h == b && msg == WM_USER + 10) {
            sender = GetCurrentTask();
            got = SendMessage(a, WM_USER + 11, 1, 2);
            return true;
        }
        if (h == a && msg == WM_USER + 11) return result = 42, true;
        return false;
    };
    run([&] { PostMessage(b, WM_USER + 10, 0, 0); });
    EXPECT_EQ(got, 42);
    EXPECT_EQ(sender, task_of(b));
    auto& rec = probe_log().received;
    auto it = std::find_if(rec.begin(), rec.end(), [](const auto& r) { return r.message == WM_USER + 11; });
    ASSERT_NE(it, rec.end());
    EXPECT_EQ(it->task, task_of(a));
}

TEST_F(Queues, ATaskWaitingInSendMessageServesWhatIsSentToIt) {
    start_both();
    LRESULT got = 0;
    probe_log().answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (h == a && msg == WM_USER + 22) return got = SendMessage(b, WM_USER + 20, 0, 0), true;
        if (h == b && msg == WM_USER + 20) return result = SendMessage(a, WM_USER + 21, 0, 0) + 1, true;
        if (h == a && msg == WM_USER + 21) return result = 7, true;
        return false;
    };
    run([&] { PostMessage(a, WM_USER + 22, 0, 0); });
    EXPECT_EQ(got, 8);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

// A task that ends in a procedure serving a message sent to it answers 0,
// and its sender goes on.
TEST_F(Queues, ATaskEndingWhileItServesASentMessageReleasesItsSender) {
    start_both();
    run([this] { SetActiveWindow(a); });  // nothing else wakes the sender when b goes
    bool returned = false;
    LRESULT got = -1;
    probe_log().answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (h == a && msg == WM_USER + 30) return got = SendMessage(b, WM_USER + 31, 0, 0), returned = true, true;
        if (h == b && msg == WM_USER + 31) pc::dos_exit(9);
        return false;
    };
    run([&] { PostMessage(a, WM_USER + 30, 0, 0); });
    EXPECT_TRUE(returned);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(session().exit_code("OTHER"), 9);
    EXPECT_TRUE(session().running());
}

// A task that ends with a message sent to it still unserved answers it with
// 0 too.
TEST_F(Queues, ATaskEndingWithASentMessageUnservedReleasesItsSender) {
    static bool quit = false;
    quit = false;
    add_program("QUITTER", [](HINSTANCE, HINSTANCE, LPSTR, INT) -> int {
        win16::testing::make_probe_window("QUITTER", "Quitter", SW_SHOWNOACTIVATE);
        for (;;) {
            Yield();  // serves nothing sent to it
            if (quit) pc::dos_exit(5);
        }
    });
    start_both();
    run([] { WinExec(GuestString("QUITTER"), SW_SHOWNOACTIVATE); });
    HWND q = session().find_window("QUITTER", "Quitter");
    ASSERT_NE(q, 0);
    bool returned = false;
    LRESULT got = -1;
    probe_log().answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (h != a || msg != WM_USER + 50) return false;
        quit = true;
        got = SendMessage(q, WM_USER + 51, 0, 0);
        returned = true;
        return true;
    };
    run([&] { PostMessage(a, WM_USER + 50, 0, 0); });
    EXPECT_EQ(session().exit_code("QUITTER"), 5);
    EXPECT_TRUE(returned);
    EXPECT_EQ(got, 0);
    auto to_q = win16::testing::messages_to(q);
    EXPECT_EQ(std::count(to_q.begin(), to_q.end(), WM_USER + 51), 0) << "never served";
}

// A chain of tasks each waiting in SendMessage for the next, the last ending
// Windows: no sender runs on as if it had been answered, whichever of them
// the session unwinds first (it unwinds in start order).
class SendChain : public Queues, public ::testing::WithParamInterface<bool> {};

TEST_P(SendChain, TasksWaitingInSendMessageWhenWindowsEndsDoNotRunOn) {
    add_program("THIRD", win16::testing::probe_program("THIRD", "Third"));
    start_both();
    run([] { WinExec(GuestString("THIRD"), SW_SHOWNORMAL); });
    HWND c = session().find_window("THIRD", "Third");
    ASSERT_NE(c, 0);
    bool first_sends = GetParam();  // a -> b -> c, else c -> b -> a
    HWND sender = first_sends ? a : c, middle = b, last = first_sends ? c : a;
    std::vector<HWND> ran_on;
    probe_log().answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (h == sender && msg == WM_USER + 40) return SendMessage(middle, WM_USER + 41, 0, 0), ran_on.push_back(h), true;
        if (h == middle && msg == WM_USER + 41) return SendMessage(last, WM_USER + 42, 0, 0), ran_on.push_back(h), true;
        if (h == last && msg == WM_USER + 42) return ExitWindows(0, 0), true;
        return false;
    };
    run([&] { PostMessage(sender, WM_USER + 40, 0, 0); });
    EXPECT_TRUE(pc.finished());
    EXPECT_FALSE(session().running());
    EXPECT_TRUE(ran_on.empty());
    probe_log().answer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Queues, SendChain, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "FirstStartedSends" : "LastStartedSends");
});

// The bounds of a message filter both belong to it.
TEST_F(Queues, AMessageFilterIncludesItsUpperBound) {
    std::vector<UINT> got;
    add_program("FILTER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        HWND h = win16::testing::make_probe_window("FILTER", "Filter", SW_SHOWNORMAL);
        auto& d = pc::globals_as<win16::testing::ProbeData>();
        for (UINT m : {WM_USER + 3, WM_USER + 2, WM_USER + 1}) PostMessage(h, m, 0, 0);
        if (PeekMessage(pc::far_of(&d.msg), 0, WM_USER, WM_USER + 2, PM_REMOVE)) got.push_back(d.msg.message);
        GetMessage(pc::far_of(&d.msg), 0, WM_USER, WM_USER + 1);
        got.push_back(d.msg.message);
        GetMessage(pc::far_of(&d.msg), 0, WM_USER + 3, WM_USER + 3);
        got.push_back(d.msg.message);
        return 0;
    });
    start("WIN FILTER");
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 2, WM_USER + 1, WM_USER + 3}));
}

// QM_WIN types by posting key-downs and key-ups: each character must come
// right behind its key-down, ahead of the key-up queued already.
TEST_F(Queues, TranslateMessagePutsTheCharacterAheadOfAKeyUpAlreadyQueued) {
    start_both();
    run([&] {
        PostMessage(a, WM_KEYDOWN, 'A', 0x001E0001);
        PostMessage(a, WM_KEYUP, 'A', LPARAM(0xC01E0001));
        PostMessage(a, WM_KEYDOWN, 'B', 0x00300001);
        PostMessage(a, WM_KEYUP, 'B', LPARAM(0xC0300001));
    });
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& msg : probe_log().retrieved)
        if (msg.hwnd == a && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            seen.emplace_back(msg.message, msg.wParam);
    using K = std::pair<UINT, WPARAM>;
    EXPECT_EQ(seen, (std::vector<K>{K{WM_KEYDOWN, 'A'}, K{WM_CHAR, 'a'}, K{WM_KEYUP, 'A'}, K{WM_KEYDOWN, 'B'},
                                    K{WM_CHAR, 'b'}, K{WM_KEYUP, 'B'}}));
}

TEST_F(Queues, AStaleWindowHandleIsInvalidEverywhere) {
    start_both();
    struct Seen {
        BOOL is_window, enabled, posted;
        LRESULT sent;
        HWND found;
    } seen{};
    run([&] { DestroyWindow(b); });
    run([&] {
        seen = {IsWindow(b), IsWindowEnabled(b), PostMessage(b, WM_USER, 0, 0), SendMessage(b, WM_USER, 0, 0),
                FindWindow(GuestString("OTHER"), NULL_FAR)};
    });
    EXPECT_EQ(seen.is_window, FALSE);
    EXPECT_EQ(seen.enabled, FALSE);
    EXPECT_EQ(seen.posted, FALSE);
    EXPECT_EQ(seen.sent, 0);
    EXPECT_EQ(seen.found, 0);
    EXPECT_FALSE(session().window(b).has_value());
}

TEST_F(Queues, DestroyingTheWindowEndsTheProbeWithItsExitCode) {
    start_both();
    run([&] { DestroyWindow(b); });
    EXPECT_EQ(session().exit_code("OTHER"), 0);
    EXPECT_EQ(session().tasks().size(), 2u);
    EXPECT_FALSE(session().tasks()[1].alive);
}

TEST_F(Queues, MessageTimeIsTheTickCountAtThePostInTimerTickSteps) {
    start_both();
    pc.advance_ms(1000);
    DWORD at_post = 0;
    run([&] {
        at_post = GetTickCount();
        PostMessage(a, WM_USER + 7, 0, 0);
    });
    EXPECT_GE(at_post, 989u);
    // Whole timer ticks of 54.9 ms, cut to milliseconds.
    sim::Clock ticks = (sim::Clock(at_post) * sim::CLOCKS_PER_SECOND / 1000 + sim::CLOCKS_PER_TICK - 1) / sim::CLOCKS_PER_TICK;
    EXPECT_EQ(DWORD(ticks * sim::CLOCKS_PER_TICK * 1000 / sim::CLOCKS_PER_SECOND), at_post);
    auto& got = probe_log().retrieved;
    auto it = std::find_if(got.begin(), got.end(), [](const MSG& m) { return m.message == WM_USER + 7; });
    ASSERT_NE(it, got.end());
    DWORD time = it->time;  // a copy: the record is packed
    EXPECT_EQ(time, at_post);
}

// A hook made by the host counts retrievals; the peeker peeks without
// removing, then gets: the same message is reported twice.
std::vector<UINT> g_hooked;
std::vector<WPARAM> g_hook_flags;  // the hook's wParam: PM_* of the retrieval
void counting_hook(pc::Regs& r) {
    PascalFrame f(r, 8);
    f.integer();
    g_hook_flags.push_back(f.word());
    pc::FarPtr msg = f.far_ptr();
    g_hooked.push_back(read_msg(msg).message);
    pc::pokew(msg.seg, msg.off + MSG_MESSAGE, WM_USER + 50);  // what the application sees, not the queue
    f.ret(0);
}

TEST_F(Queues, APeekWithoutRemovingAndTheGetEachCallTheHookWithTheQueuedOriginal) {
    std::vector<UINT> peeked, got;
    add_program("PEEKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        win16::testing::make_probe_window("PEEKER", "Peeker", SW_SHOWNORMAL);
        auto& d = pc::globals_as<win16::testing::ProbeData>();
        for (;;) {
            if (!PeekMessage(pc::far_of(&d.msg), 0, 0, 0, PM_NOREMOVE)) {
                WaitMessage();
                continue;
            }
            peeked.push_back(d.msg.message);
            if (!GetMessage(pc::far_of(&d.msg), 0, 0, 0)) return 0;
            got.push_back(d.msg.message);
            if (d.msg.message == WM_USER + 50 && d.msg.wParam == 1) return 3;
            DispatchMessage(pc::far_of(&d.msg));
        }
    });
    start("WIN PEEKER");
    HWND h = session().find_window("PEEKER", "Peeker");
    g_hooked.clear();
    g_hook_flags.clear();
    run([&] {
        SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&counting_hook));
        PostMessage(h, WM_USER + 5, 1, 0);
    });
    EXPECT_EQ(g_hooked, (std::vector<UINT>{WM_USER + 5, WM_USER + 5}));
    EXPECT_EQ(g_hook_flags, (std::vector<WPARAM>{PM_NOREMOVE, PM_REMOVE})) << "the peek, then GetMessage";
    EXPECT_EQ(peeked.back(), WM_USER + 50);
    EXPECT_EQ(got.back(), WM_USER + 50);
    EXPECT_EQ(session().exit_code("PEEKER"), 3);
}

void observing_hook(pc::Regs& r) {
    PascalFrame f(r, 8);
    f.integer(), f.word();
    g_hooked.push_back(read_msg(f.far_ptr()).message);
    f.ret(0);
}

// Timer periods count in whole ticks of 55 ms, rounded up, at least one.
TEST_F(Queues, ATimerFiresEveryWholeTickOfItsPeriodRoundedUp) {
    start_both();
    struct Case {
        UINT ms;
        int ticks;
    } cases[] = {{0, 1}, {1, 1}, {55, 1}, {56, 2}, {110, 2}, {111, 3}, {1000, 19}};
    for (const Case& c : cases) {
        g_hooked.clear();
        run([&] {
            SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&observing_hook));
            SetTimer(a, 9, c.ms, NULL_FAR);
        });
        constexpr int TICKS = 38;
        pc.advance_ms(TICKS * 54925 / 1000 + 1);
        run([&] {
            KillTimer(a, 9);
            UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&observing_hook));
        });
        long fired = std::count(g_hooked.begin(), g_hooked.end(), WM_TIMER);
        EXPECT_EQ(fired, TICKS / c.ticks) << c.ms << " ms";
    }
}

TEST_F(Queues, PaintAndTimerMessagesAreRetrievedAndHookedButUpdateWindowSendsDirectly) {
    start_both();
    g_hooked.clear();
    probe_log().received.clear();
    run([&] {
        SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&observing_hook));
        InvalidateRect(a, NULL_FAR, TRUE);
    });
    EXPECT_EQ(std::count(g_hooked.begin(), g_hooked.end(), WM_PAINT), 1);  // validated by DefWindowProc
    run([&] {
        InvalidateRect(b, NULL_FAR, TRUE);
        UpdateWindow(b);
    });
    EXPECT_EQ(std::count(g_hooked.begin(), g_hooked.end(), WM_PAINT), 1);
    auto to_b = win16::testing::messages_to(b);
    EXPECT_EQ(std::count(to_b.begin(), to_b.end(), WM_PAINT), 1);
    run([&] { SetTimer(a, 7, 100, NULL_FAR); });
    pc.advance_ms(350);
    run([&] { KillTimer(a, 7); });
    long timers = std::count(g_hooked.begin(), g_hooked.end(), WM_TIMER);
    EXPECT_GE(timers, 2);
    EXPECT_LE(timers, 4);
    pc.advance_ms(300);
    EXPECT_EQ(std::count(g_hooked.begin(), g_hooked.end(), WM_TIMER), timers);
}

TEST_F(Queues, AHookProcedureOfATaskLeavesTheChainWhenTheTaskEnds) {
    add_program("HOOKER", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&observing_hook));
        return 0;
    });
    start_both();
    run([] { WinExec(GuestString("HOOKER"), SW_SHOWNORMAL); });
    EXPECT_TRUE(session().hooks().empty());
    run([&] { PostMessage(a, WM_USER + 1, 0, 0); });
    EXPECT_EQ(m().stray_calls, 0);
}

// WinExec: the new task runs up to its first yield before WinExec returns.
std::vector<std::string> g_events;

TEST_F(Queues, WinExecReturnsAfterTheChildsFirstYieldWithItsInstance) {
    std::string child_tail;
    UINT result = 0;
    add_program("CHILD", [&](HINSTANCE, HINSTANCE, LPSTR cmd, INT) {
        child_tail = read_far_string(cmd);
        g_events.push_back("child runs");
        Yield();
        g_events.push_back("child resumed");
        return 5;
    });
    add_program("PARENT", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        GuestString line("CHILD  two blanks ");
        result = WinExec(line, SW_SHOWNORMAL);
        g_events.push_back("parent back");
        return 0;
    });
    g_events.clear();
    start("WIN PARENT");
    EXPECT_EQ(g_events, (std::vector<std::string>{"child runs", "parent back", "child resumed"}));
    EXPECT_GT(result, 31u);
    EXPECT_EQ(child_tail, " two blanks ");
    EXPECT_EQ(session().exit_code("CHILD"), 5);
}

TEST_F(Queues, WinExecErrorsAreBelow32) {
    pc.put_file("C:\\WINDOWS\\NOTAPROG.EXE", "just text");
    start("WIN PROBE");
    struct Case {
        const char* line;
        UINT result;
    } cases[] = {{"NOSUCH", 2}, {"C:\\NODIR\\X.EXE", 3}, {"NOTAPROG", 11}, {"", 2}};
    for (const Case& c : cases) {
        UINT got = 99;
        run([&] { got = WinExec(GuestString(c.line), SW_SHOWNORMAL); });
        EXPECT_EQ(got, c.result) << c.line;
    }
}

TEST_F(Queues, WinExecOfADosProgramRunsItInADosSessionWithWindowsDetected) {
    int seen = -1;
    pc.add_program("DOSPROG", [&] {
        pc::Regs r{};
        r.ax = 0x1600;
        pc::int86(0x2F, r);
        seen = r.al();
        return 0;
    });
    start("WIN PROBE");
    UINT got = 0;
    run([&] { got = WinExec(GuestString("C:\\DOSPROG.EXE"), SW_SHOWNORMAL); });
    EXPECT_GT(got, 31u);
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(session().running());
}

TEST_F(Queues, ABatchFileRunsThroughTheCommandInterpreterInADosSession) {
    sim::register_shell();
    pc.install_program("C:\\COMMAND.COM", "COMMAND");
    int runs = 0;
    pc.add_program("DOSPROG", [&] { return ++runs, 0; });
    pc.put_file("C:\\RUN.BAT", "DOSPROG\r\n");
    start("WIN PROBE");
    UINT got = 0;
    run([&] { got = WinExec(GuestString("C:\\RUN.BAT"), SW_SHOWNORMAL); });
    EXPECT_GT(got, 31u);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(session().running());
}

TEST_F(Queues, UnderSlashSADosSessionSeesStandardMode) {
    int seen = -1;
    pc.add_program("DOSPROG", [&] { return seen = up::IsWinAkt(), 0; });
    start("WIN /S PROBE");
    run([&] { WinExec(GuestString("C:\\DOSPROG.EXE"), SW_SHOWNORMAL); });
    EXPECT_EQ(seen, 2);
}

TEST_F(Queues, ATaskThatOnlyPeeksLetsTimeAndInputGoOn) {
    int keys = 0;
    add_program("SPINNER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        win16::testing::make_probe_window("SPINNER", "Spinner", SW_SHOWNORMAL);
        auto& d = pc::globals_as<win16::testing::ProbeData>();
        for (;;) {
            if (!PeekMessage(pc::far_of(&d.msg), 0, 0, 0, PM_REMOVE)) continue;
            if (d.msg.message == WM_QUIT) return 0;
            if (d.msg.message == WM_KEYDOWN) ++keys;
            DispatchMessage(pc::far_of(&d.msg));
        }
    });
    start("WIN SPINNER");
    sim::Clock before = m().now();
    sim::keyboard_queue_byte(m(), 0x1E, m().now());
    sim::keyboard_queue_byte(m(), 0x9E, m().now());
    pc.advance_ms(200);
    EXPECT_GE(m().now() - before, sim::ms_to_clocks(200));
    EXPECT_EQ(keys, 1);
}

}  // namespace
