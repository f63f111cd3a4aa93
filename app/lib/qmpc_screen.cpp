/*
 * Takes a snapshot of the virtual PC's display as plain values, so that drawing it needs no
 * further access to the machine. read_screen fetches the facts of the mode first, then fills
 * either the pixel fields or the cell and cursor fields; the other group keeps its defaults. Pixel
 * numbers become 0xRRGGBB here, through the DAC or the CGA palette depending on the kind of mode,
 * while text cells keep their raw attributes and pc_colour turns those into colours later.
 */
#include "app/lib/qmpc_screen.h"

#include "sim/machine.h"
#include "sim/video/screen.h"
#include "sim/video/video.h"

namespace app {

namespace {

// The sixteen colours of a colour adapter.
constexpr uint32_t PC_COLOURS[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

uint32_t dac_colour(const sim::VgaRegisters& r, uint8_t index) {
    // A DAC channel has six bits, 0 to 63. Scaling by 255/63 makes 63 a full 255 and 32 become
    // 129; a shift by two would stop at 252.
    auto eight_bits = [](uint8_t six) { return uint32_t(six & 0x3F) * 255 / 63; };
    const uint8_t* c = r.dac[index];
    return (eight_bits(c[0]) << 16) | (eight_bits(c[1]) << 8) | eight_bits(c[2]);
}

// CGA colour numbers through the palette register (0466h): background and
// one of two sets of three colours, bright or not; mode 6 shows one colour.
uint32_t cga_colour(const sim::Video& v, uint8_t colour) {
    uint8_t palette = v.cga_palette;
    if (v.mode.kind == sim::VideoKind::Cga2) return colour ? PC_COLOURS[palette & 15] : 0;
    if (colour == 0) return PC_COLOURS[palette & 15];
    // Palette 30h with colour 2 gives base 5, and the bright bit makes it entry 13, 0xFF55FF.
    uint8_t base = (palette & 0x20) ? uint8_t(2 * colour + 1) : uint8_t(2 * colour);  // 3, 5, 7 or 2, 4, 6
    return PC_COLOURS[(base & 7) | ((palette & 0x10) ? 8 : 0)];
}

uint32_t pixel_colour(const sim::Video& v, uint8_t colour) {
    const sim::VgaRegisters& r = v.regs;
    switch (v.mode.kind) {
        case sim::VideoKind::Linear256: return dac_colour(r, uint8_t(colour & r.pel_mask));
        // Two lookups: the attribute register turns the four-bit pixel into a DAC index, of which
        // six bits count.
        case sim::VideoKind::Planar: return dac_colour(r, uint8_t(r.attr[colour & 15] & 0x3F));
        case sim::VideoKind::Cga4:
        case sim::VideoKind::Cga2: return cga_colour(v, colour);
        case sim::VideoKind::Text: break;
    }
    return 0;
}

void read_pixels(sim::Machine& m, Screen& s) {
    sim::ScreenPixels px = sim::screen_pixels(m);
    s.width = px.width;
    s.height = px.height;
    s.pixels.resize(px.colour.size());
    for (size_t i = 0; i < px.colour.size(); ++i) s.pixels[i] = pixel_colour(*m.video, px.colour[i]);
}

void read_cells(sim::Machine& m, Screen& s) {
    std::vector<sim::ScreenCell> cells = sim::screen_cells(m);
    s.chars.resize(cells.size());
    s.attrs.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        s.chars[i] = cells[i].ch;
        s.attrs[i] = cells[i].attr;
    }
    sim::ScreenCursor c = sim::screen_cursor(m);
    s.cursor_row = c.row;
    s.cursor_col = c.col;
    s.cursor_visible = c.visible;
}

}  // namespace

uint32_t pc_colour(int index) { return PC_COLOURS[index & 15]; }

Screen read_screen(sim::Machine& m) {
    Screen s;
    s.mode = sim::screen_mode(m);
    s.graphics = sim::screen_is_graphics(m);
    s.mono = s.mode == 7;
    s.columns = sim::screen_columns(m);
    s.rows = sim::screen_rows(m);
    s.blink = sim::video_blink_enabled(m);
    if (s.graphics) read_pixels(m, s);
    else read_cells(m, s);
    return s;
}

}  // namespace app
