// Queue behaviours small slips went through unseen: the window filter of
// PeekMessage and GetMessage with child windows and task messages,
// UpdateWindow of a window with nothing to paint, KillTimer's result.
#include <functional>
#include <optional>

#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

constexpr UINT RUN_IN_PROBE = WM_USER + 99;

class QueueSlips : public win16::testing::ProbeSession {
protected:
    void SetUp() override {
        ProbeSession::SetUp();
        start("WIN PROBE");
        a = session().find_window("PROBE", "Probe");
        ASSERT_NE(a, 0);
    }
    // Runs `fn` in the probe's task, from its window procedure.
    void in_probe(std::function<void()> fn) {
        probe_log().answer = [fn](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != RUN_IN_PROBE) return false;
            fn();
            return true;
        };
        run([this] { PostMessage(a, RUN_IN_PROBE, 0, 0); });
        probe_log().answer = nullptr;
    }
    long paints_of(HWND h) {
        auto got = win16::testing::messages_to(h);
        return std::count(got.begin(), got.end(), WM_PAINT);
    }
    HWND a = 0;
};

// The next message of the task for `filter`, removed, without yielding.
std::optional<MSG> peek(HWND filter) {
    GuestLocal buf(sizeof(MSG));
    if (!PeekMessage(buf.ptr(), filter, 0, 0, PM_REMOVE | PM_NOYIELD)) return std::nullopt;
    return read_msg(buf.ptr());
}

// Three messages of one task: to a child of the probe's window, to a second
// top-level window, and to no window (PostMessage(0) posts to the task
// itself). A window filter takes its own messages and those of its children;
// filter 0 takes everything, in the order posted.
TEST_F(QueueSlips, AWindowFilterTakesItsChildrensMessagesAndNoWindowsOnes) {
    enum Filter { MAIN, CHILD, SECOND, NONE };
    struct Case {
        Filter filter;
        std::vector<UINT> taken;
    } cases[] = {
        {MAIN, {WM_USER + 41}},
        {CHILD, {WM_USER + 41}},
        {SECOND, {WM_USER + 42}},
        {NONE, {WM_USER + 41, WM_USER + 42, WM_USER + 43}},
    };
    HWND child = 0, second = 0;
    in_probe([&] {
        GuestString cls("PROBE");
        child = CreateWindow(cls, GuestString("field"), WS_CHILD | WS_VISIBLE, 1, 1, 10, 1, a, 0, 0, NULL_FAR);
        second = CreateWindow(cls, GuestString("second"), 0, 0, 0, 10, 3, 0, 0, 0, NULL_FAR);
    });
    ASSERT_NE(child, 0);
    ASSERT_NE(second, 0);
    for (const Case& c : cases) {
        HWND filter = c.filter == MAIN ? a : c.filter == CHILD ? child : c.filter == SECOND ? second : 0;
        std::vector<BOOL> posted;
        std::vector<UINT> taken;
        std::vector<HWND> to;
        in_probe([&] {
            posted = {PostMessage(child, WM_USER + 41, 0, 0), PostMessage(second, WM_USER + 42, 0, 0),
                      PostMessage(0, WM_USER + 43, 7, 0)};
            while (auto m = peek(filter)) {
                if (m->message == WM_PAINT) continue;
                taken.push_back(m->message);
                to.push_back(m->hwnd);
            }
            while (peek(0)) {
            }
        });
        EXPECT_EQ(posted, (std::vector<BOOL>{TRUE, TRUE, TRUE})) << "filter " << c.filter;
        EXPECT_EQ(taken, c.taken) << "filter " << c.filter;
        if (c.filter == NONE) {
            EXPECT_EQ(to, (std::vector<HWND>{child, second, 0}));
        }
    }
}

TEST_F(QueueSlips, UpdateWindowSendsNoPaintToAWindowWithNothingToPaint) {
    settle();
    long before = paints_of(a);
    run([this] { UpdateWindow(a); });
    EXPECT_EQ(paints_of(a), before);
    run([this] {
        InvalidateRect(a, NULL_FAR, TRUE);
        UpdateWindow(a);
        UpdateWindow(a);  // validated by the first
    });
    EXPECT_EQ(paints_of(a), before + 1);
}

TEST_F(QueueSlips, KillTimerIsTrueOnlyForATimerThatIsSet) {
    std::vector<BOOL> killed;
    run([&] {
        SetTimer(a, 5, 100, NULL_FAR);
        killed = {KillTimer(a, 5), KillTimer(a, 5), KillTimer(a, 6), KillTimer(0x7777, 5)};
    });
    EXPECT_EQ(killed, (std::vector<BOOL>{TRUE, FALSE, FALSE, FALSE}));
}

}  // namespace
