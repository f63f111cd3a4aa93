/*
 * Checks what turns video memory into something a test can read: the code page 437 tables, the
 * UTF-8 encoder, the ROM fonts and the screen readout. The character and font tests call plain
 * functions and need no machine. The readout tests run INT 10h calls in a simulated PC first and
 * then look at its machine.
 */
#include <set>

#include "sim/video/font.h"
#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

TEST(Cp437, MapsEveryRangeToWhatTheScreenShows) {
    struct Case {
        uint8_t c;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, " "},         {0x01, "\u263A"}, {0x0D, "\u266A"}, {0x1F, "\u25BC"}, {0x20, " "},
        {0x41, "A"},         {0x7E, "~"},      {0x7F, "\u2302"}, {0x81, "\u00FC"}, {0x9E, "\u20A7"},
        {0xB3, "\u2502"},    {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xF9, "\u2219"},
        {0xFE, "\u25A0"},    {0xFF, "\u00A0"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437_to_utf8(c.c), c.utf8) << int(c.c);
    std::set<char32_t> distinct;
    // Starts at 1 because 00h shows as a space, just like 20h. FFh still counts as distinct since
    // it maps to the no-break space.
    for (int c = 1; c < 256; ++c) distinct.insert(cp437_to_unicode(uint8_t(c)));
    EXPECT_EQ(distinct.size(), 255u) << "characters 01h-FFh all differ";
}

TEST(Cp437, EncodesUtf8OfEveryLength) {
    EXPECT_EQ(utf8_of(U'A'), "A");
    // E9h is 11 101001 in binary: the top bits go into C3h, the low six into A9h.
    EXPECT_EQ(utf8_of(U'\u00E9'), "\xC3\xA9");
    EXPECT_EQ(utf8_of(U'\u2554'), "\xE2\x95\x94");
    EXPECT_EQ(utf8_of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(Font, GlyphsDifferExceptTheBlanks) {
    for (int height : {8, 14, 16}) {
        const uint8_t* font = rom_font(height);
        std::set<std::vector<uint8_t>> seen;
        for (int c = 0; c < 256; ++c) {
            // A glyph is one byte per pixel row, so in the 16-row font 'A' (65) starts at byte
            // 1040.
            std::vector<uint8_t> glyph(font + c * height, font + (c + 1) * height);
            bool blank = c == 0x00 || c == 0x20 || c == 0xFF;
            bool is_new = seen.insert(glyph).second;
            // 00h is the first blank met and counts as new; 20h and FFh must then repeat it.
            EXPECT_EQ(is_new, !blank || c == 0x00) << "height " << height << " character " << c;
        }
    }
}

TEST(Font, BoxDrawingLinesMeetTheirNeighbours) {
    // Characters whose line runs down through the cell have the same pixels
    // in the top and bottom rows; those running across have the left column
    // equal to the right one, so that they join up on the screen.
    const uint8_t* f = rom_font(16);
    for (uint8_t c : {0xB3, 0xBA, 0xC5, 0xCE, 0xD7, 0xD8}) EXPECT_EQ(f[c * 16], f[c * 16 + 15]) << int(c);
    for (uint8_t c : {0xC4, 0xCD, 0xC5, 0xCE}) {
        // Bit 7 is the leftmost pixel and bit 0 the rightmost.
        for (int r = 0; r < 16; ++r) EXPECT_EQ(f[c * 16 + r] >> 7, f[c * 16 + r] & 1) << int(c) << " row " << r;
    }
    EXPECT_EQ(f[0xDB * 16 + 7], 0xFF);
}

TEST(Readout, TextFollowsTheVisiblePageAndItsColumns) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0000);
        int10(0x0200, 0x0100, 0, 0x0000);
        // BH = 1 writes to page 1 while page 0 is still on view; the next call brings it to the
        // screen.
        int10(0x0900 | 0x01, 0x0107, 1);  // a smiley on page 1
        int10(0x0501);
    });
    auto rows = screen_text(pc.machine());
    ASSERT_EQ(rows.size(), 25u);
    // One character and 39 spaces fill 40 columns, though the string is 42 bytes long.
    EXPECT_EQ(rows[0], "\u263A" + std::string(39, ' '));
    EXPECT_TRUE(screen_contains(pc.machine(), "\u263A"));
    EXPECT_FALSE(screen_contains(pc.machine(), "x"));
    EXPECT_EQ(screen_cells(pc.machine()).size(), 40u * 25u);
}

TEST(Readout, GraphicsModesHaveNoCellsAndNoCursor) {
    Pc pc;
    run_program(pc, [&] { int10(0x0012); });
    EXPECT_TRUE(screen_cells(pc.machine()).empty());
    EXPECT_FALSE(screen_cursor(pc.machine()).visible);
    // 480 lines at 16 per character give 30 rows, which read as spaces.
    EXPECT_EQ(screen_text(pc.machine()).size(), 30u);
    EXPECT_EQ(screen_row_text(pc.machine(), 0), std::string(80, ' '));
}

TEST(Readout, BlinkOrBrightBackgroundsFollowFunction1003) {
    Pc pc;
    bool at_boot = video_blink_enabled(pc.machine());
    run_program(pc, [&] { int10(0x1003, 0x0000); });
    EXPECT_TRUE(at_boot);
    EXPECT_FALSE(video_blink_enabled(pc.machine()));
}

}  // namespace
