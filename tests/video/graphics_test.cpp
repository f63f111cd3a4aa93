#include <vector>

#include "pc/memory.h"
#include "pc/vga.h"
#include "sim/video/font.h"
#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

uint8_t read_pixel(uint16_t x, uint16_t y, uint8_t page = 0) { return int10(0x0D00, uint16_t(page << 8), x, y).al(); }
void write_pixel(uint16_t x, uint16_t y, uint8_t colour, uint8_t page = 0) {
    int10(uint16_t(0x0C00 | colour), uint16_t(page << 8), x, y);
}

TEST(Pixels, Mode12hWritesXorsAndReadsBack) {
    Pc pc;
    uint8_t plain = 0, xored = 0, twice = 0, corner = 0;
    run_program(pc, [&] {
        int10(0x0012);
        write_pixel(639, 479, 0x0C);
        corner = read_pixel(639, 479);
        write_pixel(100, 200, 0x05);
        plain = read_pixel(100, 200);
        write_pixel(100, 200, 0x83);  // XOR 3
        xored = read_pixel(100, 200);
        write_pixel(100, 200, 0x83);
        twice = read_pixel(100, 200);
    });
    EXPECT_EQ(corner, 0x0C);
    EXPECT_EQ(plain, 0x05);
    EXPECT_EQ(xored, 0x06);
    EXPECT_EQ(twice, 0x05);
    // 0Ch sets bit 7-x of byte y*80 + x/8 in the planes of the colour's bits.
    uint16_t off = 200 * 80 + 100 / 8;
    uint8_t bit = 0x80 >> (100 % 8);
    for (int p = 0; p < 4; ++p) EXPECT_EQ((video_plane_byte(pc.machine(), p, off) & bit) != 0, ((5 >> p) & 1) != 0);
    ScreenPixels px = screen_pixels(pc.machine());
    ASSERT_EQ(px.width, 640);
    ASSERT_EQ(px.height, 480);
    EXPECT_EQ(px.at(100, 200), 5);
    EXPECT_EQ(px.at(639, 479), 0x0C);
    EXPECT_EQ(px.at(101, 200), 0);
}

TEST(Pixels, Mode13hTakesAWholeByteAndNoXor) {
    Pc pc;
    uint8_t got = 0;
    run_program(pc, [&] {
        int10(0x0013);
        write_pixel(319, 199, 0xC8);
        got = read_pixel(319, 199);
    });
    EXPECT_EQ(got, 0xC8);
    EXPECT_EQ(pc.machine().mem.read8(0xA0000 + 199 * 320 + 319), 0xC8);
    EXPECT_EQ(screen_pixels(pc.machine()).at(319, 199), 0xC8);
}

TEST(Pixels, CgaModesInterleaveRowsAndXor) {
    Pc pc;
    uint8_t four = 0, xored = 0, mono = 0;
    run_program(pc, [&] {
        int10(0x0004);
        write_pixel(5, 1, 0x02);  // odd row: second bank
        four = read_pixel(5, 1);
        write_pixel(5, 1, 0x83);
        xored = read_pixel(5, 1);
    });
    EXPECT_EQ(four, 2);
    EXPECT_EQ(xored, 1);
    EXPECT_EQ(pc.machine().mem.read8(0xB8000 + 0x2000 + 1), 0x01 << 4) << "pixel 5 is bits 5-4 of byte 1";
    run_program(pc, [&] {
        int10(0x0006);
        write_pixel(639, 198, 1);
        mono = read_pixel(639, 198);
    });
    EXPECT_EQ(mono, 1);
    EXPECT_EQ(pc.machine().mem.read8(0xB8000 + 99 * 80 + 79), 0x01);
}

TEST(Pixels, PointsOffTheScreenOrOnAMissingPageAreIgnored) {
    Pc pc;
    std::vector<uint8_t> reads;
    run_program(pc, [&] {
        int10(0x0012);
        for (auto [x, y] : {std::pair{640, 0}, {0, 480}, {0xFFFF, 0xFFFF}}) {
            write_pixel(uint16_t(x), uint16_t(y), 0x0F);
            reads.push_back(int10(0x0D77, 0, uint16_t(x), uint16_t(y)).al());
        }
        write_pixel(0, 0, 0x0F, 1);  // mode 12h has one page
        reads.push_back(int10(0x0D77, 0x0100, 0, 0).al());
        reads.push_back(read_pixel(0, 0));
    });
    EXPECT_EQ(reads, (std::vector<uint8_t>{0x77, 0x77, 0x77, 0x77, 0x00}));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(video_plane_byte(pc.machine(), p, 0), 0);
}

TEST(Pixels, EgaPagesKeepTheirOwnPixels) {
    Pc pc;
    uint8_t on0 = 0, on1 = 0;
    run_program(pc, [&] {
        int10(0x0010);  // two pages of 32 KB
        write_pixel(3, 3, 0x09, 1);
        on0 = read_pixel(3, 3, 0);
        on1 = read_pixel(3, 3, 1);
        int10(0x0501);
    });
    EXPECT_EQ(on0, 0);
    EXPECT_EQ(on1, 9);
    EXPECT_EQ(screen_pixels(pc.machine()).at(3, 3), 9) << "the readout shows the page 05h selected";
}

// 09h draws the glyph in the colour, 08h finds the character again from the
// pixels and reports attribute 0; an XOR write of the same glyph erases it.
class GraphicsCharacters : public ::testing::TestWithParam<uint8_t> {};

TEST_P(GraphicsCharacters, WriteReadAndXor) {
    const uint8_t mode = GetParam();
    Pc pc;
    pc::Regs read{}, erased{};
    std::string text;
    run_program(pc, [&] {
        int10(mode);
        int10(0x0200, 0, 0, 0x0203);
        int10(0x0900 | 'A', 0x0001, 1);
        read = int10(0x0800);
        text = screen_row_text(pc.machine(), 2);
        int10(0x0900 | 'A', 0x0081, 1);
        erased = int10(0x0800);
    });
    EXPECT_EQ(read.ax, 0x0041);
    EXPECT_EQ(text.substr(0, 5), "   A ");
    if (mode == 0x13) {
        EXPECT_EQ(erased.ax, 0x0041) << "256 colours: bit 7 is part of the colour, no XOR";
    } else {
        EXPECT_EQ(erased.ax, 0x0000) << "a blank cell matches character 0";
    }
}

INSTANTIATE_TEST_SUITE_P(Video, GraphicsCharacters, ::testing::Values(0x04, 0x06, 0x0D, 0x0E, 0x10, 0x12, 0x13));

TEST(GraphicsCharacters, EveryDrawableCharacterReadsBackInMode12h) {
    Pc pc;
    std::vector<int> wrong;
    run_program(pc, [&] {
        int10(0x0012);
        for (int ch = 1; ch < 256; ++ch) {
            if (ch == ' ' || ch == 0xFF) continue;  // blank glyphs match character 0
            int10(0x0900 | ch, 0x000F, 1);
            if (int10(0x0800).al() != ch) wrong.push_back(ch);
        }
    });
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " characters, the first " << (wrong.empty() ? 0 : wrong[0]);
}

TEST(GraphicsCharacters, TeletypeDrawsInTheColourOfBlAndScrolls) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0012);
        int10(0x0200, 0, 0, 0x1D00);  // last of 30 rows
        for (const char* s = "top\r\nend"; *s; ++s) int10(uint16_t(0x0E00 | uint8_t(*s)), 0x000E);
    });
    EXPECT_EQ(row(pc, 28), "top");
    EXPECT_EQ(row(pc, 29), "end");
    ScreenPixels px = screen_pixels(pc.machine());
    int colours = 0;
    for (int y = 29 * 16; y < 30 * 16; ++y) {
        for (int x = 0; x < 24; ++x) colours |= 1 << px.at(x, y);
    }
    EXPECT_EQ(colours, (1 << 0) | (1 << 0x0E));
}

TEST(GraphicsScroll, MovesPixelRowsOfCharacterCellsAndFillsWithTheColour) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0012);
        int10(0x0200, 0, 0, 0x0501);
        int10(0x0900 | 'x', 0x000A, 1);
        int10(0x0601, 0x0300, 0x0400, 0x0604);  // rows 4-6, columns 0-4, up one, colour 3
    });
    EXPECT_EQ(row(pc, 4).substr(0, 2), " x");
    ScreenPixels px = screen_pixels(pc.machine());
    EXPECT_EQ(px.at(0, 6 * 16), 3);
    EXPECT_EQ(px.at(39, 7 * 16 - 1), 3);
    EXPECT_EQ(px.at(40, 6 * 16), 0) << "column 5 is outside the window";
}

TEST(GraphicsCharacters, ReadoutMarksCellsThatMatchNoCharacter) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0013);
        write_pixel(0, 0, 4);
        write_pixel(7, 7, 4);
    });
    EXPECT_EQ(screen_row_text(pc.machine(), 0).substr(0, 4), "\xEF\xBF\xBD ");
}

struct FontCase {
    uint8_t mode;
    uint16_t height;
    uint8_t rows_minus_1;
};

class FontInformation : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontInformation, ReportsHeightRowsAndTheFonts) {
    const FontCase c = GetParam();
    Pc pc;
    pc::Regs fonts[8]{};
    run_program(pc, [&] {
        int10(c.mode);
        for (int bh = 0; bh < 8; ++bh) {
            pc::Regs r{};
            r.ax = 0x1130;
            r.bx = uint16_t(bh << 8);
            pc::int86(0x10, r);
            fonts[bh] = r;
        }
    });
    for (const pc::Regs& r : fonts) {
        EXPECT_EQ(r.cx, c.height);
        EXPECT_EQ(r.dl(), c.rows_minus_1);
    }
    Memory& mem = pc.machine().mem;
    auto same_as_rom = [&](const pc::Regs& r, int height, int first) {
        for (int i = 0; i < 128 * height; ++i) {
            if (mem.read8(pc::linear({uint16_t(r.bp + i), r.es})) != rom_font(height)[first * height + i]) return false;
        }
        return true;
    };
    EXPECT_TRUE(same_as_rom(fonts[2], 14, 0));
    EXPECT_TRUE(same_as_rom(fonts[3], 8, 0));
    EXPECT_TRUE(same_as_rom(fonts[4], 8, 128));
    EXPECT_TRUE(same_as_rom(fonts[6], 16, 0));
    EXPECT_TRUE(same_as_rom(fonts[0], 8, 128)) << "INT 1Fh: the upper half of the 8x8 font";
    if (c.mode >= 0x0D) {
        EXPECT_TRUE(same_as_rom(fonts[1], c.height, 0)) << "INT 43h: the mode's font";
    }
}

INSTANTIATE_TEST_SUITE_P(Video, FontInformation,
                         ::testing::Values(FontCase{0x03, 16, 24}, FontCase{0x0D, 8, 24}, FontCase{0x10, 14, 24},
                                           FontCase{0x12, 16, 29}, FontCase{0x13, 8, 24}));

TEST(AdapterInformation, AnswersAsAVgaWithColourDisplay) {
    Pc pc;
    pc::Regs dcc{}, ega{}, ega_mono{};
    run_program(pc, [&] {
        dcc = int10(0x1A00);
        ega = int10(0x1200, 0x0010);
        int10(0x0007);
        ega_mono = int10(0x1200, 0x0010);
    });
    EXPECT_EQ(dcc.al(), 0x1A);
    EXPECT_EQ(dcc.bl(), 0x08);
    EXPECT_EQ(dcc.bh(), 0x00);
    EXPECT_EQ(ega.bh(), 0x00);
    EXPECT_EQ(ega.bl(), 0x03);
    EXPECT_NE(ega.bl(), 0x10);
    EXPECT_EQ(ega_mono.bh(), 0x01);
}

// ---- planar memory through the ports, as a program saves and restores it.

constexpr uint16_t BAND = 80 * 16;  // bytes of one plane for 16 pixel rows

TEST(PlanarMemory, SaveAndRestorePlanesThroughReadMapAndMapMask) {
    Pc pc;
    ScreenPixels original, cleared;
    run_program(pc, [&] {
        int10(0x0012);
        for (uint16_t y = 0; y < 16; ++y) {
            for (uint16_t x = 0; x < 640; x += 3) write_pixel(x, uint16_t(100 + y), uint8_t((x / 3 + y) & 15));
        }
        original = screen_pixels(pc.machine());
        std::vector<uint8_t> saved(4 * BAND);
        for (uint8_t p = 0; p < 4; ++p) {
            pc::vga_read_plane(p);
            pc::far_read(pc::FarPtr{100 * 80, pc::VGA_SEG}, &saved[p * BAND], BAND);
        }
        int10(0x0600, 0x0000, 0x0600, 0x074F);  // clears rows 96..127
        cleared = screen_pixels(pc.machine());
        for (uint8_t p = 0; p < 4; ++p) {
            pc::vga_write_planes(uint8_t(1 << p));
            pc::far_write(pc::FarPtr{100 * 80, pc::VGA_SEG}, &saved[p * BAND], BAND);
        }
        pc::vga_default_state();
    });
    EXPECT_NE(cleared.colour, original.colour);
    EXPECT_EQ(screen_pixels(pc.machine()).colour, original.colour);
}

TEST(PlanarMemory, MapMaskChoosesThePlanesAWriteChanges) {
    Pc pc;
    uint8_t read_back[4]{};
    run_program(pc, [&] {
        int10(0x0012);
        write_pixel(8, 0, 0x0F);  // byte 1 of row 0 is 80h in every plane
        pc::vga_write_planes(0x06);
        pc::pokeb(pc::VGA_SEG, 1, 0x41);
        for (uint8_t p = 0; p < 4; ++p) {
            pc::vga_read_plane(p);
            read_back[p] = pc::peekb(pc::VGA_SEG, 1);
        }
        pc::vga_default_state();
    });
    EXPECT_EQ(read_back[0], 0x80);
    EXPECT_EQ(read_back[1], 0x41);
    EXPECT_EQ(read_back[2], 0x41);
    EXPECT_EQ(read_back[3], 0x80);
    EXPECT_EQ(screen_pixels(pc.machine()).at(8, 0), 0x09);
    EXPECT_EQ(screen_pixels(pc.machine()).at(9, 0), 0x06);
}

TEST(PlanarMemory, SetResetWithBitMaskDrawsOnePixelOverLatchedData) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0012);
        write_pixel(16, 5, 0x03);
        write_pixel(17, 5, 0x0C);
        // The classic pixel plot: colour through set/reset, one bit through the
        // bit mask, a read to load the latches first.
        pc::vga_gc(pc::VGA_GC_ENABLE_SET_RESET, 0x0F);
        pc::vga_gc(pc::VGA_GC_SET_RESET, 0x0A);
        pc::vga_gc(pc::VGA_GC_BIT_MASK, 0x80 >> 2);
        uint16_t off = 5 * 80 + 2;
        pc::pokeb(pc::VGA_SEG, off, pc::peekb(pc::VGA_SEG, off));
        pc::vga_default_state();
    });
    ScreenPixels px = screen_pixels(pc.machine());
    EXPECT_EQ(px.at(16, 5), 0x03);
    EXPECT_EQ(px.at(17, 5), 0x0C);
    EXPECT_EQ(px.at(18, 5), 0x0A);
}

TEST(PlanarMemory, WriteMode1CopiesAllPlanesThroughTheLatches) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0012);
        for (uint16_t x = 0; x < 8; ++x) write_pixel(x, 0, uint8_t(x + 8));
        pc::vga_gc(pc::VGA_GC_MODE, 0x01);
        pc::far_copy(pc::FarPtr{10 * 80, pc::VGA_SEG}, pc::FarPtr{0, pc::VGA_SEG}, 1);
        pc::vga_default_state();
    });
    ScreenPixels px = screen_pixels(pc.machine());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px.at(x, 10), x + 8) << x;
}

TEST(PlanarMemory, ReadMode1ComparesColours) {
    Pc pc;
    uint8_t match = 0;
    run_program(pc, [&] {
        int10(0x0012);
        write_pixel(1, 0, 0x07);
        write_pixel(6, 0, 0x07);
        write_pixel(7, 0, 0x0F);
        pc::vga_gc(2, 0x07);                // colour compare
        pc::vga_gc(pc::VGA_GC_MODE, 0x08);  // read mode 1
        match = pc::peekb(pc::VGA_SEG, 0);
        pc::vga_default_state();
    });
    EXPECT_EQ(match, 0x42);
}

TEST(PlanarMemory, OutsidePlanarModesA000IsPlainMemory) {
    Pc pc;
    uint8_t got = 0;
    run_program(pc, [&] {
        int10(0x0013);
        pc::vga_read_plane(2);
        pc::pokeb(pc::VGA_SEG, 5, 0x33);
        got = pc::peekb(pc::VGA_SEG, 5);
    });
    EXPECT_EQ(got, 0x33);
    EXPECT_EQ(pc.machine().mem.read8(0xA0005), 0x33);
}

TEST(Retrace, StatusPortShowsVerticalRetraceAsTimePasses) {
    Pc pc;
    bool saw_on = false, saw_off = false;
    run_program(pc, [&] {
        for (int i = 0; i < 40000 && !(saw_on && saw_off); ++i) {
            bool on = pc::inb(pc::PORT_VGA_STATUS) & 0x08;
            (on ? saw_on : saw_off) = true;
        }
    });
    EXPECT_TRUE(saw_on);
    EXPECT_TRUE(saw_off);
}

}  // namespace

namespace {

TEST(Palette, RegistersAndColourTableReadBackThroughBiosAndPorts) {
    Pc pc;
    pc::Regs reg{}, overscan{}, dac{}, through_ports{};
    uint8_t port_rgb[3]{};
    run_program(pc, [&] {
        int10(0x0012);
        int10(0x1000, 0x2A05);  // palette register 5 = 2Ah
        int10(0x1001, 0x0900);  // overscan 9
        reg = int10(0x1007, 0x0005);
        overscan = int10(0x1008);
        int10(0x1010, 0x0021, 0x0203, 0x0100);  // colour 21h = 1, 2, 3
        dac = int10(0x1015, 0x0021);
        pc::outb(0x3C8, 0x40);
        for (uint8_t v : {0x3F, 0x20, 0x10}) pc::outb(0x3C9, v);
        pc::outb(0x3C7, 0x40);
        for (uint8_t& v : port_rgb) v = pc::inb(0x3C9);
        through_ports = int10(0x1015, 0x0040);
    });
    EXPECT_EQ(reg.bh(), 0x2A);
    EXPECT_EQ(overscan.bh(), 0x09);
    EXPECT_EQ(dac.dh(), 1);
    EXPECT_EQ(dac.ch(), 2);
    EXPECT_EQ(dac.cl(), 3);
    EXPECT_EQ(port_rgb[0], 0x3F);
    EXPECT_EQ(port_rgb[1], 0x20);
    EXPECT_EQ(port_rgb[2], 0x10);
    EXPECT_EQ(through_ports.cx, 0x2010);
}

}  // namespace
