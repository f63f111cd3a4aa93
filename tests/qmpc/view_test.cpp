// The terminal's view of the PC's screen at any terminal size: whole, or the
// part around the cursor with a notice; the bottom line over or below it.
#include <gtest/gtest.h>

#include "app/lib/qmpc_view.h"

namespace {

// An 80 x 25 frame whose cells name their row and column.
app::Frame pc_frame(int cursor_row, int cursor_col) {
    app::Frame f;
    f.width = 80;
    f.height = 25;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) f.cells.push_back(app::Cell{std::to_string(r) + "," + std::to_string(c), "0;37;40"});
    f.cursor_row = cursor_row;
    f.cursor_col = cursor_col;
    f.cursor_visible = true;
    return f;
}

std::string row_text(const app::Frame& f, int row) {
    std::string s;
    for (int c = 0; c < f.width; ++c) s += f.cells[size_t(row) * f.width + c].glyph;
    return s;
}

TEST(View, AFrameThatFitsIsShownWhole) {
    app::View v;
    app::Frame pc = pc_frame(3, 4);
    EXPECT_EQ(app::view_frame(pc, 80, 25, "", v), pc);
    EXPECT_EQ(app::view_frame(pc, 100, 30, "", v), pc);
    EXPECT_FALSE(v.partial);
}

// The size never spills over the terminal: every frame fits, the PC's cells
// are the ones around the cursor, and the last row says what size is needed.
TEST(View, ASmallerTerminalShowsThePartAroundTheCursorAndANotice) {
    struct Case {
        int columns, rows, cursor_row, cursor_col, top, left;
    } cases[] = {
        {80, 24, 0, 0, 0, 0},     // the prompt at the top: rows 0-22 shown
        {80, 24, 24, 0, 2, 0},    // the cursor on the last row: the view follows it down
        {70, 20, 24, 79, 6, 10},  // both ways
        {70, 20, 5, 3, 0, 0},
    };
    for (const Case& c : cases) {
        app::View v;
        app::Frame f = app::view_frame(pc_frame(c.cursor_row, c.cursor_col), c.columns, c.rows, "", v);
        EXPECT_TRUE(v.partial);
        EXPECT_LE(f.width, c.columns);
        EXPECT_EQ(f.height, c.rows);
        EXPECT_EQ(f.cells.size(), size_t(f.width) * f.height);
        EXPECT_EQ(v.top, c.top) << c.columns << "x" << c.rows;
        EXPECT_EQ(v.left, c.left) << c.columns << "x" << c.rows;
        EXPECT_EQ(f.cells[0].glyph, std::to_string(c.top) + "," + std::to_string(c.left));
        EXPECT_TRUE(f.cursor_visible);
        EXPECT_EQ(f.cursor_row, c.cursor_row - c.top);
        EXPECT_EQ(f.cursor_col, c.cursor_col - c.left);
        std::string notice = row_text(f, f.height - 1);
        EXPECT_EQ(notice.substr(0, 12), " Needs 80x25") << notice;
    }
}

TEST(View, TheViewMovesOnlyWhenTheCursorLeavesIt) {
    app::View v;
    app::view_frame(pc_frame(24, 0), 80, 24, "", v);
    EXPECT_EQ(v.top, 2);
    app::view_frame(pc_frame(10, 0), 80, 24, "", v);
    EXPECT_EQ(v.top, 2) << "still in view";
    app::view_frame(pc_frame(0, 0), 80, 24, "", v);
    EXPECT_EQ(v.top, 0);
}

TEST(View, TheBottomLineGoesBelowTheScreenOrOverItsLastRow) {
    app::View v;
    app::Frame below = app::view_frame(pc_frame(0, 0), 80, 26, "ok: F1", v);
    EXPECT_EQ(below.height, 26);
    EXPECT_EQ(row_text(below, 25).substr(0, 7), " ok: F1");
    EXPECT_EQ(row_text(below, 24).substr(0, 4), "24,0");
    app::Frame over = app::view_frame(pc_frame(24, 0), 80, 25, "ok: F1", v);
    EXPECT_EQ(over.height, 25);
    EXPECT_EQ(row_text(over, 24).substr(0, 7), " ok: F1");
    EXPECT_FALSE(over.cursor_visible) << "the cursor under the reply";
    app::Frame partial = app::view_frame(pc_frame(0, 0), 80, 24, "ok: F1", v);
    EXPECT_EQ(row_text(partial, 23).substr(0, 7), " ok: F1");
}

TEST(View, ATinyTerminalGetsTheNoticeAlone) {
    app::View v;
    app::Frame f = app::view_frame(pc_frame(0, 0), 10, 1, "", v);
    EXPECT_EQ(f.height, 1);
    EXPECT_EQ(f.width, 10);
    EXPECT_FALSE(f.cursor_visible);
}

}  // namespace

namespace {

TEST(View, ARepliesLinesCoverTheLastRows) {
    app::View v;
    app::Frame f = app::view_frame(pc_frame(0, 0), 80, 25, "one\ntwo\nthree", v);
    EXPECT_EQ(f.height, 25);
    EXPECT_EQ(row_text(f, 22).substr(0, 4), " one");
    EXPECT_EQ(row_text(f, 24).substr(0, 6), " three");
    EXPECT_EQ(row_text(f, 21).substr(0, 4), "21,0");
    app::Frame roomy = app::view_frame(pc_frame(0, 0), 80, 30, "one\ntwo", v);
    EXPECT_EQ(roomy.height, 27);
    EXPECT_EQ(row_text(roomy, 24).substr(0, 4), "24,0");
}

}  // namespace
