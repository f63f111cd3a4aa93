// The session: WIN in and out, memory and the real-mode vectors as before,
// Windows detection inside it, tasks started from the command line.
#include <vector>

#include "sim/dos/dos.h"
#include "tests/win16/probe.h"
#include "up/iswinakt.h"

namespace {

using namespace win16;
using win16::testing::memory_blocks;
using win16::testing::probe_log;
using win16::testing::vector_table;

using Session = win16::testing::ProbeSession;


// Both snapshots are taken before WIN starts, so the comparisons at the end cover whatever the
// session allocated or hooked. The class and title are looked up in another case than the other
// tests use ("probe", "PROBE"), so the lookup has to ignore case.
TEST_F(Session, InAndOutLeavesMemoryAndVectorsAsBefore) {
    auto vectors = vector_table(m());
    auto chain = memory_blocks(m());
    start("WIN PROBE");
    EXPECT_TRUE(m().windows_running);
    ASSERT_EQ(session().tasks().size(), 1u);
    EXPECT_TRUE(session().tasks()[0].alive);
    EXPECT_NE(session().find_window("probe", "PROBE"), 0);
    EXPECT_EQ(exit_windows(), 0);
    EXPECT_FALSE(session().running());
    EXPECT_FALSE(m().windows_running);
    EXPECT_EQ(vector_table(m()), vectors);
    EXPECT_EQ(memory_blocks(m()), chain);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
    EXPECT_EQ(m().stray_calls, 0);
}

TEST_F(Session, TheQueryAndTheEndOfTheSessionReachEveryWindow) {
    start("WIN PROBE");
    // The handle is looked up while the window still exists. After the exit it serves only as the
    // key into the probe's log, which can still be read once the session is over.
    HWND h = session().find_window("PROBE", "Probe");
    EXPECT_EQ(exit_windows(), 0);
    auto got = win16::testing::messages_to(h);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_QUERYENDSESSION), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), WM_ENDSESSION), got.end());
}

// The procedure that calls ExitWindows runs for a posted message (in its
// task's loop) or for one the system sends (the system waits for it).
TEST_F(Session, AProcedureCallingExitWindowsEndsTheSessionAndHearsTheEnd) {
    // Returning true marks the message as answered here. With false the others, the end-of-session
    // messages among them, take the probe's usual way.
    probe_log().answer = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_USER + 1) ExitWindows(0, 0);
        return msg == WM_USER + 1;
    };
    for (bool sent : {false, true}) {
        // Without the clear, the WM_ENDSESSION logged in the posted round could satisfy the check
        // in the sent round. Each round starts a new session on the same machine, so the first
        // must have ended properly for the second to start.
        probe_log().received.clear();
        start("WIN PROBE");
        HWND h = session().find_window("PROBE", "Probe");
        run([h, sent] { sent ? void(SendMessage(h, WM_USER + 1, 0, 0)) : void(PostMessage(h, WM_USER + 1, 0, 0)); });
        EXPECT_TRUE(pc.finished()) << sent;
        EXPECT_EQ(pc.exit_code(), 0) << sent;
        EXPECT_FALSE(session().running()) << sent;
        auto got = win16::testing::messages_to(h);
        EXPECT_NE(std::find(got.begin(), got.end(), WM_ENDSESSION), got.end()) << sent;
    }
}

// The refusal is the zero in `result`; the `true` returned only says that the procedure has
// answered. Were the message merely passed on, the probe's normal answer would let the session
// end, as the tests above show.
TEST_F(Session, AWindowAnsweringFalseToTheQueryKeepsWindowsRunning) {
    probe_log().answer = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_QUERYENDSESSION) return false;
        result = 0;
        return true;
    };
    start("WIN PROBE");
    // -1 is no exit code of WIN: exit_windows() returns it when the machine is idle again and WIN
    // has not finished.
    EXPECT_EQ(exit_windows(), -1);
    EXPECT_TRUE(session().running());
}

struct Detected {
    // -1 is none of the expected answers, so a DETECT that never ran fails the first check. The
    // second run needs no reset, because a 3 left from the first fails the comparison with 2.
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
    // Called by the test itself after the session has ended, and so outside any Windows task: 0
    // means that no Windows is found, against 3 in enhanced and 2 in standard mode.
    EXPECT_EQ(up::IsWinAkt(), 0);
}

// Two results are kept apart here. exec_program() gives 0 because WIN.COM was loaded and run; the
// refusal shows in the exit code 1 that the nested WIN leaves in the low byte of last_exit, and in
// its message. The initial -1 in `code` would remain if NESTED never got to run.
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
    // Replaces the WIN.INI the fixture wrote. The run= line under [Desktop] is a decoy: if it
    // counted, PROBE would start twice and there would be three tasks instead of two.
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
    // The hooks hold references to locals of this test, which is why bare_session() puts empty
    // hooks in their place before the test returns.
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
    // Destroying the probe's window sets off the whole chain checked below: window_destroyed gets
    // the handle, the task ends with code 0 and is reported as "PROBE 0", and the activation falls
    // back to the launcher's window.
    run([&] { DestroyWindow(probe); });
    EXPECT_EQ(destroyed, std::vector<HWND>{probe});
    EXPECT_EQ(ended, std::vector<std::string>{"PROBE 0"});
    EXPECT_EQ(session().active(), session().find_window("LAUNCH", "Launcher"));
    bare_session();
}

// Ended tasks leave the session; only the last 64 are kept for their exit
// codes, so that a session running programs for days does not grow.
TEST_F(Session, OnlyTheLast64EndedTasksAreKeptForTheirExitCodes) {
    static int runs = 0;
    // Each run returns its own number, 1 to 100, so an exit code tells which run a kept task entry
    // belongs to.
    add_program("ONCE", [](HINSTANCE, HINSTANCE, LPSTR, INT) { return ++runs; });
    start("WIN PROBE");
    runs = 0;
    run([] {
        for (int i = 0; i < 100; ++i) WinExec(GuestString("ONCE"), SW_SHOWNORMAL);
    });
    ASSERT_EQ(runs, 100);
    auto tasks = session().tasks();
    // 64 ended tasks and the living probe make 65. Of the 100 runs the oldest 36 are dropped, so
    // the first one kept has exit code 37 and the last 100. The probe started before them all and
    // stays at the front, since the limit counts only ended tasks.
    ASSERT_EQ(tasks.size(), 65u);
    EXPECT_EQ(tasks[0].module, "PROBE") << "in start order";
    EXPECT_TRUE(tasks[0].alive);
    EXPECT_EQ(tasks[1].exit_code, 37);
    EXPECT_EQ(tasks.back().exit_code, 100);
    // With 64 ended tasks of the same name still kept, the lookup by module name gives the newest
    // one's code.
    EXPECT_EQ(session().exit_code("ONCE"), 100);
    EXPECT_EQ(exit_windows(), 0);
}

}  // namespace
