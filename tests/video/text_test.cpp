/*
 * Tests the text side of INT 10h: teletype output, scrolling, writing cells and strings, display
 * pages and the cursor. Programs in a simulated PC make the calls, and the tests then read the
 * result through the screen readout, the BIOS data area or raw video memory. Registers hold a row
 * in the high byte and a column in the low byte, so 184Fh is row 24, column 79. Two small helpers,
 * type and cursor, wrap functions 0Eh and 03h for the tests.
 */
#include "pc/memory.h"
#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

void type(const char* s, uint8_t bh = 0) {
    // Without the cast to uint8_t, a character from 80h up would be sign-extended where char is
    // signed and overwrite the function number in AH.
    for (; *s; ++s) int10(uint16_t(0x0E00 | uint8_t(*s)), uint16_t(bh << 8));
}

// Returns the position in DX and the shape in CX.
pc::Regs cursor(uint8_t page = 0) { return int10(0x0300, uint16_t(page << 8)); }

TEST(Teletype, WritesAtTheCursorAndActsOnControlCharacters) {
    Pc pc;
    pc::Regs after{};
    run_program(pc, [&] {
        // X replaces a after the CR; the LF goes to row 1, still at column 1; Y is written there,
        // the BS steps back and Z replaces it. The cursor ends at row 1, column 2.
        type("abc\rX\nY\bZ");
        after = cursor();
    });
    EXPECT_EQ(row(pc, 0), "Xbc");
    EXPECT_EQ(row(pc, 1), " Z");  // LF keeps the column, BS steps back over Y
    EXPECT_EQ(after.dx, 0x0102);
    EXPECT_EQ(screen_cell(pc.machine(), 0, 0).attr, 0x07) << "the teletype keeps the cell's attribute";
}

TEST(Teletype, WrapsAtTheLastColumnAndScrollsAtTheBottom) {
    Pc pc;
    pc::Regs after{};
    run_program(pc, [&] {
        int10(0x0600, 0x1E00, 0x0000, 0x184F);  // whole screen yellow on blue
        for (int line = 0; line < 25; ++line) {
            char text[4] = {char('A' + line), 0};
            type(text);
            // The last line gets no line break, so the letters A to Y fill the 25 rows without a
            // scroll.
            type(line < 24 ? "\r\n" : "");
        }
        // Row 24, column 78: the 1 and the 2 take the last two cells of the screen.
        int10(0x0200, 0, 0, 0x184E);
        type("12");  // the second character wraps past column 79 and scrolls
        after = cursor();
    });
    // The scroll moved everything up one row: A is gone, X went from row 23 to 22, and the 12 from
    // row 24 to 23.
    EXPECT_EQ(row(pc, 0), "B");
    EXPECT_EQ(row(pc, 22), "X");
    EXPECT_EQ(screen_row_text(pc.machine(), 23).substr(78), "12");
    EXPECT_EQ(row(pc, 24), "");
    EXPECT_EQ(screen_cell(pc.machine(), 24, 0).attr, 0x1E) << "the new line takes the attribute at the cursor";
    EXPECT_EQ(after.dx, 0x1800);
}

TEST(Teletype, FortyColumnsWrapAtForty) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0001);
        // Forty dashes fill row 0 and the 41st character has to land on row 1.
        for (int i = 0; i < 41; ++i) type(i == 40 ? "!" : "-");
    });
    auto rows = screen_text(pc.machine());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], std::string(40, '-'));
    EXPECT_EQ(row(pc, 1), "!");
}

TEST(Teletype, BellSoundsTheSpeakerAndWritesNothing) {
    Pc pc;
    pc::Regs after{};
    run_program(pc, [&] {
        type("\a");
        after = cursor();
    });
    ASSERT_EQ(pc.machine().tones.size(), 1u);
    const Tone& t = pc.machine().tones[0];
    EXPECT_NEAR(t.hz, 896, 5);
    // An eighth of a second, give or take a hundredth.
    EXPECT_NEAR(double(t.end - t.start), double(CLOCKS_PER_SECOND) / 8, CLOCKS_PER_SECOND / 100);
    EXPECT_EQ(row(pc, 0), "");
    EXPECT_EQ(after.dx, 0);
}

TEST(Teletype, GoesToTheActivePageWhateverBhSays) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0501);
        // BH names page 3, but page 1 is active and must receive the text.
        type("on one", 3);
        int10(0x0500);
    });
    EXPECT_EQ(row(pc, 0), "");
    // A second program on the same machine shows page 1 again, where the text must have survived
    // the switch to page 0.
    run_program(pc, [&] { int10(0x0501); });
    EXPECT_EQ(row(pc, 0), "on one");
}

// A 6x4 grid of letters, then one scroll call on the window rows 1-3, columns 2-4.
struct ScrollCase {
    const char* name;
    uint16_t ax;                       // 06xx up or 07xx down, AL lines
    uint16_t window_top, window_bottom;  // CX and DX
    // The rows after the call. A dot is a cell the scroll blanked: it must read as a space with
    // the fill attribute 4Eh, while the other cells keep 07h.
    const char* expect[4];
};

// Inside the window the rows hold ijk, opq and uvw. One line up puts opq on row 1 and uvw on row 2
// and blanks row 3. A count of 0, or one above the window's three rows, blanks it all, and a
// window whose top is below its bottom changes nothing.
const ScrollCase SCROLL_CASES[] = {
    {"up1", 0x0601, 0x0102, 0x0304, {"abcdef", "ghopql", "mnuvwr", "st...x"}},
    {"up2", 0x0602, 0x0102, 0x0304, {"abcdef", "ghuvwl", "mn...r", "st...x"}},
    {"down1", 0x0701, 0x0102, 0x0304, {"abcdef", "gh...l", "mnijkr", "stopqx"}},
    {"clear0", 0x0600, 0x0102, 0x0304, {"abcdef", "gh...l", "mn...r", "st...x"}},
    {"morethanheight", 0x0709, 0x0102, 0x0304, {"abcdef", "gh...l", "mn...r", "st...x"}},
    {"backwards", 0x0601, 0x0304, 0x0102, {"abcdef", "ghijkl", "mnopqr", "stuvwx"}},
};

class Scroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroll, MovesTheWindowAndFillsWithTheAttribute) {
    const ScrollCase c = GetParam();
    Pc pc;
    run_program(pc, [&] {
        type("abcdef\r\nghijkl\r\nmnopqr\r\nstuvwx");
        int10(c.ax, 0x4E00, c.window_top, c.window_bottom);
    });
    for (int r = 0; r < 4; ++r) {
        std::string expect = c.expect[r];
        for (char& ch : expect) ch = ch == '.' ? ' ' : ch;
        EXPECT_EQ(screen_row_text(pc.machine(), r).substr(0, 6), expect) << "row " << r;
        for (int col = 0; col < 6; ++col) {
            bool blanked = c.expect[r][col] == '.';
            EXPECT_EQ(screen_cell(pc.machine(), r, col).attr, blanked ? 0x4E : 0x07) << r << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Video, Scroll, ::testing::ValuesIn(SCROLL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scroll, ClipsAWindowPastTheScreenEdges) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0200, 0, 0, 0x184F);
        // Writing in the last cell scrolls the screen, so the z ends up on row 23, just above the
        // window cleared next.
        type("z");
        // The window runs from row 24, column 0 to row 255, column 255 and must be cut to the
        // single row 24.
        int10(0x0600, 0x7000, 0x1800, 0xFFFF);
    });
    EXPECT_EQ(screen_cell(pc.machine(), 24, 79), (ScreenCell{' ', 0x70}));
    EXPECT_EQ(screen_cell(pc.machine(), 23, 79).attr, 0x07);
}

TEST(Cells, WriteRepeatsFromTheCursorWithoutMovingIt) {
    Pc pc;
    pc::Regs read{}, after{}, kept{};
    run_program(pc, [&] {
        int10(0x0200, 0, 0, 0x004E);
        // Covers columns 78 and 79 of row 0, then 0 and 1 of row 1. The cursor stays at 78, so the
        // read returns attribute 31h and '#' (23h).
        int10(0x0900 | '#', 0x0031, 4);  // two at the end of row 0, two on row 1
        read = int10(0x0800);
        after = cursor();
        int10(0x0200, 0, 0, 0x004F);
        // Replaces the second and third '#'. Function 0Ah leaves attributes alone, so FFh in BL
        // must not show up and the cell reads 312Bh.
        int10(0x0A00 | '+', 0x00FF, 2);  // character only
        kept = int10(0x0800);
    });
    EXPECT_EQ(read.ax, 0x3123);
    EXPECT_EQ(after.dx, 0x004E);
    EXPECT_EQ(screen_row_text(pc.machine(), 0).substr(78), "#+");
    EXPECT_EQ(screen_row_text(pc.machine(), 1).substr(0, 3), "+# ");
    EXPECT_EQ(kept.ax, 0x312B);
    EXPECT_EQ(screen_cell(pc.machine(), 1, 0).attr, 0x31);
}

TEST(Cells, ARepeatCountPastVideoMemoryStopsAtItsEnd) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0507);
        int10(0x0200, 0x0700, 0, 0x1800);
        // Page 7 starts at 7000h and row 24 at 7F00h, which leaves 256 bytes or 128 cells: the 80
        // visible ones and 48 behind them. The write has to stop there, far short of FFFFh.
        int10(0x0900 | '*', 0x0720, 0xFFFF);
    });
    EXPECT_EQ(pc.machine().mem.read16(0xB8000 + 0x7FFE), 0x202A);
    EXPECT_EQ(pc.machine().mem.read16(0xC0000), 0) << "nothing past B800:7FFF";
    EXPECT_EQ(row(pc, 24), std::string(80, '*'));
}

TEST(Pages, EachPageHasItsOwnCellsAndCursor) {
    Pc pc;
    pc::Regs cursor0{}, cursor2{}, mode{};
    run_program(pc, [&] {
        int10(0x0200, 0x0200, 0, 0x0305);
        int10(0x0900 | 'P', 0x0207, 1);  // on page 2 at its own cursor
        int10(0x0200, 0x0000, 0, 0x0101);
        int10(0x0502);
        cursor0 = cursor(0);
        cursor2 = cursor(2);
        mode = int10(0x0F00);
    });
    EXPECT_EQ(cursor0.dx, 0x0101);
    EXPECT_EQ(cursor2.dx, 0x0305);
    EXPECT_EQ(mode.bh(), 2);
    // Page 2 times 1000h bytes per page.
    EXPECT_EQ(bda16(pc, pc::BDA_VIDEO_PAGE_START), 0x2000);
    EXPECT_EQ(screen_cell(pc.machine(), 3, 5).ch, 'P');
    EXPECT_EQ(screen_cursor(pc.machine()).row, 3);
    EXPECT_EQ(screen_cursor(pc.machine()).col, 5);
    EXPECT_EQ(pc.machine().mem.read8(0xB8000 + 0x2000 + (3 * 80 + 5) * 2), 'P');
}

TEST(Pages, APageTheModeLacksIsIgnored) {
    Pc pc;
    pc::Regs read{};
    run_program(pc, [&] {
        int10(0x0001);  // eight pages of 2 KB
        // Pages run from 0 to 7, so 8 is the first one that does not exist.
        int10(0x0508);
        int10(0x0900 | 'n', 0x0807, 1);
        read = int10(0x0800, 0x0900);
    });
    EXPECT_EQ(bda8(pc, pc::BDA_VIDEO_PAGE), 0);
    // A read that went ahead would put an attribute and a character in AX; 0800h is the call's own
    // value.
    EXPECT_EQ(read.ax, 0x0800) << "AX is left as it was";
    EXPECT_EQ(row(pc, 0), "");
}

TEST(Pages, ACursorPastTheEightPagesIsIgnored) {
    Pc pc;
    pc::Regs read{};
    run_program(pc, [&] {
        int10(0x0200, 0x0800, 0, 0x0A0A);
        // CX and DX go in with marks, so that an answer written to them would be noticed.
        read = int10(0x0300, 0x0800, 0x1111, 0x2222);
    });
    EXPECT_EQ(read.cx, 0x1111);
    EXPECT_EQ(read.dx, 0x2222);
    for (int page = 0; page < 8; ++page) EXPECT_EQ(bda16(pc, uint16_t(pc::BDA_CURSOR_POS + 2 * page)), 0) << page;
    // The cursor shape lies right after the eight position words, where a position for page 8
    // would land.
    EXPECT_EQ(bda16(pc, pc::BDA_CURSOR_SHAPE), 0x0607);
}

TEST(WriteString, WritesCharacterAttributePairsAndMovesTheCursor) {
    Pc pc;
    pc::Regs after{};
    run_program(pc, [&] {
        static const char pairs[] = {'O', 0x1F, 'K', 0x2F, '\r', 0x00, '\n', 0x00, '!', 0x4F};
        pc::Regs r{};
        // AL bit 0 moves the cursor and bit 1 says that the string holds an attribute after each
        // character.
        r.ax = 0x1303;
        r.bx = 0x0000;
        // Counts characters, not bytes: five pairs take ten bytes.
        r.cx = 5;
        r.dx = 0x0A0A;
        uint16_t seg = 0x9000;
        // ES:BP points into the simulated memory, so the string has to be copied there from the
        // test's own array.
        for (size_t i = 0; i < sizeof pairs; ++i) pc::pokeb(seg, uint16_t(i), uint8_t(pairs[i]));
        r.es = seg;
        r.bp = 0;
        pc::int86(0x10, r);
        after = cursor();
    });
    EXPECT_EQ(screen_cell(pc.machine(), 10, 10), (ScreenCell{'O', 0x1F}));
    EXPECT_EQ(screen_cell(pc.machine(), 10, 11), (ScreenCell{'K', 0x2F}));
    // The CR and LF were carried out, not drawn: they lead from row 10 to row 11, column 0.
    EXPECT_EQ(screen_cell(pc.machine(), 11, 0), (ScreenCell{'!', 0x4F}));
    EXPECT_EQ(after.dx, 0x0B01);
}

TEST(WriteString, WithoutBit0TheCursorStays) {
    Pc pc;
    pc::Regs after{};
    run_program(pc, [&] {
        for (int i = 0; i < 3; ++i) pc::pokeb(0x9000, uint16_t(i), uint8_t("abc"[i]));
        pc::Regs r{};
        // With AL = 0 the string is characters alone and BL gives the attribute 17h for all of
        // them.
        r.ax = 0x1300, r.bx = 0x0017, r.cx = 3, r.dx = 0x0500, r.es = 0x9000, r.bp = 0;
        pc::int86(0x10, r);
        after = cursor();
    });
    EXPECT_EQ(row(pc, 5), "abc");
    EXPECT_EQ(screen_cell(pc.machine(), 5, 2).attr, 0x17);
    EXPECT_EQ(after.dx, 0);
}

struct CursorCase {
    uint16_t shape;
    uint16_t position;
    bool visible;
};

class CursorVisibility : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorVisibility, FollowsShapeAndPlace) {
    const CursorCase c = GetParam();
    Pc pc;
    pc::Regs back{};
    run_program(pc, [&] {
        int10(0x0100, 0, c.shape);
        int10(0x0200, 0, 0, c.position);
        back = cursor();
    });
    // Function 03h gives back the shape and position as they were set, even when the cursor cannot
    // be seen.
    EXPECT_EQ(back.cx, c.shape);
    EXPECT_EQ(back.dx, c.position);
    EXPECT_EQ(screen_cursor(pc.machine()).visible, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Video, CursorVisibility,
                         ::testing::Values(CursorCase{0x0607, 0x0C28, true}, CursorCase{0x0007, 0x184F, true},
                                           CursorCase{0x2607, 0x0C28, false},  // bit 5: off
                                           CursorCase{0x0706, 0x0C28, false},  // start after end
                                           CursorCase{0x0607, 0x5A5A, false},  // row 90, column 90
                                           CursorCase{0x0607, 0x1850, false}));

TEST(Monochrome, Mode7KeepsItsCellsAtB000) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0007);
        type("mono");
    });
    // Mode 7 starts its cells at B0000h, not B8000h, and the readout must follow it there.
    EXPECT_EQ(pc.machine().mem.read8(0xB0000), 'm');
    EXPECT_EQ(row(pc, 0), "mono");
    EXPECT_EQ(screen_cell(pc.machine(), 0, 0).attr, 0x07);
}

}  // namespace
