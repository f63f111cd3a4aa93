// The desktop picture drawn from a window list.
#include <gtest/gtest.h>

#include "win16/screen.h"

using namespace win16;

namespace {

WindowInfo top(HWND h, const std::string& title, INT x, INT y, INT w, INT hgt, std::vector<std::string> lines = {}) {
    WindowInfo info;
    info.hwnd = h, info.title = title, info.visible = true;
    info.x = x, info.y = y, info.width = w, info.height = hgt;
    info.lines = std::move(lines);
    return info;
}

uint8_t at(const ScreenPicture& p, int row, int col) { return uint8_t(p[size_t(row)][size_t(col)] & 0xFF); }
uint8_t attr(const ScreenPicture& p, int row, int col) { return uint8_t(p[size_t(row)][size_t(col)] >> 8); }

TEST(DesktopPicture, ActiveWindowIsDoubleFramedAndOnTop) {
    DesktopView v;
    v.top_level = {top(2, "B", 5, 2, 20, 5, {"second"}), top(1, "A", 1, 1, 20, 5, {"first"})};
    v.active = 2;
    std::optional<Caret> cursor;
    ScreenPicture p = draw_desktop(v, cursor);
    EXPECT_EQ(at(p, 0, 0), 0xB0);               // the background
    EXPECT_EQ(at(p, 1, 1), 0xDA);               // A: single frame
    EXPECT_EQ(at(p, 2, 5), 0xC9);               // B: double frame, over A
    EXPECT_EQ(at(p, 6, 24), 0xBC);
    EXPECT_EQ(picture_row(p, 2).substr(7, 3), " B ");
    EXPECT_EQ(picture_row(p, 3).substr(6, 6), "second");
    EXPECT_EQ(picture_row(p, 2).substr(2, 3), "fir");  // the rest of A's text lies under B
    EXPECT_EQ(attr(p, 3, 6), ATTR_ACTIVE);
    EXPECT_EQ(attr(p, 2, 2), ATTR_WINDOW);
    EXPECT_FALSE(cursor);  // nobody has the focus
}

TEST(DesktopPicture, CursorAtTheFocusChildsText) {
    DesktopView v;
    v.top_level = {top(1, "TEXTWIN", 10, 5, 30, 6, {"Type here:"})};
    WindowInfo field = top(3, "", 0, 1, 28, 1, {"abc"});
    field.parent = 1;
    v.children = {field};
    v.active = 1;
    v.focus = 3;
    std::optional<Caret> cursor;
    ScreenPicture p = draw_desktop(v, cursor);
    EXPECT_EQ(picture_row(p, 7).substr(11, 3), "abc");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->row, 7);
    EXPECT_EQ(cursor->col, 14);
}

TEST(DesktopPicture, CursorAtTheVisibleCaret) {
    DesktopView v;
    v.top_level = {top(1, "RUN", 10, 5, 30, 6, {"first line", "second"})};
    v.active = v.focus = 1;
    v.caret = CaretInfo{1, 3, 1, true};
    std::optional<Caret> cursor;
    draw_desktop(v, cursor);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->row, 7);
    EXPECT_EQ(cursor->col, 14);
    v.caret.visible = false;  // a hidden caret: after the text
    draw_desktop(v, cursor);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->row, 7);
    EXPECT_EQ(cursor->col, 17);
}

TEST(DesktopPicture, HiddenIconicAndDisabledWindows) {
    DesktopView v;
    WindowInfo hidden = top(1, "HIDDEN", 0, 0, 20, 5, {"hidden text"});
    hidden.visible = false;
    WindowInfo icon = top(2, "ICON", 0, 0, 20, 5);
    icon.iconic = true;
    WindowInfo off = top(3, "OFF", 40, 10, 20, 4, {"x"});
    off.enabled = false;
    v.top_level = {hidden, icon, off};
    std::optional<Caret> cursor;
    ScreenPicture p = draw_desktop(v, cursor);
    EXPECT_EQ(picture_row(p, 1).find("hidden"), std::string::npos);
    EXPECT_EQ(picture_row(p, 24).substr(1, 6), "[ICON]");
    EXPECT_EQ(attr(p, 11, 41), ATTR_DISABLED);
}

TEST(DesktopPicture, WindowsPartlyOffTheScreenAreClipped) {
    DesktopView v;
    v.top_level = {top(1, "WIDE", 70, 22, 30, 10, {std::string(40, 'w')})};
    v.active = 1;
    v.focus = 1;
    std::optional<Caret> cursor;
    ScreenPicture p = draw_desktop(v, cursor);
    EXPECT_EQ(at(p, 23, 79), 'w');
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->row, 23);
}

}  // namespace
