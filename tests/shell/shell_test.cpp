/*
 * Runs command lines and batch files in the virtual PC's shell and checks exit codes, console text
 * and the files left behind. Each test gets a fresh fixture with its own PC and a few small
 * programs whose exit code or output reveals what the shell did. `shell()` starts a new shell
 * every time, so whatever depends on variables or echo state between commands is put into one
 * batch file. `console()` empties the captured output, so where it is called decides which
 * commands a later check covers. Keys are queued with their times before a command starts, because
 * `shell()` comes back after the command has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "rt/process.h"
#include "sim/keyboard/input.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Writes its command tail, between brackets, to standard output and ends with
// the number of its arguments.
int args_main() {
    // The PSP holds the tail as a count byte followed by the text from offset 81h. Reading exactly
    // that many characters leaves out the carriage return DOS puts after them.
    uint16_t psp = pc::dos_get_psp();
    std::string text = "[";
    for (uint8_t i = 0; i < pc::peekb(psp, pc::PSP_TAIL_LENGTH); ++i) text += char(pc::peekb(psp, uint16_t(0x81 + i)));
    text += "]\r\n";
    uint16_t done = 0;
    pc::dos_write(pc::STDOUT, text.data(), uint16_t(text.size()), done);
    return rt::arg_count();
}

// Copies what standard input gives in one read to standard output.
int echo_input_main() {
    // At most 128 bytes are passed on, which is enough for the one-line inputs the tests feed it.
    char buf[128];
    uint16_t n = 0, done = 0;
    pc::dos_read(pc::STDIN, buf, sizeof buf, n);
    pc::dos_write(pc::STDOUT, buf, n, done);
    return 0;
}

// Writes the value of GREETING to standard output.
int greeting_main() {
    // This text stays in the buffer when the lookup stores nothing, so a missing variable can be
    // told from an empty one.
    char value[64] = "<unset>";
    rt::env_get("GREETING", value, sizeof value);
    uint16_t done = 0;
    pc::dos_write(pc::STDOUT, value, uint16_t(std::string(value).size()), done);
    return 0;
}

// A resident program that counts INT 28h calls in the BIOS's spare word at
// 0040:00F0 and passes each call on.
struct IdleCounter {
    // Kept in the program's globals, which stay in memory with the resident part, so the handler
    // can still find it after `idle_counter_main` has ended.
    pc::FarPtr previous;
};
void count_idle_call(pc::Regs& r) {
    pc::pokew(pc::BDA_SEG, 0xF0, uint16_t(pc::peekw(pc::BDA_SEG, 0xF0) + 1));
    // Hands control to the earlier handler with the same registers, so other users of the
    // interrupt still see each call.
    pc::jump_to(pc::globals_as<IdleCounter>().previous, r);
}
int idle_counter_main() {
    // Saved before the new vector is set, since the handler jumps through this field from its
    // first call on.
    pc::globals_as<IdleCounter>().previous = pc::dos_get_vector(0x28);
    pc::dos_set_vector(0x28, pc::make_entry(&count_idle_call));
    // Ends the program with exit code 0 and keeps 0x100 paragraphs, 4 KB, in memory. Control does
    // not come back here, so no return value follows.
    pc::dos_keep_resident(0, 0x100);
}

// The `ShellPc` part is constructed before `SetUp` runs, so the shell is already registered and on
// the drive there. In the tests `pc.` means the PC object while `pc::` still finds the namespace,
// because a name before `::` is not looked up among objects.
class Shell : public ::testing::Test, public ShellPc {
protected:
    void SetUp() override {
        pc.add_program("SEVEN", [] { return 7; });
        pc.add_program("ZERO", [] { return 0; });
        // Adding a program makes its code known to the simulator under a name; `install_program`
        // then puts a file on the drive that runs it. Both are needed before a command line can
        // start it.
        sim::programs().add(sim::Program{"ARGS", &args_main, 256, 64});
        sim::programs().add(sim::Program{"GREET", &greeting_main, 256, 64});
        pc.install_program("C:\\ARGS.EXE", "ARGS");
        pc.install_program("C:\\GREET.EXE", "GREET");
        sim::programs().add(sim::Program{"ECHOIN", &echo_input_main, 256, 64});
        pc.install_program("C:\\ECHOIN.EXE", "ECHOIN");
    }
};

TEST_F(Shell, WaitingAtThePromptIssuesDosIdleCalls) {
    sim::programs().add(sim::Program{"IDLECNT", &idle_counter_main, 256, sizeof(IdleCounter)});
    pc.install_program("C:\\IDLECNT.COM", "IDLECNT");
    ASSERT_EQ(pc.run("IDLECNT"), 0);
    // `start` leaves the shell waiting at its prompt, where `run` would wait for it to end.
    pc.start("C:\\COMMAND.COM");
    ASSERT_TRUE(sim::shell_running(pc.machine()));
    // 0x4F0 is the linear address of 0040:00F0, the word the resident program counts in. Reading
    // it after the start leaves the calls made while booting out of the difference.
    uint16_t before = pc.machine().mem.read16(0x4F0);
    pc.advance(sim::SECOND);
    EXPECT_GE(pc.machine().mem.read16(0x4F0) - before, 5);  // again and again while it waits
}

TEST_F(Shell, RunsAProgramAndKeepsItsExitCodeAsErrorlevel) {
    EXPECT_EQ(shell("SEVEN"), 7);
    EXPECT_EQ(shell("seven.exe"), 7);
    EXPECT_EQ(shell("C:\\SEVEN"), 7);
}

TEST_F(Shell, PassesTheCommandTailAsTyped) {
    // The two arguments are "one" and "two,three", as the comma does not split them. The tail
    // keeps the blank after the program name and both blanks in the middle.
    EXPECT_EQ(shell("ARGS one  two,three"), 2);
    EXPECT_NE(console().find("[ one  two,three]"), std::string::npos);
    // The slash ends the program name, so the tail starts with it and has no leading blank.
    EXPECT_EQ(shell("ARGS/X"), 1);
    EXPECT_NE(console().find("[/X]"), std::string::npos);
}

TEST_F(Shell, FindsProgramsAlongPathInOrder) {
    // The copy in BIN ends with 7 and the one in OTHER with 0, so the exit code tells which file
    // was found.
    pc.install_program("C:\\BIN\\TOOL.EXE", "SEVEN");
    pc.install_program("C:\\OTHER\\TOOL.COM", "ZERO");
    // An unknown command in a new shell also gives 0, the same as ZERO, so the message is what
    // proves that nothing ran.
    EXPECT_EQ(shell("TOOL"), 0);
    EXPECT_NE(console().find("Bad command or file name"), std::string::npos);
    // The first directory on PATH that holds it wins; within one directory .COM before .EXE.
    pc.put_file("C:\\T.BAT", "@PATH C:\\BIN;C:\\OTHER\r\nTOOL\r\n");
    EXPECT_EQ(shell("T"), 7);
    pc.put_file("C:\\T.BAT", "@PATH C:\\OTHER;C:\\BIN\r\nTOOL\r\n");
    EXPECT_EQ(shell("T"), 0);
    // BIN now holds TOOL.COM, ending with 0, and TOOL.EXE, ending with 7, so 0 shows that .COM was
    // tried first.
    pc.install_program("C:\\BIN\\TOOL.COM", "ZERO");
    pc.put_file("C:\\T.BAT", "@PATH C:\\BIN\r\nTOOL\r\n");
    EXPECT_EQ(shell("T"), 0);
    // The current directory comes before PATH.
    pc.install_program("C:\\TOOL.EXE", "SEVEN");
    // The batch file still names BIN, where TOOL gives 0, so 7 can come from nowhere but the file
    // in the current directory.
    EXPECT_EQ(shell("T"), 7);
}

TEST_F(Shell, UnknownCommandsLeaveErrorlevelAlone) {
    // The 7 from SEVEN has to survive both the failed command and the ECHO after it to become the
    // exit code of the shell.
    pc.put_file("C:\\T.BAT", "SEVEN\r\nNOSUCH\r\nIF ERRORLEVEL 7 ECHO kept\r\n");
    EXPECT_EQ(shell("T"), 7);
    std::string out = console();
    EXPECT_NE(out.find("Bad command or file name"), std::string::npos);
    EXPECT_NE(out.find("kept"), std::string::npos);
}

TEST_F(Shell, IfErrorlevelMeansAtLeast) {
    // With an errorlevel of 7, the tests for 7 and 1 hold and the one for 8 does not. NOT turns
    // each result around.
    pc.put_file("C:\\T.BAT",
                "@ECHO OFF\r\nSEVEN\r\n"
                "IF ERRORLEVEL 8 ECHO eight\r\nIF ERRORLEVEL 7 ECHO seven\r\nIF ERRORLEVEL 1 ECHO one\r\n"
                "IF NOT ERRORLEVEL 8 ECHO below-eight\r\nIF NOT ERRORLEVEL 7 ECHO below-seven\r\n");
    shell("T");
    std::string out = console();
    // "eight" starts six characters into "below-eight", so equality means the first match lies
    // inside the longer word. A separate "eight" line would be found earlier, and if both were
    // missing the sum would not match either.
    EXPECT_EQ(out.find("eight\r\n"), out.find("below-eight\r\n") + 6);  // only inside "below-eight"
    EXPECT_NE(out.find("seven\r\n"), std::string::npos);
    EXPECT_NE(out.find("one\r\n"), std::string::npos);
    EXPECT_EQ(out.find("below-seven"), std::string::npos);
}

TEST_F(Shell, IfComparesStringsAndTestsFiles) {
    // The quotes around %1 leave something to compare when no argument is given: both sides become
    // "". The device NUL can be found in any directory that exists, so EXIST with \NUL tests for a
    // directory.
    pc.put_file("C:\\T.BAT",
                "@ECHO OFF\r\nIF \"%1\"==\"\" ECHO no-argument\r\nIF %1==x ECHO is-x\r\nIF NOT %1==x ECHO not-x\r\n"
                "IF EXIST C:\\*.BAT ECHO has-batch\r\nIF EXIST C:\\NONE.TXT ECHO has-none\r\n"
                "IF EXIST C:\\DOS\\NUL ECHO has-dos\r\nIF EXIST C:\\NODIR\\NUL ECHO has-nodir\r\n");
    shell("T x");
    std::string out = console();
    EXPECT_EQ(out.find("no-argument"), std::string::npos);
    EXPECT_NE(out.find("is-x"), std::string::npos);
    EXPECT_EQ(out.find("not-x"), std::string::npos);
    EXPECT_NE(out.find("has-batch"), std::string::npos);
    EXPECT_EQ(out.find("has-none"), std::string::npos);
    EXPECT_NE(out.find("has-dos"), std::string::npos);
    EXPECT_EQ(out.find("has-nodir"), std::string::npos);
    // Without an argument %1 is empty, which is the case the quoted comparison catches.
    shell("T");
    EXPECT_NE(console().find("no-argument"), std::string::npos);
}

TEST_F(Shell, BatchArgumentsShiftAndVariables) {
    // A doubled percent sign gives one in the output. The full stop after %UNSET% makes its empty
    // value visible, as the line must read "u=." with nothing between.
    pc.put_file("C:\\T.BAT", "@ECHO OFF\r\nECHO 0=%0 1=%1 2=%2 3=%3\r\nSHIFT\r\nECHO 1=%1 100%%\r\nSET V=val\r\nECHO v=%V% u=%UNSET%.\r\n");
    shell("T a b");
    std::string out = console();
    EXPECT_NE(out.find("0=T 1=a 2=b 3=\r\n"), std::string::npos);
    // SHIFT moved the arguments down by one, so the former %2 is now %1.
    EXPECT_NE(out.find("1=b 100%\r\n"), std::string::npos);
    EXPECT_NE(out.find("v=val u=.\r\n"), std::string::npos);
}

TEST_F(Shell, GotoJumpsToLabelsAndMissingLabelsEndTheBatch) {
    // The label differs in case from the GOTO that names it and is still found. The second GOTO
    // has no label to reach, so the line after it must not run.
    pc.put_file("C:\\T.BAT",
                "@ECHO OFF\r\nGOTO later\r\nECHO skipped\r\n:LATER\r\nECHO reached\r\nGOTO nowhere\r\nECHO after\r\n");
    shell("T");
    std::string out = console();
    EXPECT_EQ(out.find("skipped"), std::string::npos);
    EXPECT_NE(out.find("reached"), std::string::npos);
    EXPECT_NE(out.find("Label not found"), std::string::npos);
    EXPECT_EQ(out.find("after"), std::string::npos);
}

TEST_F(Shell, CallReturnsButPlainBatchStartReplaces) {
    pc.put_file("C:\\INNER.BAT", "@ECHO inner %1\r\n");
    // With CALL the shell returns to the next line of T.BAT. Without it INNER takes the place of
    // T.BAT, so the last line is never reached.
    pc.put_file("C:\\T.BAT", "@ECHO OFF\r\nCALL INNER first\r\nECHO back\r\nINNER second\r\nECHO never\r\n");
    shell("T");
    std::string out = console();
    // One unbroken string checks the order as well: the outer "back" has to stand between the two
    // runs of INNER.
    EXPECT_NE(out.find("inner first\r\nback\r\ninner second\r\n"), std::string::npos);
    EXPECT_EQ(out.find("never"), std::string::npos);
}

TEST_F(Shell, EchoOnShowsBatchLinesWithThePromptAndAtHidesOne) {
    // A batch file starts with echo on. The line that turns it off is still shown, since it is
    // displayed before it takes effect.
    pc.put_file("C:\\T.BAT", "ECHO shown\r\n@ECHO hidden\r\nECHO OFF\r\nECHO quiet\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("C:\\>ECHO shown\r\nshown\r\n"), std::string::npos);
    EXPECT_EQ(out.find(">@ECHO hidden"), std::string::npos);
    EXPECT_NE(out.find("C:\\>ECHO OFF\r\n"), std::string::npos);
    EXPECT_EQ(out.find(">ECHO quiet"), std::string::npos);
    EXPECT_NE(out.find("quiet\r\n"), std::string::npos);
}

// Ctrl+Break and Ctrl+C both ask between two lines of a batch file; the
// answer is one key, and other keys at the question are passed over.
TEST_F(Shell, CtrlBreakAndCtrlCOfferToEndABatchFile) {
    // The loop neither reads keys nor ends by itself, so the shell has to notice the break between
    // lines.
    pc.put_file("C:\\LOOP.BAT", "@ECHO OFF\r\n:again\r\nGOTO again\r\n");
    for (const char* key : {"ctrl+Pause", "ctrl+c"}) {
        // All times count from this one reading: a break at 300 ms, answered with n at 400, then
        // another at 600, answered with y at 700. The second question can appear only if n really
        // let the loop go on.
        sim::Clock now = pc.machine().now();
        sim::press_keys(pc.machine(), key, now + sim::ms_to_clocks(300));
        sim::type_text(pc.machine(), "xn", now + sim::ms_to_clocks(400));  // x is no answer; go on
        sim::press_keys(pc.machine(), key, now + sim::ms_to_clocks(600));
        sim::type_text(pc.machine(), "y", now + sim::ms_to_clocks(700));  // stop
        EXPECT_EQ(shell("LOOP"), 0) << key;
        std::string out = console();
        EXPECT_NE(out.find("^C\r\nTerminate batch job (Y/N)?n\r\n"), std::string::npos) << key;
        EXPECT_NE(out.find("Terminate batch job (Y/N)?y\r\n"), std::string::npos) << key;
        // The x must be ignored without being shown; the n typed right after it is what appears
        // behind the question.
        EXPECT_EQ(out.find("?x"), std::string::npos) << key;
        EXPECT_TRUE(pc.finished()) << key;
    }
}

// A break at PAUSE in a batch file asks too; at the prompt PAUSE just ends.
TEST_F(Shell, CtrlCAtPauseEndsItOrAsksInABatchFile) {
    // The line after PAUSE writes a file, so a missing AFTER.TXT proves that the rest of the batch
    // did not run.
    pc.put_file("C:\\STOP.BAT", "@ECHO OFF\r\nPAUSE\r\nECHO after> C:\\AFTER.TXT\r\n");
    sim::Clock now = pc.machine().now();
    sim::press_keys(pc.machine(), "ctrl+c", now + sim::ms_to_clocks(300));
    sim::type_text(pc.machine(), "y", now + sim::ms_to_clocks(400));
    EXPECT_EQ(shell("STOP"), 0);
    EXPECT_NE(console().find("Press any key to continue . . .^C\r\nTerminate batch job (Y/N)?y"), std::string::npos);
    EXPECT_FALSE(pc.exists("C:\\AFTER.TXT"));
    // The clock has moved on during the first command, so the next key needs a new starting point.
    now = pc.machine().now();
    sim::press_keys(pc.machine(), "ctrl+c", now + sim::ms_to_clocks(300));
    // No answer is queued this time, because outside a batch file the break ends PAUSE without a
    // question.
    EXPECT_EQ(shell("PAUSE"), 0);
    EXPECT_NE(console().find("Press any key to continue . . .^C\r\n"), std::string::npos);
}

TEST_F(Shell, RedirectsStandardOutputOfBuiltinsAndPrograms) {
    shell("ECHO one> C:\\OUT.TXT");
    EXPECT_EQ(file("C:\\OUT.TXT"), "one\r\n");
    // The blank before the redirection sign does not reach the file: the line is "two" with its
    // line end and nothing between.
    shell("ECHO two >>C:\\OUT.TXT");
    EXPECT_EQ(file("C:\\OUT.TXT"), "one\r\ntwo\r\n");
    // A single sign replaces the earlier contents, so both ECHO lines are gone. The program's tail
    // has lost the redirection too and holds just " a b".
    shell("ARGS a b > C:\\OUT.TXT");
    EXPECT_EQ(file("C:\\OUT.TXT"), "[ a b]\r\n");
    // The console was not emptied before in this test, so the check covers everything shown since
    // it began.
    EXPECT_EQ(console().find("[ a b"), std::string::npos);  // nothing reached the screen
    // Output goes back to the console afterwards.
    shell("ECHO again");
    EXPECT_NE(console().find("again"), std::string::npos);
}

TEST_F(Shell, AppendingToAMissingFileCreatesIt) {
    shell("ECHO x>>C:\\NEW.TXT");
    EXPECT_EQ(file("C:\\NEW.TXT"), "x\r\n");
}

TEST_F(Shell, RedirectionToANameThatCannotBeCreatedRunsNothing) {
    // SEVEN would have left 7, so 0 shows that it was never started.
    EXPECT_EQ(shell("SEVEN > C:\\NODIR\\OUT.TXT"), 0);
    EXPECT_NE(console().find("File creation error"), std::string::npos);
    EXPECT_EQ(shell("SEVEN >"), 0);
    EXPECT_NE(console().find("Syntax error"), std::string::npos);
}

TEST_F(Shell, RedirectsStandardInput) {
    pc.put_file("C:\\IN.TXT", "typed\r\n");
    // Both directions are redirected on one command line, and the file names reach neither the
    // program nor its output.
    shell("ECHOIN < C:\\IN.TXT > C:\\OUT.TXT");
    EXPECT_EQ(file("C:\\OUT.TXT"), "typed\r\n");
    shell("ECHOIN < C:\\NONE.TXT");
    EXPECT_NE(console().find("File not found"), std::string::npos);
}

TEST_F(Shell, SetChangesTheEnvironmentProgramsInherit) {
    shell("SET GREETING=hello there");
    EXPECT_EQ(console().find("hello"), std::string::npos);  // a new shell: nothing kept
    // GREET writes no line end, so the ECHO. between the two runs supplies it. Setting the
    // variable to nothing removes it, which is why the second run prints its preset text.
    pc.put_file("C:\\T.BAT", "@SET GREETING=hello there\r\n@GREET\r\n@ECHO.\r\n@SET GREETING=\r\n@GREET\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("hello there\r\n<unset>"), std::string::npos);
}

TEST_F(Shell, SetListsAndRejectsWhatIsNotAnAssignment) {
    // The three forms side by side: with an equals sign SET assigns, alone it lists, and with a
    // bare name it reports an error.
    pc.put_file("C:\\T.BAT", "@SET A=1\r\n@SET\r\n@SET NOEQUALS\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("A=1\r\n"), std::string::npos);
    EXPECT_NE(out.find("COMSPEC=C:\\COMMAND.COM\r\n"), std::string::npos);
    EXPECT_NE(out.find("Syntax error"), std::string::npos);
}

TEST_F(Shell, AFullEnvironmentRefusesTheVariableAndKeepsTheOthers) {
    // A variable such as V1 takes 104 bytes: three for "V1=", a hundred for the value and one for
    // the closing zero. All twelve need about 1,250 bytes, more than the environment holds.
    std::string value(100, 'x'), batch;
    for (int i = 1; i <= 12; ++i) batch += "@SET V" + std::to_string(i) + "=" + value + "\r\n";
    pc.put_file("C:\\T.BAT", batch + "@SET\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("Out of environment space"), std::string::npos);
    EXPECT_NE(out.find("COMSPEC=C:\\COMMAND.COM\r\n"), std::string::npos);
    EXPECT_NE(out.find("V1=" + value + "\r\n"), std::string::npos);
    // The @ hides the SET commands themselves, so a match for V12 could come only from the final
    // listing.
    EXPECT_EQ(out.find("V12="), std::string::npos);
}

TEST_F(Shell, PathShowsSetsAndClears) {
    // The directories are given in lower case and shown in capitals. A lone semicolon clears the
    // path.
    pc.put_file("C:\\T.BAT", "@PATH c:\\bin;c:\\dos\r\n@PATH\r\n@PATH ;\r\n@PATH\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("PATH=C:\\BIN;C:\\DOS\r\n"), std::string::npos);
    EXPECT_NE(out.find("No Path\r\n"), std::string::npos);
}

TEST_F(Shell, EchoReportsAndSwitchesItsState) {
    // Alone, ECHO reports its state; with a full stop it prints an empty line. Of the three blanks
    // before "spaced" the first separates the command from its text and the other two are printed.
    pc.put_file("C:\\T.BAT", "@ECHO\r\n@ECHO OFF\r\nECHO\r\nECHO.\r\nECHO   spaced\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("ECHO is on\r\n"), std::string::npos);
    EXPECT_NE(out.find("ECHO is off\r\n\r\n  spaced\r\n"), std::string::npos);
}

TEST_F(Shell, ExitEndsTheShellAndTheRestOfTheBatch) {
    // EXIT ends the shell itself, not just the batch file, and the 7 left by SEVEN becomes its
    // exit code.
    pc.put_file("C:\\T.BAT", "@SEVEN\r\n@EXIT\r\n@ECHO not-reached\r\n");
    EXPECT_EQ(shell("T"), 7);
    EXPECT_EQ(console().find("not-reached"), std::string::npos);
}

TEST_F(Shell, RunsAutoexecWhenPrimary) {
    pc.put_file("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nECHO booted > C:\\BOOT.TXT\r\n");
    // /P makes this shell the primary one, so it runs AUTOEXEC.BAT before the command given after
    // /C.
    EXPECT_EQ(pc.run("C:\\COMMAND.COM /P /C ECHO after"), 0);
    EXPECT_EQ(file("C:\\BOOT.TXT"), "booted\r\n");
    shell("ECHO plain");
    EXPECT_EQ(file("C:\\BOOT.TXT"), "booted\r\n");
}

TEST_F(Shell, TypeShowsAFileUpToItsEndMark) {
    // The length 27 is 10 + 10 for the two lines, one for the end mark 1Ah and six for "hidden".
    // The escape stops after 1A because h is not a hexadecimal digit.
    pc.put_file("C:\\A.TXT", std::string("line one\r\nline two\r\n\x1Ahidden", 27));
    shell("TYPE C:\\A.TXT");
    std::string out = console();
    EXPECT_NE(out.find("line one\r\nline two\r\n"), std::string::npos);
    EXPECT_EQ(out.find("hidden"), std::string::npos);
    shell("TYPE C:\\NONE.TXT");
    EXPECT_NE(console().find("File not found - C:\\NONE.TXT"), std::string::npos);
}

TEST_F(Shell, DirListsNamesSizesAndCounts) {
    pc.put_file("C:\\QM\\ONE.DAT", std::string(1234, 'x'));
    pc.put_file("C:\\QM\\TWO.TXT", "ab");
    // Serves to create SUB, which DIR lists as a directory. Its contents do not count towards the
    // total of 1,234 + 2 = 1,236 bytes.
    pc.put_file("C:\\QM\\SUB\\X", "");
    shell("DIR C:\\QM");
    std::string out = console();
    EXPECT_NE(out.find(" Directory of C:\\QM\r\n"), std::string::npos);
    EXPECT_NE(out.find("ONE      DAT         1,234 "), std::string::npos);
    EXPECT_NE(out.find("TWO      TXT             2 "), std::string::npos);
    EXPECT_NE(out.find("SUB             <DIR>      "), std::string::npos) << out;
    EXPECT_NE(out.find(" file(s)          1,236 bytes"), std::string::npos);
    shell("DIR /B C:\\QM\\*.TXT");
    // Comparing the whole output proves that /B leaves out the heading, the sizes and the totals.
    EXPECT_EQ(console(), "TWO.TXT\r\n");
    shell("DIR C:\\QM\\*.BAK");
    EXPECT_NE(console().find("File not found"), std::string::npos);
    shell("DIR D:\\");  // the volume line names the drive listed
    EXPECT_NE(console().find(" Volume in drive D"), std::string::npos);
}

// A folder of more than 4,096 entries is listed whole (DIR once stopped there
// and gave that count as the folder's).
TEST_F(Shell, DirListsAFolderOfThousandsOfFilesWhole) {
    std::filesystem::create_directories(pc.drive() / "BIG");
    // The files are written straight into the host folder behind drive C:, without passing through
    // DOS. Each stream is closed at the end of its statement, so the contents are on disk before
    // DIR runs.
    for (int i = 0; i < 4200; ++i) std::ofstream(pc.drive() / "BIG" / ("F" + std::to_string(i) + ".TXT")) << "x";
    shell("DIR C:\\BIG > C:\\OUT.TXT");
    std::string listing = file("C:\\OUT.TXT");
    // The count is 4,200 files plus the entries "." and "..". At one byte a file the size is
    // 4,200. OUT.TXT lies outside BIG and so does not count itself.
    EXPECT_NE(listing.find("     4202 file(s)          4,200 bytes"), std::string::npos) << listing.substr(listing.size() - 200);
    EXPECT_NE(listing.find("F4199    TXT"), std::string::npos);
}

TEST_F(Shell, DelRemovesMatchesAndAsksBeforeEverything) {
    pc.put_file("C:\\D\\A.TMP", "a");
    pc.put_file("C:\\D\\B.TMP", "b");
    pc.put_file("C:\\D\\KEEP.TXT", "k");
    shell("DEL C:\\D\\*.TMP");
    EXPECT_FALSE(pc.exists("C:\\D\\A.TMP"));
    EXPECT_FALSE(pc.exists("C:\\D\\B.TMP"));
    EXPECT_TRUE(pc.exists("C:\\D\\KEEP.TXT"));
    shell("DEL C:\\D\\NONE.TMP");
    EXPECT_NE(console().find("File not found"), std::string::npos);
    // "*.*" needs a Y, read from standard input.
    pc.put_file("C:\\NO.TXT", "n\r\n");
    // The answer comes from the redirected file, so the question is settled without a key being
    // pressed.
    shell("DEL C:\\D\\*.* < C:\\NO.TXT");
    EXPECT_TRUE(pc.exists("C:\\D\\KEEP.TXT"));
    pc.put_file("C:\\YES.TXT", "y\r\n");
    // A directory name alone means everything in it, so it asks the same question as "*.*".
    shell("DEL C:\\D < C:\\YES.TXT");
    EXPECT_FALSE(pc.exists("C:\\D\\KEEP.TXT"));
}

TEST_F(Shell, DelInAMissingDirectoryFindsNothingWithoutAsking) {
    pc.put_file("C:\\YES.TXT", "y\r\n");
    // The answer file holds a y, so a question asked by mistake would be answered with yes instead
    // of leaving the shell waiting.
    for (const char* command : {"DEL C:\\NODIR\\*.* < C:\\YES.TXT", "DEL NODIR\\*.TXT < C:\\YES.TXT"}) {
        shell(command);
        std::string out = console();
        EXPECT_EQ(out.find("Are you sure"), std::string::npos) << command;
        EXPECT_NE(out.find("File not found"), std::string::npos) << command;
    }
    // YES.TXT lies in the current directory and matches *.TXT, so it would be lost if the missing
    // directory in the second command were passed over.
    EXPECT_TRUE(pc.exists("C:\\YES.TXT"));
}

TEST_F(Shell, CopyCopiesIntoFilesAndDirectories) {
    pc.put_file("C:\\SRC\\A.TXT", "alpha");
    pc.put_file("C:\\SRC\\B.TXT", "beta");
    // Makes DST exist, so that COPY later treats the name as a directory and not as a new file.
    pc.put_file("C:\\DST\\OLD.TXT", "");
    shell("COPY C:\\SRC\\A.TXT C:\\DST\\NEW.TXT");
    EXPECT_EQ(file("C:\\DST\\NEW.TXT"), "alpha");
    EXPECT_NE(console().find("        1 file(s) copied"), std::string::npos);
    shell("COPY C:\\SRC\\*.TXT C:\\DST");
    EXPECT_EQ(file("C:\\DST\\A.TXT"), "alpha");
    EXPECT_EQ(file("C:\\DST\\B.TXT"), "beta");
    EXPECT_NE(console().find("        2 file(s) copied"), std::string::npos);
    // Several sources with a single file as the target are joined in it, one after the other.
    shell("COPY C:\\SRC\\*.TXT C:\\ALL.TXT");
    EXPECT_EQ(file("C:\\ALL.TXT"), "alphabeta");
}

TEST_F(Shell, CopyOntoItselfKeepsTheFile) {
    pc.put_file("C:\\SRC\\A.TXT", "alpha");
    // The same file is named in three ways: by its own path, by its directory, and through ".." in
    // lower case. Creating the target before noticing this would empty the source, so its contents
    // are checked each time.
    for (const char* command : {"COPY C:\\SRC\\A.TXT C:\\SRC\\A.TXT", "COPY C:\\SRC\\A.TXT C:\\SRC",
                                "COPY C:\\SRC\\A.TXT C:\\SRC\\..\\SRC\\a.txt"}) {
        shell(command);
        EXPECT_EQ(file("C:\\SRC\\A.TXT"), "alpha") << command;
        EXPECT_NE(console().find("File cannot be copied onto itself"), std::string::npos) << command;
    }
}

TEST_F(Shell, CopyThatRunsOutOfDiskLeavesNoPartialFile) {
    pc.put_file("C:\\A.TXT", std::string(10000, 'a'));
    // Armed after A.TXT is in place, so that it strikes the copy. The half-written target has to
    // be removed and must not count as copied.
    pc.dos().faults.fail_write = 2;
    shell("COPY C:\\A.TXT C:\\B.TXT");
    EXPECT_FALSE(pc.exists("C:\\B.TXT"));
    std::string out = console();
    EXPECT_NE(out.find("        0 file(s) copied"), std::string::npos);
}

TEST_F(Shell, DirectoriesAreMadeEnteredAndRemoved) {
    // CD alone prints the current directory, which shows where each step led. The failed CD\NOSUCH
    // leaves the shell in the root, so NEW is not the current directory when RD removes it.
    pc.put_file("C:\\T.BAT", "@MD C:\\NEW\r\n@CD C:\\NEW\r\n@CD\r\n@CD ..\r\n@CD\r\n@CD\\NOSUCH\r\n@RD C:\\NEW\r\n");
    shell("T");
    std::string out = console();
    EXPECT_NE(out.find("C:\\NEW\r\nC:\\\r\n"), std::string::npos);
    EXPECT_NE(out.find("Invalid directory"), std::string::npos);
    EXPECT_FALSE(sim::resolve_path(pc.machine(), "C:\\NEW").exists);
}

TEST_F(Shell, GluedBuiltinArgumentsAreSplitLikeDos) {
    pc.put_file("C:\\QM\\X.TXT", "");
    // No blank separates CD or ECHO from what follows. The backslash and the dots belong to the
    // argument of CD, while the full stop after ECHO is dropped.
    pc.put_file("C:\\T.BAT", "@CD\\QM\r\n@CD\r\n@CD..\r\n@CD\r\n@ECHO.done\r\n");
    shell("T");
    EXPECT_NE(console().find("C:\\QM\r\nC:\\\r\ndone\r\n"), std::string::npos);
}

TEST_F(Shell, RenameFollowsWildcardPatterns) {
    pc.put_file("C:\\R\\A.TXT", "a");
    pc.put_file("C:\\R\\B.TXT", "b");
    // The star in the new name stands for the part matched in the old one, so A.TXT becomes A.BAK
    // and B.TXT becomes B.BAK.
    shell("REN C:\\R\\*.TXT *.BAK");
    EXPECT_EQ(file("C:\\R\\A.BAK"), "a");
    EXPECT_EQ(file("C:\\R\\B.BAK"), "b");
    // B.BAK exists already, so the rename is refused and both files keep their names.
    shell("REN C:\\R\\A.BAK B.BAK");
    EXPECT_NE(console().find("Duplicate file name or file not found"), std::string::npos);
    EXPECT_EQ(file("C:\\R\\A.BAK"), "a");
}

TEST_F(Shell, PromptFollowsPromptVariable) {
    // $P gives the current directory and each $G a ">". The ECHO line has no @, so it is displayed
    // behind the new prompt.
    pc.put_file("C:\\T.BAT", "@PROMPT [$P]$G$G\r\nECHO x\r\n");
    shell("T");
    EXPECT_NE(console().find("[C:\\]>>ECHO x"), std::string::npos);
}

TEST_F(Shell, ChoiceSetsErrorlevelFromTheKey) {
    // An error gives 255, which cannot be mistaken for the position of a key in so short a list.
    EXPECT_EQ(shell("C:\\DOS\\CHOICE /C:ABC /X"), 255);
    EXPECT_NE(console().find("CHOICE: invalid switch"), std::string::npos);
    // With a time-out and no key, the default is taken after the time.
    EXPECT_EQ(shell("C:\\DOS\\CHOICE /C:YNQ /T:Q,2 Go on"), 3);
    EXPECT_NE(console().find("Go on[Y,N,Q]?Q"), std::string::npos);
}

TEST_F(Shell, ChildProgramsGetTheMemoryTheShellDoesNotNeed) {
    pc.add_program("BIGALLOC", [] {
        uint16_t seg = 0, largest = 0;
        // 0x8000 paragraphs of 16 bytes are 512 KB, which can be had only if the waiting shells
        // take up little memory.
        return pc::dos_allocate(0x8000, seg, largest) == 0 ? 0 : 1;  // 512 KB
    });
    // The second run has two shells in memory, the one running the batch file and the nested one,
    // which hands on the exit code of BIGALLOC.
    pc.put_file("C:\\T.BAT", "@BIGALLOC\r\n@SET V=x\r\n@COMMAND /C BIGALLOC\r\n");
    EXPECT_EQ(shell("T"), 0);
}


// ---- pipes, filters and the pages of long output

// Keys pressed at the given milliseconds from now, for commands that pause.
void press_later(sim::Pc& pc, std::initializer_list<std::pair<int, const char*>> keys) {
    // The times become fixed points on the virtual clock here, so this has to be called just
    // before the command that will wait for the keys.
    sim::Clock now = pc.machine().now();
    for (auto [ms, key] : keys) sim::press_keys(pc.machine(), key, now + sim::ms_to_clocks(uint64_t(ms)));
}

// Numbered from 1, so the last number is also the count of lines and a page break can be checked
// by the line before it.
std::string numbered_lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(Shell, PipesPassOutputOnThroughTemporaryFiles) {
    pc.put_file("C:\\T.TXT", "apple\r\nBanana\r\ncherry pie\r\nbanana split\r\n");
    // FIND minds capitals, yet "Banana" matches because its "an" is in lower case. "apple" and
    // "cherry pie" do not contain the text.
    shell("TYPE T.TXT | FIND \"an\"");
    EXPECT_EQ(console(), "Banana\r\nbanana split\r\n");
    // /N gives the position of a line in the input and not among the matches, hence 2 and 4.
    shell("TYPE T.TXT | FIND /I /N \"BANANA\" > C:\\OUT.TXT");
    EXPECT_EQ(file("C:\\OUT.TXT"), "[2]Banana\r\n[4]banana split\r\n");
    // The first FIND lets through "apple" and "cherry pie", and both contain a p, so the last one
    // counts 2.
    shell("TYPE T.TXT | FIND /V \"an\" | FIND /C \"p\"");  // three stages
    EXPECT_EQ(console(), "2\r\n");
    shell("ARGS one two | ECHOIN");  // a program at either end
    EXPECT_EQ(console(), "[ one two]\r\n");
    std::vector<std::string> left;
    // Temporary files of the pipes carry the extension .$$$, so one found in the root after the
    // commands was left behind.
    for (const auto& e : std::filesystem::directory_iterator(pc.drive()))
        if (e.path().extension() == ".$$$") left.push_back(e.path().filename().string());
    // The text after << is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    // A bar with nothing after it, nothing before it, and two bars with nothing between them: each
    // leaves a stage without a command.
    for (const char* bad : {"ECHO x |", "| FIND \"x\"", "ECHO x || FIND \"x\""}) {
        shell(bad);
        EXPECT_NE(console().find("Syntax error"), std::string::npos) << bad;
    }
    shell("ECHO \"a|b\"");  // inside quotes a bar is text
    EXPECT_EQ(console(), "\"a|b\"\r\n");
}

TEST_F(Shell, FindReadsFilesAndSaysWhatIsWrong) {
    pc.put_file("C:\\A.TXT", "say \"hi\"\r\nno\r\n");
    pc.put_file("C:\\B.TXT", "hi there");  // the last line without an end
    shell("FIND \"hi\" A.TXT B.TXT NONE.TXT");
    std::string out = console();
    // The missing third file does not keep the first two from being searched, and B.TXT gets a
    // line end that the file itself lacks.
    EXPECT_NE(out.find("\r\n---------- A.TXT\r\nsay \"hi\"\r\n\r\n---------- B.TXT\r\nhi there\r\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("File not found - NONE.TXT"), std::string::npos);
    // The outer quotes enclose the text and each doubled pair inside gives one, so the search is
    // for hi with its quotes. One line of A.TXT has that.
    shell("FIND /C \"\"\"hi\"\"\" A.TXT");  // "" is a quote within the text
    EXPECT_EQ(console(), "\r\n---------- A.TXT: 1\r\n");
    // In turn: text without quotes, a quote that is never closed, an unknown switch, and no
    // arguments. Either of the two messages is accepted for each.
    for (const char* bad : {"FIND hi A.TXT", "FIND \"hi A.TXT", "FIND /X \"hi\" A.TXT", "FIND"}) {
        shell(bad);
        std::string said = console();
        EXPECT_TRUE(said.find("FIND: Parameter format not correct") != std::string::npos ||
                    said.find("FIND: Invalid switch - /X") != std::string::npos)
            << bad << ": " << said;
    }
}

// MORE and DIR /P stop after a screenful (24 lines on 25 rows) until a key;
// Ctrl+C at the prompt ends the output.
TEST_F(Shell, MoreAndDirPShowAScreenfulAtATime) {
    // Thirty lines fill one page of 24 and leave six, so a single key is enough to reach the end.
    pc.put_file("C:\\LONG.TXT", numbered_lines(30));
    press_later(pc, {{300, "space"}});
    shell("TYPE LONG.TXT | MORE");
    std::string out = console();
    EXPECT_NE(out.find("line 24\r\n-- More --\r\nline 25\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("line 30\r\n"), std::string::npos);
    EXPECT_TRUE(pc.finished());
    press_later(pc, {{300, "ctrl+c"}});
    shell("MORE < LONG.TXT");
    out = console();
    EXPECT_NE(out.find("line 24\r\n-- More --^C\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("line 25"), std::string::npos);
    // Forty files and the two dot entries make the 42 in the total. With the heading that fills
    // two pages, hence two keys.
    for (int i = 0; i < 40; ++i) pc.put_file("C:\\D\\F" + std::to_string(i) + ".TXT", "x");
    press_later(pc, {{300, "a"}, {400, "b"}});  // two pages of 24 lines and the rest
    shell("DIR /P C:\\D");
    out = console();
    EXPECT_NE(out.find("Press any key to continue . . .\r\n"), std::string::npos);
    EXPECT_NE(out.find("42 file(s)"), std::string::npos) << out;  // . and .. counted, as DOS does
    // No key is queued for this run, so the listing has to come to its end without a pause.
    shell("DIR C:\\D");
    EXPECT_EQ(console().find("Press any key"), std::string::npos);
}

TEST_F(Shell, VerHelpAndMemSayWhatThePcHolds) {
    shell("VER");
    EXPECT_EQ(console(), "\r\nVirtual PC DOS Version 6.00\r\n\r\n");
    shell("HELP");
    std::string help = console();
    // Each name is looked for at the start of a line with a blank after it, so the same word
    // inside a description does not count.
    for (const char* name : {"DIR", "FIND", "MEM", "MORE", "VER", "CHOICE"})
        EXPECT_NE(help.find(std::string("\r\n") + name + " "), std::string::npos) << name;
    // The program has to be resident before MEM runs, so that a block of memory carries its name
    // in the listing.
    sim::programs().add(sim::Program{"IDLECNT", &idle_counter_main, 256, sizeof(IdleCounter)});
    pc.install_program("C:\\IDLECNT.COM", "IDLECNT");
    ASSERT_EQ(pc.run("IDLECNT"), 0);  // resident
    shell("MEM /C");
    std::string mem = console();
    EXPECT_NE(mem.find("  IDLECNT"), std::string::npos) << mem;
    EXPECT_NE(mem.find("  COMMAND"), std::string::npos);
    EXPECT_NE(mem.find("Largest executable program size :"), std::string::npos);
    shell("MEM /X");
    EXPECT_NE(console().find("Invalid switch - /X"), std::string::npos);
}


// Ctrl+Alt+Del restarts the PC: resident programs and the environment go,
// the drive and the date stay, and the shell boots again from the drive.
TEST_F(Shell, CtrlAltDelRestartsThePcWithTheDriveKept) {
    sim::programs().add(sim::Program{"IDLECNT", &idle_counter_main, 256, sizeof(IdleCounter)});
    pc.install_program("C:\\IDLECNT.COM", "IDLECNT");
    // A date set by hand and an afternoon hour can be recognised after the restart, when both are
    // checked again.
    sim::set_date_time(pc.machine(), sim::DosDateTime{2026, 12, 25, 13, 55});
    pc.start("C:\\COMMAND.COM /P");
    pc.put_file("C:\\KEPT.TXT", "kept");
    int restarts = 0;
    // The separate Del key and the one on the number pad must both complete the combination.
    for (const char* del : {"ctrl+alt+Del", "ctrl+alt+kp."}) {
        SCOPED_TRACE(del);
        // Typed anew in each round, because the restart before it has removed the resident
        // program.
        sim::type_text(pc.machine(), "IDLECNT\r");
        pc.run_until_idle();
        // The vector now points at the resident handler. A different value after the restart shows
        // that the hook is gone.
        pc::FarPtr hooked = pc.machine().vector(0x28);
        // Empties the output, so that the prompt looked for below must come from the shell started
        // by the restart.
        console();
        sim::press_keys(pc.machine(), del);
        pc.run_until_idle();
        EXPECT_EQ(pc.machine().restarts, ++restarts);
        EXPECT_TRUE(sim::shell_running(pc.machine()));
        EXPECT_FALSE(pc.machine().vector(0x28) == hooked);  // the resident program is gone
        EXPECT_EQ(pc.machine().mem.read16(0x472), 0x1234);   // a warm start
        EXPECT_NE(console().find("C:\\>"), std::string::npos);  // the new shell's prompt
        EXPECT_EQ(file("C:\\KEPT.TXT"), "kept");
        EXPECT_EQ(pc.dos().year, 2026);
        // The BIOS counts about 65,543 ticks an hour, so 13 times that is one o'clock in the
        // afternoon. A counter that began again from zero would stay far below.
        EXPECT_GE(pc.machine().mem.read16(0x46C) | (uint32_t(pc.machine().mem.read16(0x46E)) << 16), 13u * 65543);
    }
    EXPECT_EQ(pc.machine().restarts, 2);
}

}  // namespace
