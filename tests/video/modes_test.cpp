/*
 * Sets INT 10h video modes inside a simulated PC and compares the result as seen from the BIOS
 * data area, from function 0Fh and from the screen readout. One suite takes its expected values
 * from a table, another follows a character or a pixel across a second mode set, and two plain
 * tests cover the boot state and unsupported mode numbers. The calls run in the lambda given to
 * run_program; answers are captured by reference and compared after it returns.
 */
#include "pc/memory.h"
#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

struct ModeCase {
    uint8_t mode;
    uint16_t columns;
    // Kept as the BIOS data area holds it: 29 for mode 12h means 30 rows, so the readout check
    // adds one.
    uint8_t rows_minus_1;
    uint8_t char_height;
    // Bytes, not cells, and rounded up: 80 x 25 cells of two bytes take 4000, and the table
    // expects 1000h (4096).
    uint16_t page_size;
    uint16_t cursor_shape;
    bool graphics;
};

const ModeCase MODE_CASES[] = {
    {0x00, 40, 24, 16, 0x0800, 0x0607, false}, {0x01, 40, 24, 16, 0x0800, 0x0607, false},
    {0x02, 80, 24, 16, 0x1000, 0x0607, false}, {0x03, 80, 24, 16, 0x1000, 0x0607, false},
    {0x04, 40, 24, 8, 0x4000, 0x0607, true},   {0x05, 40, 24, 8, 0x4000, 0x0607, true},
    {0x06, 80, 24, 8, 0x4000, 0x0607, true},   {0x07, 80, 24, 16, 0x1000, 0x0B0C, false},
    {0x0D, 40, 24, 8, 0x2000, 0x0607, true},   {0x0E, 80, 24, 8, 0x4000, 0x0607, true},
    {0x10, 80, 24, 14, 0x8000, 0x0607, true},  {0x12, 80, 29, 16, 0xA000, 0x0607, true},
    {0x13, 40, 24, 8, 0xFA00, 0x0607, true},
};

class EveryMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EveryMode, SetsTheBiosDataAreaAndAnswersFunction0F) {
    const ModeCase c = GetParam();
    Pc pc;
    pc::Regs mode{};
    run_program(pc, [&] {
        int10(0x0200, 0x0000, 0, 0x0510);  // cursors that the mode set must reset
        int10(0x0200, 0x0300, 0, 0x0102);
        // With page 1 active first, the zero page number and page start checked below prove a
        // reset.
        int10(0x0500 | 0x01);
        int10(c.mode);
        mode = int10(0x0F00);
    });
    EXPECT_EQ(bda8(pc, pc::BDA_VIDEO_MODE), c.mode);
    EXPECT_EQ(bda16(pc, pc::BDA_VIDEO_COLUMNS), c.columns);
    EXPECT_EQ(bda16(pc, pc::BDA_VIDEO_PAGE_SIZE), c.page_size);
    EXPECT_EQ(bda16(pc, pc::BDA_VIDEO_PAGE_START), 0);
    // The eight words are checked even in modes with fewer pages; pages 0 and 3 were moved above.
    for (int page = 0; page < 8; ++page) EXPECT_EQ(bda16(pc, uint16_t(pc::BDA_CURSOR_POS + 2 * page)), 0) << page;
    EXPECT_EQ(bda16(pc, pc::BDA_CURSOR_SHAPE), c.cursor_shape);
    EXPECT_EQ(bda8(pc, pc::BDA_VIDEO_PAGE), 0);
    EXPECT_EQ(bda8(pc, pc::BDA_VIDEO_ROWS), c.rows_minus_1);
    EXPECT_EQ(bda16(pc, pc::BDA_CHAR_HEIGHT), c.char_height);
    EXPECT_EQ(bda16(pc, pc::BDA_CRTC_PORT), c.mode == 7 ? 0x3B4 : 0x3D4);
    EXPECT_EQ(mode.al(), c.mode);
    EXPECT_EQ(mode.ah(), c.columns);
    EXPECT_EQ(mode.bh(), 0);
    EXPECT_EQ(screen_mode(pc.machine()), c.mode);
    EXPECT_EQ(screen_columns(pc.machine()), c.columns);
    EXPECT_EQ(screen_rows(pc.machine()), c.rows_minus_1 + 1);
    EXPECT_EQ(screen_is_graphics(pc.machine()), c.graphics);
    // Equipment bits 4-5 say monochrome (11b) or colour (10b).
    EXPECT_EQ(bda16(pc, 0x10) & 0x30, c.mode == 7 ? 0x30 : 0x20);
}

// The test name carries the mode in decimal, so mode 13h runs as "mode19" and mode 0Dh as
// "mode13".
INSTANTIATE_TEST_SUITE_P(Video, EveryMode, ::testing::ValuesIn(MODE_CASES),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

// Something drawn before the second mode set: gone after a plain set, there
// after a set with AL bit 7, and function 0Fh reports that bit.
class ModeSetMemory : public ::testing::TestWithParam<uint8_t> {};

TEST_P(ModeSetMemory, ClearsUnlessBit7) {
    const uint8_t mode = GetParam();
    for (bool keep : {false, true}) {
        Pc pc;
        // AL cannot yield -1, so a read that did not happen cannot pass for a character or a
        // colour.
        int before = -1, after = -1;
        uint8_t reported = 0;
        run_program(pc, [&] {
            int10(mode);
            if (find_video_mode(mode)->kind == VideoKind::Text) {
                // Function 09h leaves the cursor at the top left and the mode set returns it
                // there, so both reads look at the same cell.
                int10(0x0900 | 'Q', 0x001E, 1);
                before = int10(0x0800).al();
                int10(uint16_t(mode | (keep ? 0x80 : 0)));
                after = int10(0x0800).al();
            } else {
                // Colour 1 at column 7, row 9 exists in the two-colour mode 06h as well.
                int10(0x0C01, 0, 7, 9);
                before = int10(0x0D00, 0, 7, 9).al();
                int10(uint16_t(mode | (keep ? 0x80 : 0)));
                after = int10(0x0D00, 0, 7, 9).al();
            }
            reported = int10(0x0F00).al();
        });
        bool text = find_video_mode(mode)->kind == VideoKind::Text;
        EXPECT_EQ(before, text ? 'Q' : 1);
        EXPECT_EQ(after, keep ? before : (text ? ' ' : 0)) << "keep " << keep;
        EXPECT_EQ(reported, keep ? (mode | 0x80) : mode);
        EXPECT_EQ(bda8(pc, pc::BDA_VIDEO_MODE), mode) << "0449h holds the mode without bit 7";
    }
}

INSTANTIATE_TEST_SUITE_P(Video, ModeSetMemory, ::testing::Values(0x01, 0x03, 0x04, 0x06, 0x07, 0x0D, 0x12, 0x13));

TEST(VideoModes, BootsInColourText80x25WithABlankScreen) {
    Pc pc;
    EXPECT_EQ(screen_mode(pc.machine()), 3);
    auto cells = screen_cells(pc.machine());
    ASSERT_EQ(cells.size(), 80u * 25u);
    for (const ScreenCell& c : cells) ASSERT_EQ(c, (ScreenCell{' ', 0x07}));
    EXPECT_TRUE(screen_cursor(pc.machine()).visible);
}

TEST(VideoModes, UnknownModeChangesNothing) {
    Pc pc;
    uint8_t ch = 0;
    run_program(pc, [&] {
        int10(0x0E00 | 'x');
        for (uint8_t mode : {0x08, 0x0B, 0x14, 0x6A, 0x7F, 0xFF}) int10(mode);
        // The teletype moved the cursor to column 1; the read needs it back on the x, which a mode
        // set would have cleared.
        int10(0x0200, 0, 0, 0x0000);
        ch = int10(0x0800).al();
    });
    EXPECT_EQ(screen_mode(pc.machine()), 3);
    EXPECT_EQ(ch, 'x');
}

}  // namespace
