// The WH_GETMESSAGE chain through a library's hook procedures: order, removal
// in either order and from inside a running hook, DefHookProc's chain value,
// hooks left in a library that is freed, and the fault switch.
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;
using win16::testing::WinPc;

struct HookLibData {
    HHOOK a, b;
    int16_t loads;
};

struct Calls {
    std::vector<std::pair<char, UINT>> seen;
    bool a_removes_before_defhookproc = false;
    bool a_removes_after_defhookproc = false;
    bool a_retitles = false;  // A changes the message number
} g;

HookLibData& data() { return pc::globals_as<HookLibData>(); }

void hook_b(pc::Regs& r);

void hook_a(pc::Regs& r) {
    PascalFrame f(r, 8);
    INT code = f.integer();
    WPARAM wp = f.word();
    LPARAM lp = f.long_value();
    pc::FarPtr msg = dword_to_far(DWORD(lp));
    g.seen.push_back({'A', read_msg(msg).message});
    if (g.a_retitles) pc::pokew(msg.seg, uint16_t(msg.off + MSG_MESSAGE), WM_USER + 99);
    if (g.a_removes_before_defhookproc) UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_a));
    DWORD result = DefHookProc(code, wp, lp, pc::far_of(&data().a));
    if (g.a_removes_after_defhookproc) {
        UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_a));
        data().a = 0;
    }
    f.ret(result);
}

void hook_b(pc::Regs& r) {
    PascalFrame f(r, 8);
    INT code = f.integer();
    WPARAM wp = f.word();
    LPARAM lp = f.long_value();
    g.seen.push_back({'B', read_msg(dword_to_far(DWORD(lp))).message});
    f.ret(DefHookProc(code, wp, lp, pc::far_of(&data().b)));
}

void install_a(pc::Regs& r) {
    PascalFrame f(r, 0);
    data().a = SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_a));
    f.ret(data().a != 0);
}
void install_b(pc::Regs& r) {
    PascalFrame f(r, 0);
    data().b = SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_b));
    f.ret(data().b != 0);
}
void remove_a(pc::Regs& r) {
    PascalFrame f(r, 0);
    f.ret(UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_a)));
    data().a = 0;
}
void remove_b(pc::Regs& r) {
    PascalFrame f(r, 0);
    f.ret(UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&hook_b)));
    data().b = 0;
}
void lib_main(pc::Regs& r) {
    PascalFrame f(r, 10);
    ++data().loads;
    f.ret(1);
}
void wep(pc::Regs& r) {
    PascalFrame f(r, 2);
    f.ret(1);
}

const Export hooklib_exports[] = {{"LIBMAIN", 1, &lib_main}, {"INSTALL_A", 2, &install_a},
                                  {"INSTALL_B", 3, &install_b}, {"REMOVE_A", 4, &remove_a},
                                  {"REMOVE_B", 5, &remove_b}, {"WEP", 6, &wep}};
const ModuleImage hooklib{.name = "HOOKLIB", .kind = ModuleKind::library, .lib_main = &lib_main, .wep = &wep,
                          .exports = hooklib_exports, .data_size = sizeof(HookLibData)};

class Hooks : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        g = Calls{};
        probe_log() = {};
        register_module(hooklib);
        install("C:\\WINDOWS\\HOOKLIB.DLL", "HOOKLIB");
        add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
        start("WIN PROBE");
        probe = session().find_window("PROBE", "Probe");
        run([this] { lib = LoadLibrary(GuestString("HOOKLIB")); });
        ASSERT_GT(lib, 31);
    }
    uint32_t call(UINT ordinal) {
        uint32_t result = 0;
        run([&] { result = call_pascal(GetProcAddress(lib, ordinal), {}); });
        return result;
    }
    // Posts one message to the probe and returns what the hooks saw of it.
    std::vector<char> deliver(UINT msg) {
        g.seen.clear();
        run([&] { PostMessage(probe, msg, 0, 0); });
        std::vector<char> who;
        for (auto [hook, m] : g.seen)
            if (m == msg) who.push_back(hook);
        return who;
    }
    HWND probe = 0;
    HINSTANCE lib = 0;
};

using Order = std::vector<char>;

TEST_F(Hooks, TheNewestHookIsCalledFirstAndDefHookProcReachesTheOther) {
    call(2), call(3);
    EXPECT_EQ(deliver(WM_USER + 1), (Order{'B', 'A'}));
    EXPECT_EQ(session().hooks().size(), 2u);
    EXPECT_EQ(session().hooks()[0].module, "HOOKLIB");
}

struct RemovalCase {
    UINT first, second, removed;
    Order left;
};

TEST_F(Hooks, RemovingEitherOfTwoLeavesTheOtherSeeingEveryMessage) {
    const RemovalCase cases[] = {{2, 3, 4, {'B'}}, {2, 3, 5, {'A'}}, {3, 2, 4, {'B'}}, {3, 2, 5, {'A'}}};
    for (const RemovalCase& c : cases) {
        call(c.first), call(c.second);
        EXPECT_EQ(call(c.removed) & 0xFFFF, 1u);
        EXPECT_EQ(deliver(WM_USER + 2), c.left) << c.first << c.second << c.removed;
        call(c.removed == 4 ? 5 : 4);
        EXPECT_EQ(deliver(WM_USER + 3), Order{});
    }
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

TEST_F(Hooks, AHookRemovingItselfAfterDefHookProcCutsOffNothingForThatMessage) {
    call(3), call(2);  // A is the head
    g.a_removes_after_defhookproc = true;
    EXPECT_EQ(deliver(WM_USER + 1), (Order{'A', 'B'}));
    EXPECT_EQ(deliver(WM_USER + 2), (Order{'B'}));
}

TEST_F(Hooks, AHookRemovedBeforeItsDefHookProcStillReachesTheNextOne) {
    call(3), call(2);
    g.a_removes_before_defhookproc = true;
    EXPECT_EQ(deliver(WM_USER + 1), (Order{'A', 'B'}));
    EXPECT_EQ(session().hooks().size(), 1u);
}

TEST_F(Hooks, DefHookProcWithChainValueZeroOrUnknownCallsNothing) {
    call(3);
    run([] {
        g.seen.clear();
        GuestLocal chain(4);
        for (DWORD value : {DWORD(0), DWORD(0x12345678)}) {
            pc::pokew(chain.ptr().seg, chain.ptr().off, LOWORD(value));
            pc::pokew(chain.ptr().seg, uint16_t(chain.ptr().off + 2), HIWORD(value));
            EXPECT_EQ(DefHookProc(HC_ACTION, 0, 0, chain.ptr()), 0u);
        }
    });
    EXPECT_TRUE(g.seen.empty());
}

TEST_F(Hooks, TheApplicationGetsTheMessageAsTheHookChangedIt) {
    call(2);
    g.a_retitles = true;
    deliver(WM_USER + 1);
    ASSERT_FALSE(probe_log().retrieved.empty());
    EXPECT_EQ(probe_log().retrieved.back().message, WM_USER + 99);
}

TEST_F(Hooks, FreeingTheLibraryDropsItsHooksAsADiagnosticAfterWep) {
    call(2), call(3);
    run([this] { FreeLibrary(lib); });
    EXPECT_TRUE(session().hooks().empty());
    EXPECT_EQ(session().diagnostics().hooks_dropped_at_free, 2);
    auto mods = session().modules();
    auto it = std::find_if(mods.begin(), mods.end(), [](const ModuleInfo& i) { return i.name == "HOOKLIB"; });
    ASSERT_NE(it, mods.end());
    EXPECT_EQ(it->wep_calls, 1);
    EXPECT_EQ(it->last_wep_code, WEP_FREE_DLL);
    EXPECT_EQ(deliver(WM_USER + 1), Order{});
}

TEST_F(Hooks, TheFaultSwitchFailsTheNextSetWindowsHookOnly) {
    session().faults().fail_set_windows_hook = 1;
    EXPECT_EQ(call(2) & 0xFFFF, 0u);
    EXPECT_TRUE(session().hooks().empty());
    EXPECT_EQ(call(2) & 0xFFFF, 1u);
    EXPECT_EQ(session().hooks().size(), 1u);
}

TEST_F(Hooks, UnhookingAProcedureNotInstalledIsFalse) {
    EXPECT_EQ(call(4) & 0xFFFF, 0u);
}

}  // namespace
