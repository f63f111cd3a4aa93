// Whole traces at the shell prompt, written as scenario scripts: the drive is
// filled as qmpc fills it, the test adds the settings files a script cannot
// type, and the script runs line by line.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/lib/qmpc_drive.h"
#include "app/lib/qmpc_script.h"
#include "app/lib/qmpc_session.h"
#include "tests/tools/tools_test.h"
#include "tests/up/up_test.h"
#include "tsr/state.h"

namespace toolstest {
namespace {

namespace fs = std::filesystem;

class Trace {
public:
    Trace() : folder_(make_folder()) {
        app::register_qmpc_programs();
        std::string error = app::prepare_drive(app::DriveSetup{folder_, {}, false});
        EXPECT_EQ(error, "");
        session_ = std::make_unique<app::Session>(folder_);
        pc().put_file(TEXT_FILE, text_file(numbered_texts(0, 299)));
    }
    ~Trace() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    sim::Pc& pc() { return session_->pc(); }

    // Boots the shell (which runs AUTOEXEC.BAT) the first time, and runs
    // `script`; returns the first line that failed, with why.
    std::string run(const std::string& script) {
        if (!started_ && !(started_ = session_->start_shell())) return "the shell did not start";
        std::ostringstream screens;
        app::ScriptRunner runner(pc(), screens);
        std::istringstream lines(script);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
            if (std::string why = runner.run_line(line); !why.empty())
                return std::to_string(number) + ": " + line + "\n" + why;
        return {};
    }

private:
    static fs::path make_folder() {
        std::random_device rd;
        fs::path p = fs::temp_directory_path() / ("qm-trace-" + std::to_string(rd()));
        fs::create_directories(p);
        return p;
    }
    fs::path folder_;
    std::unique_ptr<app::Session> session_;
    bool started_ = false;
};

std::string autoexec_with(const std::string& line) { return app::autoexec_text() + line + "\r\n"; }

TEST(Traces, QmSetFiltersAKeyAndReassignsAnotherAtThePrompt) {
    Trace t;
    t.pc().put_file("C:\\AUTOEXEC.BAT", autoexec_with("QM_DOS"));
    uptest::Eida keys;
    keys.filter = uptest::filter_section(1, {{0x2C, 0}});  // Z
    keys.nbeleg = uptest::nbeleg_section(1, {{0x10, 0, key_words("ECHO reassigned")}});  // Q
    t.pc().put_file("C:\\QM\\KEYS.DAT", keys.bytes());
    EXPECT_EQ(t.run(R"(
run CLS
run ECHO azaza
expect screen azaza
run QM_SET KEYS.DAT
expect errorlevel 0
run CLS
run ECHO azaza
expect screen ECHO aaa
expect noscreen ECHO azaza
run CLS
type q
expect screen C:\>ECHO reassigned
key Enter
idle
expect screen reassigned
)"), "");
}

TEST(Traces, QmMakroTypesALongMacroIntoTheRunningProgram) {
    Trace t;
    t.pc().put_file("C:\\AUTOEXEC.BAT", autoexec_with("QM_DOS"));
    uptest::Eida macro;
    macro.tni = uptest::list_section(1, 0, key_words("ECHO typed by a macro of many keys\r"));
    t.pc().put_file("C:\\QM\\MACRO.DAT", macro.bytes());
    EXPECT_EQ(t.run(R"(
run CLS
run QM_MAKRO MACRO.DAT
wait 2 s
idle
expect screen C:\>ECHO typed by a macro of many keys
expect screen typed by a macro of many keys
expect errorlevel 0
)"), "");
}

TEST(Traces, QmMakroPlaysIntoTheProgramStartedAfterIt) {
    Trace t;
    t.pc().put_file("C:\\AUTOEXEC.BAT", autoexec_with("QM_DOS"));
    uptest::Eida macro;
    macro.tni = uptest::list_section(1, 0, key_words("qwertyuiopasdfghjkl\r"));
    t.pc().put_file("C:\\QM\\MACRO.DAT", macro.bytes());
    // The batch file reads no keys between its lines: the macro reaches TASTLERN.
    t.pc().put_file("C:\\REC.BAT", "QM_MAKRO MACRO.DAT\r\nTASTLERN C:\\REC.DAT\r\n");
    EXPECT_EQ(t.run(R"(
run CLS
run REC
wait 3 s
idle
expect file C:\REC.DAT
expect errorlevel 0
)"), "");
    std::string table = t.pc().file("C:\\REC.DAT").value_or("");
    ASSERT_EQ(table.size(), 656u);
    const std::string typed = "qwertyuiopasdfghjkl";
    const uint8_t scans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                             0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
    for (size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(table.substr(2 * scans[i], 2), std::string(1, typed[i]) + '\0') << typed[i];
}

TEST(Traces, QmDosASecondTimeReportsText75AndSwitchesCheckingOn) {
    Trace t;
    t.pc().put_file("C:\\AUTOEXEC.BAT", autoexec_with("QM_DOS"));
    ASSERT_EQ(t.run(R"(
run CLS
run QM_ERROR
expect screen T97
)"), "") << "AUTOEXEC.BAT installed the controller";
    tsr::State* st = resident_state(t.pc());
    ASSERT_NE(st, nullptr);
    st->bPruefen = 0;
    EXPECT_EQ(t.run(R"(
run CLS
run QM_DOS
expect screen T75
expect errorlevel 0
)"), "");
    EXPECT_EQ(st->bPruefen, 1);
}

TEST(Traces, ShutQmRemovesTheControllerAndTheKeysBehaveAsBefore) {
    Trace t;
    t.pc().put_file("C:\\AUTOEXEC.BAT", autoexec_with("QM_DOS"));
    uptest::Eida keys;
    keys.filter = uptest::filter_section(1, {{0x2C, 0}});  // Z
    t.pc().put_file("C:\\QM\\KEYS.DAT", keys.bytes());
    EXPECT_EQ(t.run(R"(
run QM_SET KEYS.DAT
run CLS
run ECHO azaza
expect screen aaa
run SHUT_QM
expect errorlevel 0
expect noscreen T7
expect noscreen T8
run CLS
run ECHO azaza
expect screen azaza
run QM_ERROR
expect screen T99
)"), "");
    EXPECT_EQ(resident_state(t.pc()), nullptr);
}

}  // namespace
}  // namespace toolstest
