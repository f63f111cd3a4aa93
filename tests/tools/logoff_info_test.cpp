// QM_BYE, QM_ERROR and QM_INFO.
#include <gtest/gtest.h>

#include "sim/keyboard/input.h"
#include "tests/tools/tools_test.h"
#include "tsr/state.h"
#include "up/qmfkti15.h"

namespace toolstest {
namespace {

constexpr char BYE_REFUSED[] = "\n\n QM_BYE don't work in DOS shell !!";

// ---- QM_BYE

TEST(QmBye, LogsOffAndLocksTheResidentController) {
    ToolPc t;
    t.pc.put_file(USER_FILE, std::string(128, 'u'));
    ASSERT_EQ(t.install_controller(), 0);
    tsr::State& st = *resident_state(t.pc);
    st.session = 1;
    sim::type_text(t.m(), "ab");
    t.pc.advance_ms(100);
    ASSERT_EQ(t.bios_buffer_words(), 2);
    EXPECT_EQ(t.run("QM_BYE"), 0);
    EXPECT_EQ(st.session, 0);
    EXPECT_EQ(st.sperre, 1);
    EXPECT_EQ(t.bios_buffer_words(), 0);
    EXPECT_EQ(t.output(), "");
}

struct ByeCase {
    const char* what;
    std::map<uint8_t, Answer> answers;
    std::vector<ApiCall> calls;
    int code;
};

TEST(QmBye, ExitCodeByTheControllersAnswers) {
    const Answer none{0x00};
    const std::vector<ByeCase> cases = {
        {"nobody answers", {{up::FKT_PRESENT, none}}, {{1, 0}}, 1},
        {"a wrong presence reply", {{up::FKT_PRESENT, Answer{0x01, 0x1234}}}, {{1, 0}}, 1},
        {"function 5 refused", {{up::FKT_SET_SESSION, Answer{0x03}}}, {{1, 0}, {5, 0}}, 1},
        {"function 5 unknown", {{up::FKT_SET_SESSION, Answer{0x09}}}, {{1, 0}, {5, 0}}, 1},
        {"function 5 only from Windows", {{up::FKT_SET_SESSION, Answer{0x10}}}, {{1, 0}, {5, 0}}, 1},
        {"function 28 unanswered", {{up::FKT_SET_LOCK, none}}, {{1, 0}, {5, 0}, {28, 1}}, 1},
        {"function 28 refused counts as answered", {{up::FKT_SET_LOCK, Answer{0x03}}}, {{1, 0}, {5, 0}, {28, 1}}, 0},
        {"both controllers answer", {{up::FKT_SET_SESSION, Answer{0x11}}, {up::FKT_SET_LOCK, Answer{0x11}}},
         {{1, 0}, {5, 0}, {28, 1}}, 0},
    };
    for (const ByeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ToolPc t;
        FakeController api(t.m());
        for (const auto& [fkt, a] : c.answers) api.answers[fkt] = a;
        sim::type_text(t.m(), "q");
        t.pc.advance_ms(100);
        EXPECT_EQ(t.run("QM_BYE"), c.code);
        ASSERT_EQ(api.calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(api.calls[i].fkt, c.calls[i].fkt);
            EXPECT_EQ(api.calls[i].dx, c.calls[i].dx);
        }
        EXPECT_EQ(t.bios_buffer_words(), c.code == 0 ? 0 : 1) << "the buffer is emptied only after a log-off";
        EXPECT_EQ(t.output(), "");
    }
}

TEST(QmBye, WithoutAControllerLeavesTheKeyboardBufferAlone) {
    ToolPc t;
    sim::type_text(t.m(), "q");
    t.pc.advance_ms(100);
    EXPECT_EQ(t.run("QM_BYE"), 1);
    EXPECT_EQ(t.bios_buffer_words(), 1);
}

TEST(QmBye, RefusesInsideWindows) {
    for (bool with_texts : {true, false}) {
        ToolPc t;
        if (with_texts) t.put_texts(numbered_texts(1, 299));
        FakeController api(t.m());
        t.m().windows_running = true;
        EXPECT_EQ(t.run("QM_BYE"), 1);
        EXPECT_TRUE(api.calls.empty());
        EXPECT_EQ(t.output(), with_texts ? printed("T63") : crlf(BYE_REFUSED));
    }
}

// ---- QM_ERROR

struct ErrorCase {
    const char* what;
    std::map<uint8_t, Answer> answers;
    int text;
    const char* fallback;
    const char* number;  // written after text 98
};

TEST(QmError, ReportsByTheControllersAnswer) {
    const std::vector<ErrorCase> cases = {
        {"no error", {{up::FKT_GET_ERROR, Answer{0x01, 0}}}, 97, "\n\n\tQM_ERROR: no errors !", ""},
        {"an error", {{up::FKT_GET_ERROR, Answer{0x01, 602}}}, 98, "\n\n\tQM_ERROR: error = ", "602"},
        {"FFFFh", {{up::FKT_GET_ERROR, Answer{0x01, 0xFFFF}}}, 98, "\n\n\tQM_ERROR: error = ", "-1"},
        {"8000h", {{up::FKT_GET_ERROR, Answer{0x01, 0x8000}}}, 98, "\n\n\tQM_ERROR: error = ", "-32768"},
        {"both controllers answer", {{up::FKT_GET_ERROR, Answer{0x11, 7}}}, 98, "\n\n\tQM_ERROR: error = ", "7"},
        {"nobody answers", {{up::FKT_PRESENT, Answer{0x00}}}, 99, "\n\n\tQM_DOS: Quillomark not installed !", ""},
        {"only Windows answers 90", {{up::FKT_GET_ERROR, Answer{0x10, 0}}}, 99,
         "\n\n\tQM_DOS: Quillomark not installed !", ""},
        {"90 unknown", {{up::FKT_GET_ERROR, Answer{0x09, 0}}}, 99, "\n\n\tQM_DOS: Quillomark not installed !", ""},
    };
    for (bool with_texts : {true, false}) {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (with_texts ? ", texts" : ", no text file"));
            ToolPc t;
            if (with_texts) t.put_texts(numbered_texts(1, 299));
            FakeController api(t.m());
            for (const auto& [fkt, a] : c.answers) api.answers[fkt] = a;
            EXPECT_EQ(t.run("QM_ERROR"), 0);
            std::string message = with_texts ? printed("T" + std::to_string(c.text)) : crlf(c.fallback);
            EXPECT_EQ(t.output(), message + c.number);
        }
    }
}

TEST(QmError, ReadsTheResidentControllersLastError) {
    ToolPc t;
    ASSERT_EQ(t.install_controller(), 0);
    EXPECT_EQ(t.run("QM_ERROR"), 0);
    EXPECT_EQ(t.output(), crlf("\n\n\tQM_ERROR: no errors !"));
    resident_state(t.pc)->iFehDat = 502;
    EXPECT_EQ(t.run("QM_ERROR"), 0);
    EXPECT_EQ(t.output(), crlf("\n\n\tQM_ERROR: error = 502"));
}

TEST(QmError, WithoutAControllerSaysItIsNotInstalled) {
    ToolPc t;
    EXPECT_EQ(t.run("QM_ERROR"), 0);
    EXPECT_EQ(t.output(), crlf("\n\n\tQM_DOS: Quillomark not installed !"));
}

// ---- QM_INFO

TEST(QmInfo, ShowsTheTitleBox) {
    ToolPc t;
    t.put_texts(numbered_texts(1, 299));
    EXPECT_EQ(t.run("QM_INFO"), 0);
    std::string rule = "\n\n" + std::string(79, '-');
    EXPECT_EQ(t.output(), crlf(rule + "\n\n\tQ u i l l o m a r k +\n\t=====================" + rule));
}

}  // namespace
}  // namespace toolstest
