// QM_WIN in the session, where small slips went through unseen: its login
// unlocks a DOS controller that a function lock holds, an unlock leaves
// disabled the windows their own programs disabled, and function 55 types
// the held-back tail of its macro list.
#include <functional>

#include "app/lib/qmfile_users.h"
#include "sim/keyboard/input.h"
#include "tests/windows/win_apps.h"

namespace winapps {
namespace {

class QmWinSlips : public WinApps {
protected:
    void SetUp() override {
        install("C:\\QM\\QM_WIN.EXE", "QM_WIN");
        install("C:\\QM\\TEXTWIN.EXE", "TEXTWIN");
        pc.put_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\nrun=C:\\QM\\QM_WIN.EXE\r\n");
        ASSERT_EQ(qmfile::add_user((pc.drive() / "QM" / "@QM$USER.DAT").string(), "anna", "secret", ""), "");
        // A Windows program that makes the driver calls it is given, through QM_WIN and on.
        add_program("CALLER", [this](HINSTANCE, HINSTANCE, LPSTR, INT) {
            if (calls) calls();
            return 0;
        });
    }
    void start_session(bool dos) {
        if (dos) install_dos_controller(false);
        start("WIN");
        ASSERT_NE(session().find_window("QM_WIN", "QM_WIN"), 0);
    }
    void driver(std::function<void()> fn) {
        calls = std::move(fn);
        win_exec("CALLER");
        calls = nullptr;
    }
    void type(const std::string& text) {
        sim::type_text(m(), text);
        settle();
    }
    std::function<void()> calls;
};

TEST_F(QmWinSlips, ItsLoginUnlocksTheDosControllerAlsoUnderAFunctionLock) {
    start_session(true);
    driver([] {
        up::QMFKTI15(up::FKT_SET_LOCK, 1, 0);
        up::QMFKTI15(up::FKT_SET_FKT_LOCK, 1, 0);
    });
    settle();
    pc::Regs state{};
    driver([&] { state = up::qm_int15(up::FKT_GET_STATE); });
    ASSERT_EQ(state.dl(), 1);
    type("anna\r");
    type("secret\r");
    driver([&] { state = up::qm_int15(up::FKT_GET_STATE); });
    EXPECT_EQ(state.dl(), 0) << "the DOS controller, answering last, is unlocked";
    EXPECT_EQ(state.di, 1) << "and has the session";
}

TEST_F(QmWinSlips, AnUnlockLeavesAWindowItsOwnProgramDisabledDisabled) {
    start_session(false);
    win_exec("TEXTWIN");
    add_program("SHY", win16::testing::probe_program("SHY", "Shy"));
    win_exec("SHY");
    HWND textwin = session().find_window("TEXTWIN", "TEXTWIN"), shy = session().find_window("SHY", "Shy");
    ASSERT_NE(shy, 0);
    run([&] { EnableWindow(shy, FALSE); });
    driver([] { up::QMFKTI15(up::FKT_SET_LOCK, 1, 0); });
    settle();
    EXPECT_FALSE(session().window(textwin)->enabled);
    driver([] { up::QMFKTI15(up::FKT_SET_LOCK, 0, 0); });
    settle();
    EXPECT_TRUE(session().window(textwin)->enabled);
    EXPECT_FALSE(session().window(shy)->enabled);
}

// Function 55 types the macro list's held-back tail when it has one that
// fits the list, otherwise the whole list.
TEST_F(QmWinSlips, FunctionFiftyFiveTypesTheHeldBackTailOrTheWholeList) {
    start_session(false);
    win_exec("TEXTWIN");
    struct Case {
        uint16_t rest;
        const char* typed;
    } cases[] = {{0, "hello"}, {2, "lo"}, {5, "hello"}, {6, "hello"}};
    const uint16_t hello[] = {0x2368, 0x1265, 0x266C, 0x266C, 0x186F};
    std::string expected;
    for (const Case& c : cases) {
        driver([&] {
            up::QMFKTI15(up::FKT_TNI_CLEAR, 0, 0);
            for (uint16_t w : hello) up::QMFKTI15(up::FKT_TNI_ADD, w, 0);
            up::QMFKTI15(up::FKT_TNI_REST, c.rest, 0);
            up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
        });
        run([] { SetActiveWindow(FindWindow(GuestString("TEXTWIN"), NULL_FAR)); });
        pc.advance_ms(3000);
        settle();
        expected += c.typed;
        EXPECT_EQ(win16::testing::textwin_text(session()), expected) << "held back " << c.rest;
    }
}

}  // namespace
}  // namespace winapps
