// QM_DOS, SHUT_QM and QM_DIA: what they pass, and how each exit code of the
// started program is reported, from the text file and without it.
#include <gtest/gtest.h>

#include "tests/tools/tools_test.h"
#include "up/qmfkti15.h"

namespace toolstest {
namespace {

struct Row {
    int code;     // exit code of the started program; -1: it is not there
    int text;     // 0: nothing is shown
    uint8_t fkt;  // driver function called after the message, 0: none
};

struct Launcher {
    const char* tool;
    const char* started;
    const char* fallback;
    std::vector<Row> rows;
};

const Launcher QM_DOS{"QM_DOS",
                      "QM_TSR",
                      "\n\n\tQM_DOS: error !",
                      {{-1, 77, 0},
                       {0, 0, 0},
                       {1, 76, 0},
                       {2, 75, up::FKT_CHECK_ON},
                       {3, 74, up::FKT_CHECK_OFF},
                       {4, 73, 0},
                       {5, 72, 0},
                       {6, 0, 0},
                       {7, 71, 0},
                       {8, 0, 0},
                       {9, 70, 0},
                       {10, 0, 0},
                       {255, 0, 0}}};

const Launcher SHUT_QM{"SHUT_QM",
                       "QM_TSR",
                       "\n\n\tSHUT_QM: error !",
                       {{-1, 81, 0},
                        {0, 0, 0},
                        {1, 76, 0},
                        {2, 80, up::FKT_CHECK_ON},
                        {3, 79, up::FKT_CHECK_OFF},
                        {4, 78, 0},
                        {5, 72, 0},
                        {6, 0, 0},
                        {7, 71, 0},
                        {8, 0, 0},
                        {9, 70, 0},
                        {200, 0, 0}}};

class LauncherTable : public ::testing::TestWithParam<Launcher> {};

// Runs the launcher once for the row and checks message, driver call and exit code.
void check_row(const Launcher& l, const Row& row, bool with_texts) {
    ToolPc t;
    if (with_texts) t.put_texts(numbered_texts(1, 299));
    FakeController api(t.m());
    StandIn* started = nullptr;
    if (row.code >= 0) {
        started = &t.stand_in(l.started);
        started->exit_code = row.code;
    }
    SCOPED_TRACE(std::string(l.tool) + " after exit code " + std::to_string(row.code) +
                 (with_texts ? ", texts" : ", no text file"));
    EXPECT_EQ(t.run(l.tool), 0);
    if (started) {
        EXPECT_EQ(started->runs, 1);
    }
    std::string expected;
    if (row.text) expected = with_texts ? printed("T" + std::to_string(row.text)) : crlf(l.fallback);
    EXPECT_EQ(t.output(), expected);
    std::vector<uint8_t> calls;
    if (row.fkt) calls.push_back(row.fkt);
    EXPECT_EQ(api.functions(), calls);
    for (const ApiCall& c : api.calls) {
        EXPECT_EQ(c.dx, 0) << "function " << int(c.fkt) << " takes the arguments 0, 0";
        EXPECT_EQ(c.di, 0) << "function " << int(c.fkt) << " takes the arguments 0, 0";
    }
}

TEST_P(LauncherTable, EveryExitCodeFromTheTextFile) {
    for (const Row& row : GetParam().rows) check_row(GetParam(), row, true);
}

TEST_P(LauncherTable, EveryExitCodeFromTheFallbacks) {
    for (const Row& row : GetParam().rows) check_row(GetParam(), row, false);
}

INSTANTIATE_TEST_SUITE_P(Launchers, LauncherTable, ::testing::Values(QM_DOS, SHUT_QM),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST(QmDos, PassesTheFoundUserAndTextFiles) {
    ToolPc t;
    t.put_texts({});
    t.pc.put_file(USER_FILE, std::string(128, 'u'));
    StandIn& tsr = t.stand_in("QM_TSR");
    EXPECT_EQ(t.run("QM_DOS"), 0);
    EXPECT_EQ(tsr.args, (std::vector<std::string>{"@S", USER_FILE, TEXT_FILE, "t"}));
}

TEST(QmDos, PassesTheBareNamesWhenTheFilesAreNotFound) {
    ToolPc t;
    StandIn& tsr = t.stand_in("QM_TSR");
    EXPECT_EQ(t.run("QM_DOS"), 0);
    EXPECT_EQ(tsr.args, (std::vector<std::string>{"@S", "@QM$USER.DAT", "@QM$OUT1.DAT", "t"}));
}

TEST(QmDos, FindsTheFilesInTheCurrentDirectoryFirst) {
    ToolPc t;
    t.put_texts({});
    t.pc.put_file("C:\\@QM$OUT1.DAT", "");
    StandIn& tsr = t.stand_in("QM_TSR");
    EXPECT_EQ(t.run("QM_DOS"), 0);
    ASSERT_EQ(tsr.args.size(), 4u);
    EXPECT_EQ(tsr.args[2], "C:\\@QM$OUT1.DAT");
}

TEST(QmDos, NamesTooLongForACommandTailAreNotCutButReportedAsAFailedStart) {
    ToolPc t;
    const std::string deep = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
    sim::set_root_environment(t.m(), {"PATH=C:\\QM;" + deep});
    t.pc.put_file(deep + "\\@QM$OUT1.DAT", text_file(numbered_texts(70, 80)));
    t.pc.put_file(deep + "\\@QM$USER.DAT", std::string(128, 'u'));
    StandIn& tsr = t.stand_in("QM_TSR");
    EXPECT_EQ(t.run("QM_DOS"), 0);
    EXPECT_EQ(tsr.runs, 0);
    EXPECT_EQ(t.output(), printed("T77"));
}

TEST(ShutQm, PassesOnlyTheRemoveCommand) {
    ToolPc t;
    StandIn& tsr = t.stand_in("QM_TSR");
    EXPECT_EQ(t.run("SHUT_QM"), 0);
    EXPECT_EQ(tsr.args, (std::vector<std::string>{"@e"}));
}

TEST(ShutQm, RefusesInsideWindowsWithoutStartingAnything) {
    for (bool with_texts : {true, false}) {
        ToolPc t;
        if (with_texts) t.put_texts(numbered_texts(1, 299));
        t.m().windows_running = true;
        StandIn& tsr = t.stand_in("QM_TSR");
        EXPECT_EQ(t.run("SHUT_QM"), 1);
        EXPECT_EQ(tsr.runs, 0);
        EXPECT_EQ(t.output(), with_texts ? printed("T82") : crlf("\n\n SHUT_QM don't work in DOS shell !!"));
    }
}

// ---- QM_DIA

struct DiaRow {
    int code;
    int text;  // 0: none
    const char* fallback;
};

const std::vector<DiaRow> QM_DIA_ROWS = {
    {-1, 90, "\n\n\tQM_DIA: error -1"}, {0, 0, ""},
    {191, 91, "\n\n\tQM_DIA: error 91"}, {192, 91, "\n\n\tQM_DIA: error 91"},
    {193, 91, "\n\n\tQM_DIA: error 91"}, {194, 94, "\n\n\tQM_DIA: error 94"},
    {195, 95, "\n\n\tQM_DIA: error 95"}, {196, 96, "\n\n\tQM_DIA: error 96"},
    {1, 0, "\n\n\tQM_DIA: error 1"},     {150, 0, "\n\n\tQM_DIA: error 150"},
    {190, 0, "\n\n\tQM_DIA: error 190"}, {197, 0, "\n\n\tQM_DIA: error 197"},
    {255, 0, "\n\n\tQM_DIA: error 255"},
};

TEST(QmDia, EveryExitCodeWithAndWithoutTheTextFile) {
    for (bool with_texts : {true, false}) {
        for (const DiaRow& row : QM_DIA_ROWS) {
            SCOPED_TRACE("exit code " + std::to_string(row.code) + (with_texts ? ", texts" : ", no text file"));
            ToolPc t;
            if (with_texts) t.put_texts(numbered_texts(1, 299));
            StandIn* dialo = nullptr;
            if (row.code >= 0) {
                dialo = &t.stand_in("QM_DIALO");
                dialo->exit_code = row.code;
            }
            EXPECT_EQ(t.run("QM_DIA"), 0);
            if (dialo) {
                EXPECT_EQ(dialo->args, std::vector<std::string>{});
            }
            bool from_text = with_texts && row.text != 0;
            EXPECT_EQ(t.output(), from_text ? printed("T" + std::to_string(row.text)) : crlf(row.fallback));
        }
    }
}

}  // namespace
}  // namespace toolstest
