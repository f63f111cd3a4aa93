// Reading WIN.INI.
#include <gtest/gtest.h>

#include "win16/win_ini.h"

using namespace win16;

namespace {

// Section and key names match in any case, and blanks around names and values are dropped. run= is
// split at blanks and commas, so the double space gives no empty entry; a program's command keeps
// its inner blank. Lines without an equals sign or without a command are skipped.
TEST(WinIni, RunAndPrograms) {
    WinIni ini = parse_win_ini(
        "; the session's settings\r\n"
        "[Windows]\r\n"
        "Run = C:\\QM\\QM_WIN.EXE  TEXTWIN,CLOCK \r\n"
        "load=IGNORED\r\n"
        "[other]\r\n"
        "run=NOT.EXE\r\n"
        "[programs]\r\n"
        "TEXTWIN=text window\r\n"
        "QMW_SET C:\\QM\\MY.EDA = load settings\r\n"
        "no equals sign here\r\n"
        "=no command\r\n");
    EXPECT_EQ(ini.run, (std::vector<std::string>{"C:\\QM\\QM_WIN.EXE", "TEXTWIN", "CLOCK"}));
    ASSERT_EQ(ini.programs.size(), 2u);
    EXPECT_EQ(ini.programs[0].command, "TEXTWIN");
    EXPECT_EQ(ini.programs[0].description, "text window");
    EXPECT_EQ(ini.programs[1].command, "QMW_SET C:\\QM\\MY.EDA");
    EXPECT_EQ(ini.programs[1].description, "load settings");
}

TEST(WinIni, EmptyAndBrokenFiles) {
    // An empty run= must give an empty list, not a list holding one empty string. The texts also
    // cover an unclosed section header, a key before any section and lines ending in a bare \n.
    for (const char* text : {"", "[windows", "run=", "[windows]\nrun=\n", "\x1a\x00garbage"}) {
        WinIni ini = parse_win_ini(text);
        EXPECT_TRUE(ini.run.empty()) << text;
        EXPECT_TRUE(ini.programs.empty()) << text;
    }
}

}  // namespace
