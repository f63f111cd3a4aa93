/*
 * Checks how a picture of the PC's screen turns into terminal output. Attribute bytes become style
 * strings, compose_frame turns characters or pixels into a grid of styled glyphs, and frame_update
 * turns two such grids into the escape sequences that lead from one to the other. The screens are
 * filled by hand, so no simulated PC runs here.
 */
#include <gtest/gtest.h>

#include "app/lib/qmpc_render.h"

namespace {

app::Screen text_screen(int columns) {
    app::Screen s;
    s.columns = columns;
    s.rows = 25;
    s.chars.assign(size_t(columns) * 25, ' ');
    s.attrs.assign(size_t(columns) * 25, 0x07);
    return s;
}

TEST(Render, AttributesBecomeTheSixteenColoursAndBlink) {
    struct Case {
        uint8_t attr;
        bool mono, blink;
        const char* style;
    } cases[] = {
        {0x07, false, true, "0;37;40"},   // light grey on black
        {0x1F, false, true, "0;97;44"},   // white on blue
        {0x4E, false, true, "0;93;41"},   // yellow on red
        {0x06, false, true, "0;33;40"},   // brown
        {0x9A, false, true, "0;92;44;5"}, // blinking light green on blue
        {0x9A, false, false, "0;92;104"}, // without blink: bright background
        {0x70, true, true, "0;30;47"},    // monochrome reverse
        {0x01, true, true, "0;37;40;4"},  // monochrome underline
        {0x0F, true, true, "0;37;40;1"},  // monochrome intense
    };
    // The adapter and ANSI order their colour bits differently: 0x1F has background 1, blue, which
    // ANSI writes as 44. Bit 7 has two readings, so 0x9A gives 44;5 when it blinks and 104 when it
    // brightens the background.
    for (const auto& c : cases)
        EXPECT_EQ(app::attribute_style(c.attr, c.mono, c.blink), c.style) << int(c.attr);
}

TEST(Render, CodePage437BecomesUnicode) {
    app::Screen s = text_screen(80);
    s.chars[0] = 0xC9;  // double top-left corner
    s.chars[1] = 0xB0;  // light shade
    app::Frame f = app::compose_frame(s, 100, 40);
    EXPECT_EQ(f.cells[0].glyph, "\u2554");
    EXPECT_EQ(f.cells[1].glyph, "\u2591");
}

TEST(Render, FortyColumnsTakeTwoCellsEach) {
    app::Screen s = text_screen(40);
    s.chars[1] = 'X';
    // Columns double on the way out: character 1 lands in cell 2 with a blank in cell 3, and
    // cursor column 3 becomes 6.
    s.cursor_col = 3;
    app::Frame f = app::compose_frame(s, 80, 25);
    EXPECT_EQ(f.width, 80);
    EXPECT_EQ(f.cells[2].glyph, "X");
    EXPECT_EQ(f.cells[3].glyph, " ");
    EXPECT_EQ(f.cursor_col, 6);
}

TEST(Render, GraphicsAreHalfBlocksOfTwoPixels) {
    app::Screen s;
    s.graphics = true;
    s.width = 2;
    s.height = 2;
    // Stored row by row, so cell 0 pairs pixel 0 (red, the upper half, as foreground) with pixel 2
    // (blue, the lower half, as background).
    s.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    app::Frame f = app::compose_frame(s, 2, 1);
    ASSERT_EQ(f.cells.size(), 2u);
    EXPECT_EQ(f.cells[0].glyph, "\u2580");
    EXPECT_EQ(f.cells[0].style, "0;38;2;255;0;0;48;2;0;0;255");
    EXPECT_EQ(f.cells[1].style, "0;38;2;0;255;0;48;2;255;255;255");
}

TEST(Render, UpdatesOnlyWhatChangedAndPlacesTheCursor) {
    app::Screen s = text_screen(80);
    app::Frame before = app::compose_frame(s, 80, 25);
    s.chars[80 * 2 + 5] = 'Q';
    s.cursor_row = 2;
    s.cursor_col = 6;
    app::Frame after = app::compose_frame(s, 80, 25);
    std::string out = app::frame_update(after, &before);
    // Terminal positions count from 1: row 2, column 5 is addressed as 3;6.
    EXPECT_NE(out.find("\x1b[3;6H\x1b[0;37;40mQ"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(out.find("\x1b[3;7H\x1b[?25h"), std::string::npos);
    EXPECT_NE(app::frame_update(after, nullptr).find("\x1b[2J"), std::string::npos);
}

}  // namespace
