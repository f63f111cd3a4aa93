// The demo program in the virtual PC, driven through the keyboard and the
// mouse driver like a user would, and read back from the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/video/mouse.h"
#include "sim/video/screen.h"
#include "tv/demo.h"
#include "tv/helpcompiler.h"

namespace {

std::string demoHelp() {
    std::ifstream in("data/help/tvdemo.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::string out, error;
    EXPECT_TRUE(tv::compileHelp(source.str(), out, error)) << error;
    return out;
}

class DemoTest : public ::testing::Test {
protected:
    DemoTest() {
        tv::register_demo();
        pc.install_program("C:\\TVDEMO.EXE", "TVDEMO");
        pc.put_file("C:\\TVDEMO.HLP", demoHelp());
        pc.start("TVDEMO");
    }
    void keys(const char* names) {
        ASSERT_EQ(sim::press_keys(pc.machine(), names), 0) << names;
        pc.run_until_idle();
    }
    void type(const char* text) {
        ASSERT_EQ(sim::type_text(pc.machine(), text), 0) << text;
        pc.run_until_idle();
    }
    bool shows(const std::string& text) { return sim::screen_contains(pc.machine(), text); }
    void click(int col, int row) {
        sim::mouse_move_to(pc.machine(), col * 8, row * 8);
        pc.run_until_idle();
        sim::mouse_press(pc.machine(), sim::MOUSE_LEFT);
        pc.advance_ms(100);
        sim::mouse_release(pc.machine(), sim::MOUSE_LEFT);
        pc.run_until_idle();
    }
    sim::Pc pc;
};

TEST_F(DemoTest, StartsWithMenuBarAndStatusLine) {
    EXPECT_FALSE(pc.finished());
    EXPECT_EQ(sim::screen_row_text(pc.machine(), 0).substr(0, 13), "  File  Help ");
    EXPECT_TRUE(shows("Alt-X Exit"));
    EXPECT_TRUE(shows("F2 Dialog"));
    EXPECT_FALSE(sim::screen_cursor(pc.machine()).visible);
}

TEST_F(DemoTest, TheDialogTakesTypedTextAndReportsIt) {
    keys("F2");
    ASSERT_TRUE(shows("Demo dialog"));
    EXPECT_TRUE(sim::screen_cursor(pc.machine()).visible) << "in the name field";
    type("Ada");
    EXPECT_TRUE(shows("Ada"));
    keys("alt+b");
    keys("alt+r");
    keys("Enter");
    EXPECT_FALSE(shows("Demo dialog"));
    EXPECT_TRUE(shows("Hello, Ada!"));
    EXPECT_TRUE(shows("Bold"));
    EXPECT_TRUE(shows("Right"));
    keys("Enter");
    EXPECT_FALSE(shows("Hello, Ada!"));
}

TEST_F(DemoTest, EscCancelsTheDialog) {
    keys("F2");
    type("Bob");
    keys("Esc");
    EXPECT_FALSE(shows("Demo dialog"));
    EXPECT_FALSE(shows("Hello"));
}

TEST_F(DemoTest, HelpOpensAtTheFocusedFieldAndFollowsAReference) {
    keys("F2");
    keys("F1");
    EXPECT_TRUE(shows("Type any name."));
    keys("F1");  // a second F1 opens no second window
    keys("Enter");  // the reference back to the dialog's topic
    EXPECT_TRUE(shows("The demo dialog has a name field"));
    keys("Esc");
    EXPECT_FALSE(shows("The demo dialog has"));
    EXPECT_TRUE(shows("Demo dialog"));
    keys("Esc");
}

TEST_F(DemoTest, MenuByAltKeyAndByMouse) {
    keys("alt+f");
    EXPECT_TRUE(shows("Message..."));
    keys("Down");
    keys("Enter");
    EXPECT_TRUE(shows("This is a message box."));
    keys("Enter");
    click(3, 0);  // "File"
    EXPECT_TRUE(shows("Dialog..."));
    click(5, 2);  // its first item
    EXPECT_TRUE(shows("Demo dialog"));
    keys("Esc");
}

TEST_F(DemoTest, AMouseClickPressesAButton) {
    keys("F2");
    // The dialog is centred on the desktop: 52 x 17 at column 14, row 4 of the
    // screen; Cancel is at (38, 12) in it.
    click(14 + 42, 4 + 12);
    EXPECT_FALSE(shows("Demo dialog"));
}

TEST_F(DemoTest, AltXEndsTheProgramAndClearsTheScreen) {
    keys("alt+x");
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_FALSE(shows("Alt-X Exit"));
}

}  // namespace
