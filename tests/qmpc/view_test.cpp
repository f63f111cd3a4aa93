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

// The size never spills over the terminal: every frame fits, the PC's last
// row stays on the terminal's last row, the rows above it are the ones around
// the cursor, and a notice on the first row says what size is needed (not at
// 80x24, where only the top row is missing).
TEST(View, ASmallerTerminalShowsThePartAroundTheCursorAndThePCsLastRow) {
    struct Case {
        int columns, rows, cursor_row, cursor_col, top, left;
        bool notice;
    } cases[] = {
        {80, 24, 0, 0, 0, 0, false},    // the prompt at the top: rows 0-22 and 24
        {80, 24, 24, 0, 1, 0, false},   // the cursor on the last row: rows 1-24
        {80, 24, 23, 5, 1, 0, false},   // the first row below the view
        {80, 20, 10, 0, 0, 0, true},
        {70, 20, 24, 79, 6, 10, true},  // both ways
        {70, 20, 5, 3, 0, 0, true},
        {70, 20, 18, 3, 1, 0, true},    // the first row below the view
        {30, 10, 12, 40, 5, 11, true},
    };
    for (const Case& c : cases) {
        app::View v;
        app::Frame f = app::view_frame(pc_frame(c.cursor_row, c.cursor_col), c.columns, c.rows, "", v);
        std::string at = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " cursor " +
                         std::to_string(c.cursor_row) + "," + std::to_string(c.cursor_col);
        EXPECT_TRUE(v.partial);
        EXPECT_LE(f.width, c.columns);
        EXPECT_EQ(f.height, c.rows);
        EXPECT_EQ(f.cells.size(), size_t(f.width) * f.height);
        EXPECT_EQ(v.top, c.top) << at;
        EXPECT_EQ(v.left, c.left) << at;
        int first = c.notice ? 1 : 0;
        EXPECT_EQ(f.cells[size_t(first) * f.width].glyph, std::to_string(c.top) + "," + std::to_string(c.left)) << at;
        EXPECT_EQ(f.cells[size_t(f.height - 1) * f.width].glyph, "24," + std::to_string(c.left)) << at;
        EXPECT_TRUE(f.cursor_visible) << at;
        int cursor_row = c.cursor_row == 24 ? c.rows - 1 : first + c.cursor_row - c.top;
        EXPECT_EQ(f.cursor_row, cursor_row) << at;
        EXPECT_EQ(f.cursor_col, c.cursor_col - c.left) << at;
        std::string top_row = row_text(f, 0);
        EXPECT_EQ(top_row.substr(0, 6) == " Needs", c.notice) << at << ": " << top_row;
    }
}

// The notice is never cut: shorter forms for narrower terminals.
TEST(View, TheNoticeFitsTheTerminalsWidth) {
    app::Frame pc = pc_frame(0, 0);
    EXPECT_EQ(app::size_notice(pc, 70, 20), "Needs 80x25 (terminal is 70x20); the view follows the cursor");
    EXPECT_EQ(app::size_notice(pc, 40, 20), "Needs 80x25 (terminal is 40x20)");
    EXPECT_EQ(app::size_notice(pc, 20, 20), "Needs 80x25");
    EXPECT_EQ(app::size_notice(pc, 8, 20), "80x25");
}

TEST(View, TheViewMovesOnlyWhenTheCursorLeavesIt) {
    app::View v;
    app::view_frame(pc_frame(24, 0), 80, 24, "", v);
    EXPECT_EQ(v.top, 1);
    app::view_frame(pc_frame(10, 0), 80, 24, "", v);
    EXPECT_EQ(v.top, 1) << "still in view";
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

namespace {

// A terminal cell names the PC cell drawn there: none for the notice or past
// the PC's rows; the terminal's last row is the PC's last when it is pinned.
TEST(View, TerminalCellsNameThePCCellsDrawnThere) {
    struct Case {
        int columns, rows, cursor_row, row, column;
        bool shown;
        int pc_row, pc_column;
    } cases[] = {
        {80, 25, 0, 3, 4, true, 3, 4},       // whole
        {80, 30, 0, 26, 4, false, 0, 0},     // below the PC's screen
        {80, 24, 24, 0, 0, true, 1, 0},      // the view moved down one row
        {80, 24, 24, 23, 7, true, 24, 7},    // the pinned last row
        {70, 20, 0, 0, 5, false, 0, 0},      // the notice
        {70, 20, 0, 1, 5, true, 0, 5},
        {70, 20, 0, 19, 69, true, 24, 69},
    };
    for (const Case& c : cases) {
        app::View v;
        app::Frame pc = pc_frame(c.cursor_row, 0);
        app::view_frame(pc, c.columns, c.rows, "", v);
        int row = -1, column = -1;
        EXPECT_EQ(app::pc_cell_at(v, pc, c.row, c.column, row, column), c.shown) << c.columns << "x" << c.rows;
        if (!c.shown) continue;
        EXPECT_EQ(row, c.pc_row) << c.columns << "x" << c.rows << " row " << c.row;
        EXPECT_EQ(column, c.pc_column);
    }
}

}  // namespace
