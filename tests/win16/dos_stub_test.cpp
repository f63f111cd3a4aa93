// Windows programs at a DOS prompt, and WIN refusing to run inside Windows.
#include "tests/win16/win_pc.h"

namespace {

using win16::testing::WinPc;

class WindowsProgramAtDos : public WinPc {};

TEST_F(WindowsProgramAtDos, PrintsTheStubMessageAndEndsWithOne) {
    add_program("PROBE", [](win16::HINSTANCE, win16::HINSTANCE, win16::LPSTR, win16::INT) { return 0; });
    EXPECT_EQ(pc.run("C:\\WINDOWS\\PROBE.EXE"), 1);
    EXPECT_NE(pc.dos().captured_output.find("This program requires Windows."), std::string::npos);
}

TEST_F(WindowsProgramAtDos, WinIsRefusedWhileWindowsRuns) {
    m().windows_running = true;
    EXPECT_EQ(pc.run("WIN"), 1);
    EXPECT_NE(pc.dos().captured_output.find("Windows is already running."), std::string::npos);
}

}  // namespace
