// The session: WIN in and out, memory and the real-mode vectors as before,
// Windows detection inside it, tasks started from the command line.
#include <vector>

#include "sim/dos/dos.h"
#include "tests/win16/probe.h"
#include "up/iswinakt.h"

namespace {

using namespace win16;
using win16::testing::WinPc;
using win16::testing::probe_log;

std::vector<uint8_t> vector_table(sim::Machine& m) { return {m.mem.at(0u), m.mem.at(0u) + 1024}; }

// The MCB chain: segment, owner and size of each block. DOS joins free
// neighbours at its next allocation, so they count as one block here.
std::vector<uint32_t> mcb_chain(sim::Machine& m) {
    std::vector<uint32_t> out;
    bool last_free = false;
    for (uint16_t seg = sim::FIRST_MCB;;) {
        uint8_t kind = m.mem.read8(uint32_t(seg) << 4);
        uint16_t owner = m.mem.read16((uint32_t(seg) << 4) + 1), size = m.mem.read16((uint32_t(seg) << 4) + 3);
        if (owner == 0 && last_free) {
            out.back() += size + 1u;
        } else {
            out.push_back(uint32_t(seg) << 16 | owner), out.push_back(size);
        }
        last_free = owner == 0;
        if (kind != 'M') break;
        seg = uint16_t(seg + size + 1);
    }
    return out;
}

class Session : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        probe_log() = {};
        add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
    }
};


TEST_F(Session, InAndOutLeavesMemoryAndVectorsAsBefore) {
    auto vectors = vector_table(m());
    auto chain = mcb_chain(m());
    start("WIN PROBE");
    EXPECT_TRUE(m().windows_running);
    ASSERT_EQ(session().tasks().size(), 1u);
    EXPECT_TRUE(session().tasks()[0].alive);
    EXPECT_NE(session().find_window("probe", "PROBE"), 0);
    EXPECT_EQ(exit_windows(), 0);
    EXPECT_FALSE(session().running());
    EXPECT_FALSE(m().windows_running);
    EXPECT_EQ(vector_table(m()), vectors);
    EXPECT_EQ(mcb_chain(m()), chain);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
    EXPECT_EQ(m().stray_calls, 0);
}

TEST_F(Session, TheQueryAndTheEndOfTheSessionReachEveryWindow) {
    start("WIN PROBE");
    HWND h = session().find_window("PROBE", "Probe");
    EXPECT_EQ(exit_windows(), 0);
    auto got = win16::testing::messages_to(h);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_QUERYENDSESSION), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), WM_ENDSESSION), got.end());
}

TEST_F(Session, ATaskCallingExitWindowsEndsTheSessionAndHearsTheEnd) {
    probe_log().answer = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_USER + 1) ExitWindows(0, 0);
        return msg == WM_USER + 1;
    };
    start("WIN PROBE");
    HWND h = session().find_window("PROBE", "Probe");
    run([h] { PostMessage(h, WM_USER + 1, 0, 0); });
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_FALSE(session().running());
    auto got = win16::testing::messages_to(h);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_ENDSESSION), got.end());
}

TEST_F(Session, AWindowAnsweringFalseToTheQueryKeepsWindowsRunning) {
    probe_log().answer = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_QUERYENDSESSION) return false;
        result = 0;
        return true;
    };
    start("WIN PROBE");
    EXPECT_EQ(exit_windows(), -1);
    EXPECT_TRUE(session().running());
}

struct Detected {
    int iswinakt = -1;
} g_detected;

TEST_F(Session, WindowsProgramsSeeEnhancedModeAndStandardModeUnderSlashS) {
    add_program("DETECT", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        g_detected.iswinakt = up::IsWinAkt();
        return 0;
    });
    start("WIN DETECT");
    EXPECT_EQ(g_detected.iswinakt, 3);
    EXPECT_EQ(session().exit_code("DETECT"), 0);
    exit_windows();
    start("WIN /S DETECT");
    EXPECT_EQ(g_detected.iswinakt, 2);
    EXPECT_TRUE(session().standard_mode());
    exit_windows();
    EXPECT_EQ(up::IsWinAkt(), 0);
}

TEST_F(Session, WinInsideTheSessionIsRefused) {
    int code = -1;
    add_program("NESTED", [&code](HINSTANCE, HINSTANCE, LPSTR, INT) {
        code = sim::exec_program(sim::Machine::current(), "C:\\WINDOWS\\WIN.COM", "");
        return 0;
    });
    start("WIN NESTED");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pc.dos().last_exit & 0xFF, 1);
    EXPECT_NE(pc.dos().captured_output.find("Windows is already running."), std::string::npos);
}

TEST_F(Session, RunProgramsOfWinIniStartBeforeTheCommandLineProgramWhichEndsUpActive) {
    add_program("OTHER", win16::testing::probe_program("OTHER", "Other", SW_SHOWNOACTIVATE));
    pc.put_file("C:\\WINDOWS\\WIN.INI", "[Desktop]\r\nrun=PROBE\r\n[windows]\r\nrun=OTHER\r\n");
    start("WIN PROBE");
    auto tasks = session().tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].module, "OTHER");
    EXPECT_EQ(tasks[1].module, "PROBE");
    EXPECT_EQ(session().active(), session().find_window("PROBE", "Probe"));
}

TEST_F(Session, TheDesktopsHooksStartTheLauncherFirstAndHearOfEndsAndDestroyedWindows) {
    add_program("LAUNCH", win16::testing::probe_program("LAUNCH", "Launcher"));
    std::vector<std::string> ended;
    std::vector<HWND> destroyed;
    int composed = 0;
    DesktopHooks hooks;
    hooks.launcher = "LAUNCH";
    hooks.compose = [&] { ++composed; };
    hooks.window_destroyed = [&](HWND h) { destroyed.push_back(h); };
    hooks.task_ended = [&](const std::string& module, int code) { ended.push_back(module + " " + std::to_string(code)); };
    set_desktop_hooks(hooks);
    start("WIN PROBE");
    auto tasks = session().tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].module, "LAUNCH");
    HWND probe = session().find_window("PROBE", "Probe");
    EXPECT_EQ(session().active(), probe);
    EXPECT_GT(composed, 0);
    EXPECT_FALSE(session().dirty());
    run([&] { DestroyWindow(probe); });
    EXPECT_EQ(destroyed, std::vector<HWND>{probe});
    EXPECT_EQ(ended, std::vector<std::string>{"PROBE 0"});
    EXPECT_EQ(session().active(), session().find_window("LAUNCH", "Launcher"));
    bare_session();
}

}  // namespace
