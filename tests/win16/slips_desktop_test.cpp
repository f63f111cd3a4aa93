// Desktop behaviours small slips went through unseen: the Run line's limit
// of a Windows command line, and a hidden child window that must not show.
#include <gtest/gtest.h>

#include "sim/keyboard/input.h"
#include "sim/video/screen.h"
#include "tests/win16/win_pc.h"
#include "win16/screen.h"
#include "win16/win_ini.h"

namespace {

using namespace win16;

class DesktopSlips : public win16::testing::WinPc {
protected:
    void SetUp() override {
        pc.install_program("C:\\QM\\LAUNCHER.EXE", "LAUNCHER");
        pc.put_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\nrun=\r\n");
    }
    std::string screen() {
        std::string all;
        for (const auto& row : sim::screen_text(m())) all += row + "\n";
        return all;
    }
};

// 127 characters fill the Run line; the 128th is refused, not kept to be cut
// off when the line runs.
TEST_F(DesktopSlips, TheRunLineTakesAtMost127Characters) {
    start("WIN");
    sim::press_keys(m(), "Tab");
    settle();
    sim::type_text(m(), std::string(127, 'x'));
    settle();
    sim::type_text(m(), "Q");
    settle();
    EXPECT_EQ(screen().find('Q'), std::string::npos) << screen();
    EXPECT_NE(screen().find("Run: " + std::string(27, 'x') + " "), std::string::npos) << screen();
}

TEST(DesktopPictureSlips, AHiddenChildWindowIsNotDrawn) {
    DesktopView v;
    WindowInfo main;
    main.hwnd = 1, main.title = "MAIN", main.visible = true;
    main.x = 0, main.y = 0, main.width = 30, main.height = 6;
    WindowInfo shown = main, hidden = main;
    shown.hwnd = 3, shown.parent = 1, shown.title = "", shown.x = 0, shown.y = 0, shown.width = 20, shown.height = 1;
    shown.lines = {"shown child"};
    hidden.hwnd = 5, hidden.parent = 1, hidden.title = "", hidden.x = 0, hidden.y = 2, hidden.width = 20;
    hidden.height = 1, hidden.visible = false;
    hidden.lines = {"hidden child"};
    v.top_level = {main};
    v.children = {shown, hidden};
    v.active = 1;
    std::optional<Caret> cursor;
    ScreenPicture p = draw_desktop(v, cursor);
    EXPECT_EQ(picture_row(p, 1).substr(1, 11), "shown child");
    EXPECT_EQ(picture_row(p, 3).find("hidden"), std::string::npos) << picture_row(p, 3);
}

}  // namespace
