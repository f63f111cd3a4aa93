/*
 * Runs small programs on a simulated PC and checks what read_screen makes of the adapter's state.
 * Each program sets a video mode, draws through the BIOS and then asks for a key, so its picture
 * is still up when the test reads it. Graphics modes must give one RGB value per pixel, text modes
 * characters, attributes and the cursor.
 */
#include <gtest/gtest.h>

#include "app/lib/qmpc_screen.h"
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "sim/harness.h"

namespace {

// INT 10h function 0Ch takes the colour in AL, the column in CX and the row in DX; the zeroed
// registers select page 0.
void write_pixel(uint16_t x, uint16_t y, uint8_t colour) {
    pc::Regs r{};
    r.ax = pc::word(0x0C, colour);
    r.cx = x;
    r.dx = y;
    pc::int86(0x10, r);
}

// Sets `mode`, draws pixels of colours 1 to 4 at (0,0) to (3,0), and waits.
app::Screen screen_after_drawing(uint8_t mode) {
    sim::Pc pc;
    pc.add_program("DRAW", [mode] {
        pc::bios_set_mode(mode);
        for (uint8_t c = 1; c <= 4; ++c) write_pixel(uint16_t(c - 1), 0, c);
        pc::bios_read_key();
        return 0;
    });
    pc.start("DRAW");
    // The result must own its data, because the PC is destroyed on return.
    return app::read_screen(pc.machine());
}

TEST(Screen, GraphicsPixelsBecomeTheColoursTheAdapterShows) {
    struct Case {
        uint8_t mode;
        int width, height;
        uint32_t colours[4];
    } cases[] = {
        {0x13, 320, 200, {0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000}},  // the default colour table
        {0x12, 640, 480, {0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000}},  // the EGA palette
        {0x04, 320, 200, {0x55FFFF, 0xFF55FF, 0xFFFFFF, 0x000000}},  // CGA palette 1, bright; 4 is 0
        {0x06, 640, 200, {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}},  // one colour on black
    };
    for (const auto& c : cases) {
        app::Screen s = screen_after_drawing(c.mode);
        ASSERT_TRUE(s.graphics) << int(c.mode);
        ASSERT_EQ(s.width, c.width);
        ASSERT_EQ(s.height, c.height);
        // Colours wrap to the mode's pixel size: with two bits, mode 4 turns colour 4 into 0; with
        // one bit, mode 6 shows 1 and 3 as white, 2 and 4 as black.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.pixels[size_t(x)], c.colours[x]) << int(c.mode) << " x=" << x;
        EXPECT_EQ(s.pixels[size_t(c.width)], 0u);  // the next row is black
    }
}

TEST(Screen, TextModesGiveCellsAndTheCursor) {
    sim::Pc pc;
    pc.add_program("TEXT", [] {
        pc::bios_set_mode(1);
        pc::bios_teletype('H');
        pc::bios_teletype('i');
        pc::bios_read_key();
        return 0;
    });
    pc.start("TEXT");
    app::Screen s = app::read_screen(pc.machine());
    EXPECT_FALSE(s.graphics);
    EXPECT_EQ(s.columns, 40);
    EXPECT_EQ(s.rows, 25);
    EXPECT_EQ(s.chars[0], 'H');
    EXPECT_EQ(s.chars[1], 'i');
    EXPECT_EQ(s.attrs[0], 0x07);
    EXPECT_EQ(s.cursor_col, 2);
    EXPECT_TRUE(s.cursor_visible);
}

}  // namespace
