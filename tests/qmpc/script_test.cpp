/*
 * Runs script text against a simulated PC sitting at its COMMAND.COM prompt and checks both the
 * effects and the error messages. The fixture installs a few tiny programs, boots the shell and
 * hands each piece of script to one runner. The PC and the runner live for a whole test, so the
 * screen, a half-typed line, held keys and the errorlevel carry over from one script() call to the
 * next. Line numbers in messages start again at 1 with each call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/qmpc_script.h"
#include "pc/bios.h"
#include "pc/memory.h"
#include "tests/shell/shell_fixture.h"

namespace {

class Script : public ::testing::Test, public ShellPc {
protected:
    std::ostringstream out;
    // Declared after out, and pc comes from the ShellPc base, so both exist by the time the runner
    // is built on them.
    app::ScriptRunner runner{pc, out};

    void SetUp() override {
        pc.add_program("SEVEN", [] { return 7; });
        // Ends with the scan code of the key it reads.
        pc.add_program("KEYCODE", [] { return int(pc::bios_read_key() >> 8); });
        // Ends with 1 once both Shift keys are down together, 0 at a key.
        pc.add_program("CHORD", [] {
            // Both bits must be set in the same reading of the shift flags, so pressing the two
            // keys one after the other does not count.
            for (;;) {
                if ((pc::bios_shift_flags() & 3) == 3) return 1;
                uint16_t key = 0;
                // The read is there to take the key out of the buffer, so that the shell does not
                // get it afterwards; masking with 0 makes the exit code 0.
                if (pc::bios_key_ready(key)) return int(pc::bios_read_key() & 0);
            }
        });
        // Must be on the disk before the shell starts, since COMMAND.COM /P runs AUTOEXEC.BAT as
        // it comes up.
        pc.put_file("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
        pc.start("C:\\COMMAND.COM /P");
    }
    // Runs the lines; "" when all held, else the runner's message.
    std::string script(const std::string& text) {
        std::istringstream in(text);
        std::ostringstream err;
        return runner.run_script(in, "t.qms", err) == 0 ? "" : err.str();
    }
    // The BIOS data area begins at 0x400. The tests read the shift flags at 0x17 and, for right
    // Ctrl, the keyboard flags at 0x96.
    uint8_t bda(uint16_t off) { return pc.machine().mem.read8(0x400u + off); }
};

TEST_F(Script, RunTypesALineAndWaitsForThePrompt) {
    EXPECT_EQ(script("expect screen C:\\>\nrun ECHO hello\nexpect screen hello\nexpect screen C:\\>ECHO hello\n"), "");
}

TEST_F(Script, ExpectationsThatFailNameTheirLine) {
    std::string why = script("# a comment\n\nexpect screen C:\\>\nexpect screen not-there\nexpect screen C:\\>\n");
    EXPECT_EQ(why.rfind("t.qms:4: expect screen \"not-there\": not on the screen", 0), 0u) << why;
    EXPECT_NE(why.find("|C:\\>"), std::string::npos);  // the screen is shown with it
    EXPECT_NE(script("expect noscreen C:\\>"), "");
    EXPECT_EQ(script("expect noscreen nowhere"), "");
}

TEST_F(Script, QuotesKeepBlanksInScreenText) {
    EXPECT_EQ(script("run ECHO a  b\nexpect screen \"a  b\"\n"), "");
    // The echoed text starts at the left edge and follows one blank in the command line, so two
    // leading blanks match nowhere. If the quoted blanks were trimmed, this would wrongly hold.
    EXPECT_NE(script("expect screen \"  a  b\""), "");
}

// After EXIT at the top-level prompt nothing runs: a command there would
// pass against the frozen screen while testing nothing.
TEST_F(Script, EveryCommandAfterThePcStoppedFails) {
    ASSERT_EQ(script("run EXIT\n"), "");
    for (const char* line : {"run DIR", "type abc", "key Enter", "make 1E", "wait 1 s", "idle", "expect noscreen nowhere",
                             "expect screen C:\\>", "expect errorlevel 0", "expect nofile C:\\X", "screen", "status"}) {
        std::string why = script(std::string(line) + "\n");
        EXPECT_EQ(why.rfind("t.qms:1: the PC has stopped (its shell ended with EXIT): ", 0), 0u) << line << ": " << why;
    }
    EXPECT_EQ(script("# a comment\n\n"), "") << "blank lines and comments still hold";
}

TEST_F(Script, ErrorlevelIsTheShells) {
    EXPECT_EQ(script("run SEVEN\nexpect errorlevel 7\n"), "");
    EXPECT_NE(script("expect errorlevel 6").find("it is 7"), std::string::npos);
    EXPECT_EQ(script("run SEVEN > C:\\NUL\nexpect errorlevel 7  # comment after a number\n"), "");
}

TEST_F(Script, FileExpectations) {
    EXPECT_EQ(script("expect nofile C:\\OUT.TXT\nrun ECHO x > C:\\OUT.TXT\nexpect file C:\\OUT.TXT\n"), "");
    EXPECT_NE(script("expect file C:\\MISSING.TXT").find("does not exist"), std::string::npos);
}

TEST_F(Script, TypeEchoesWithoutEnterAndKeyPressesIt) {
    // The wait gives the command time to run if an Enter had slipped in. The line then stays at
    // the prompt, and the next script() call finishes it with key Enter.
    EXPECT_EQ(script("type ECHO Typed!>C:\\T.TXT\nexpect screen C:\\>ECHO Typed!>C:\\T.TXT\nwait 1 s\n"
                     "expect nofile C:\\T.TXT\n"),
              "");
    EXPECT_EQ(script("key Enter\nidle\nexpect file C:\\T.TXT\n"), "");
    EXPECT_EQ(file("C:\\T.TXT"), "Typed!\r\n");
}

TEST_F(Script, NamedKeysReachTheProgramAsScanCodes) {
    struct Case {
        const char* keys;
        int scan;
    } cases[] = {{"alt+F7", 0x6E}, {"rctrl+F1", 0x5E}, {"F7", 0x41}, {"shift+Tab", 0x0F}, {"PgDn", 0x51}};
    for (const auto& c : cases) {
        // KEYCODE returns the high byte of the BIOS key word, and the script wants it in decimal:
        // alt+F7 is 0x6E, so the line reads "expect errorlevel 110".
        EXPECT_EQ(script(std::string("run KEYCODE\nkey ") + c.keys + "\nidle\nexpect errorlevel " +
                         std::to_string(c.scan) + "\n"),
                  "")
            << c.keys;
    }
}

TEST_F(Script, AChordHoldsAllItsKeysAtOnce) {
    EXPECT_EQ(script("run CHORD\nkey lshift+rshift\nidle\nexpect errorlevel 1\n"), "");
    EXPECT_EQ(bda(0x17) & 3, 0);  // and releases them all
}

TEST_F(Script, MakeAndBreakSendRawBytes) {
    // 2A is left Shift (bit 1) and 36 right Shift (bit 0), so both give 3, and letting go of 36
    // leaves 2. The break command takes the same code as make, not the one with the top bit set.
    EXPECT_EQ(script("make 2A\nmake 36"), "");
    EXPECT_EQ(bda(0x17) & 3, 3);
    EXPECT_EQ(script("break 36"), "");
    EXPECT_EQ(bda(0x17) & 3, 2);
    EXPECT_EQ(script("make E0 1D"), "");
    EXPECT_EQ(bda(0x96) & 4, 4);  // right Ctrl
    EXPECT_EQ(script("break E0 1D\nbreak 0x2A"), "");
    EXPECT_EQ(bda(0x96) & 4, 0);
    EXPECT_EQ(bda(0x17) & 7, 0);
    EXPECT_NE(script("make 123").find("not a scan-code byte"), std::string::npos);
    EXPECT_NE(script("make"), "");
}

// The waits add up, and the total may overshoot by less than one tick. In the CHOICE case, 4 s
// outlasts the 3 s time-out, and the default N is the second choice, hence errorlevel 2.
TEST_F(Script, WaitLetsVirtualTimePass) {
    sim::Clock before = pc.machine().now();
    EXPECT_EQ(script("wait 250 ms\nwait 2 s\nwait 3 ticks\nwait 5ms"), "");
    sim::Clock passed = pc.machine().now() - before;
    sim::Clock want = sim::ms_to_clocks(250) + 2 * sim::SECOND + 3 * sim::CLOCKS_PER_TICK + sim::ms_to_clocks(5);
    EXPECT_GE(passed, want);
    EXPECT_LT(passed, want + sim::CLOCKS_PER_TICK);
    EXPECT_NE(script("wait 5"), "");
    EXPECT_NE(script("wait 5 minutes"), "");
    // A CHOICE with a time-out: idle at once, the default after the time.
    EXPECT_EQ(script("run CHOICE /C:YN /T:N,3\nexpect screen [Y,N]?\nexpect noscreen [Y,N]?N\n"
                     "wait 4 s\nidle\nexpect screen [Y,N]?N\nexpect errorlevel 2\n"),
              "");
}

TEST_F(Script, ScreenPrintsTheTextScreen) {
    EXPECT_EQ(script("run ECHO shown\nscreen\n"), "");
    std::string text = out.str();
    EXPECT_NE(text.find("C:\\>ECHO shown"), std::string::npos);
    // Each of the 25 rows ends in a newline, and the first one at index 80 shows that rows keep
    // their full width, trailing blanks included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_EQ(text.find('\n'), 80u);
}

TEST_F(Script, UnknownCommandsAndBadKeysFail) {
    EXPECT_NE(script("jump 3").find("t.qms:1: unknown command \"jump\""), std::string::npos);
    EXPECT_NE(script("key ctrl+nokey").find("bad key"), std::string::npos);
    EXPECT_NE(script("expect colour red").find("unknown expectation"), std::string::npos);
    EXPECT_NE(script("type caf\xc3\xa9").find("cannot type"), std::string::npos);
}

TEST_F(Script, MalformedCommandsSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {{"wait 5", "needs a unit"},        {"wait ms", "needs a number"},
                 {"wait 2 s more", "unknown unit"}, {"screen now", "takes nothing"},
                 {"idle 3", "takes nothing"},       {"break ZZ", "not a scan-code byte"},
                 {"key", "needs a key"},            {"expect errorlevel -1", "needs a number"},
                 {"expect nofile", "needs a DOS path"}};
    // These lines have no newline at the end, so the last line of a script must be run without one
    // too.
    for (const auto& c : cases) EXPECT_NE(script(c.line).find(c.message), std::string::npos) << c.line;
    EXPECT_EQ(out.str(), "");  // "screen now" printed nothing
}

// The command is 5 + 200 = 205 characters, 78 more than fit. If Enter were lost with them, SEVEN
// would never run and the errorlevel would not be 7.
TEST_F(Script, RunEndsALineLongerThanDosTakesWithEnter) {
    // DOS keeps 127 characters and rings the bell at the rest; Enter still arrives.
    EXPECT_EQ(script("run ECHO " + std::string(200, 'x') + "\nrun SEVEN\nexpect errorlevel 7\n"), "");
}

TEST_F(Script, IdleFailsWhenTheMachineNeverWaits) {
    pc.add_program("BUSY", []() -> int {
        // This loop polls the clock and no key, so it does not count as waiting, unlike CHORD's
        // loop, which polls the keyboard. As BUSY never returns, only idle_limit ends the run
        // command.
        for (;;) pc::bios_ticks();
    });
    runner.idle_limit = sim::SECOND;
    EXPECT_NE(script("run BUSY").find("did not become idle"), std::string::npos);
}

}  // namespace
