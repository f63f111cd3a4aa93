// Pixels of the graphics modes, and characters drawn as pixels.
#include <cstring>

#include "sim/video/bios_video.h"
#include "sim/video/font.h"

namespace sim {

namespace {

using K = VideoKind;

// Physical addresses, that is the segment times 16: B800h gives B8000h and A000h gives A0000h.
constexpr uint32_t CGA_BASE = 0xB8000;
constexpr uint32_t LINEAR_BASE = 0xA0000;

// Byte of the pixel row `y` at which CGA memory keeps it: even rows in the
// first 8 KB, odd rows in the second.
uint32_t cga_row(uint16_t y) { return CGA_BASE + (y & 1) * 0x2000u + (y >> 1) * 80u; }

// First byte of pixel row `y` in the CGA modes and mode 13h, and the bytes
// of one character column there.
uint32_t flat_row(const VideoMode& mode, uint16_t y) {
    // Row 3 of a CGA mode is B8000h + 2000h + 1 * 80 = BA050h, and in mode 13h it is A0000h + 3 *
    // 320 = A03C0h. Planar modes must not come here, because their pixels live in v.planes and not
    // in flat memory.
    return mode.kind == K::Linear256 ? LINEAR_BASE + uint32_t(y) * mode.bytes_per_row : cga_row(y);
}
// Eight pixels take 2 bytes at two bits each, 1 byte at one bit each and 8 bytes at a byte each.
uint32_t cell_bytes(const VideoMode& mode) { return mode.kind == K::Cga4 ? 2 : mode.kind == K::Cga2 ? 1 : 8; }

// Offset within a plane of the byte holding pixel x, y; the same offset applies to all four
// planes. Page 1 of mode 10h with x 17 and y 2 gives 8000h + 2 * 80 + 2 = 80A2h. The result is not
// checked here, so callers compare it with PLANE_SIZE.
uint32_t planar_offset(const VideoMode& mode, int page, uint16_t x, uint16_t y) {
    return uint32_t(page) * mode.page_size + uint32_t(y) * mode.bytes_per_row + (x >> 3);
}

// The coordinates are unsigned, so one that went below zero has wrapped to a large value and fails
// too. Text modes have width and height 0 and therefore contain no point.
bool point_on_screen(const VideoMode& mode, uint16_t x, uint16_t y) { return x < mode.width && y < mode.height; }

}  // namespace

// The CGA modes use glyphs of 8 rows, which is also the stride glyph_address applies for them.
uint16_t graphics_cell_height(const Machine& m) {
    const VideoMode& mode = m.video->mode;
    if (mode.kind == K::Cga4 || mode.kind == K::Cga2) return 8;
    return mode.char_height;
}

// In the CGA modes the font is in two halves: codes below 80h come from the ROM font, the rest
// from the table INT 1Fh points at, so 81h is at that table plus 8. Other modes take all codes
// from the INT 43h font, where 41h with 14 rows is at 65 * 14 = 910. The vectors are read on each
// call, so a font the program installs takes effect at once.
uint32_t glyph_address(const Machine& m, uint8_t ch, uint16_t height) {
    const Video& v = *m.video;
    if (v.mode.kind == K::Cga4 || v.mode.kind == K::Cga2) {
        if (ch < 0x80) return pc::linear(v.font8) + ch * 8u;
        return pc::linear(m.vector(0x1F)) + (ch - 0x80u) * 8u;
    }
    return pc::linear(m.vector(0x43)) + uint32_t(ch) * height;
}

// Returns -1 for a text mode, a page the mode lacks or a point off the screen, which keeps "no
// pixel" apart from colour 0.
int video_read_pixel(Machine& m, uint8_t page, uint16_t x, uint16_t y) {
    const Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (!is_graphics(mode) || p < 0 || !point_on_screen(mode, x, y)) return -1;
    switch (mode.kind) {
        // The leftmost pixel is in the high bits: x 5 is in byte 1 of the row, shifted down by (3
        // - 1) * 2 = 4.
        case K::Cga4: return (m.mem.read8(cga_row(y) + x / 4u) >> ((3 - (x & 3)) * 2)) & 3;
        case K::Cga2: return (m.mem.read8(cga_row(y) + x / 8u) >> (7 - (x & 7))) & 1;
        case K::Linear256: return m.mem.read8(LINEAR_BASE + uint32_t(y) * mode.bytes_per_row + x);
        case K::Planar: {
            uint32_t off = planar_offset(mode, p, x, y);
            if (off >= PLANE_SIZE) return -1;
            int colour = 0;
            // Plane n supplies bit n of the colour, so a pixel set in planes 0 and 2 reads as 5.
            for (int plane = 0; plane < 4; ++plane) {
                if (v.planes[plane][off] & (0x80 >> (x & 7))) colour |= 1 << plane;
            }
            return colour;
        }
        case K::Text: break;
    }
    return -1;
}

void video_write_pixel(Machine& m, uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
    Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (!is_graphics(mode) || p < 0 || !point_on_screen(mode, x, y)) return;
    // Bit 7 asks for XOR with what is there. Mode 13h ignores the flag, since all eight bits are
    // colour in that mode.
    bool exclusive_or = (colour & 0x80) != 0;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2: {
            int bits = mode.kind == K::Cga4 ? 2 : 1;
            int per_byte = 8 / bits;
            uint32_t a = cga_row(y) + x / per_byte;
            int shift = (per_byte - 1 - x % per_byte) * bits;
            // The field masks this pixel's bits so its neighbours in the byte survive. In mode 4,
            // x 6 gives shift 2 and field 0Ch; colour 81h becomes value 04h, the mask having
            // dropped the XOR flag.
            uint8_t field = uint8_t(((1 << bits) - 1) << shift);
            uint8_t value = uint8_t((colour << shift) & field);
            uint8_t old = m.mem.read8(a);
            m.mem.write8(a, exclusive_or ? uint8_t(old ^ value) : uint8_t((old & ~field) | value));
            return;
        }
        case K::Linear256:
            m.mem.write8(LINEAR_BASE + uint32_t(y) * mode.bytes_per_row + x, colour);
            return;
        case K::Planar: {
            uint32_t off = planar_offset(mode, p, x, y);
            if (off >= PLANE_SIZE) return;
            uint8_t bit = uint8_t(0x80 >> (x & 7));
            for (int plane = 0; plane < 4; ++plane) {
                uint8_t& b = v.planes[plane][off];
                // XOR flips the bit only in planes whose colour bit is set. A plain write must
                // also clear it in the others, or parts of the old colour would remain.
                bool on = (colour >> plane) & 1;
                if (exclusive_or) b = on ? uint8_t(b ^ bit) : b;
                else b = on ? uint8_t(b | bit) : uint8_t(b & ~bit);
            }
            return;
        }
        case K::Text: return;
    }
}

// Draws through video_write_pixel, which drops pixels off the screen or on a page the mode lacks,
// so no check is needed here. Background pixels are painted colour 0, except with XOR, where they
// stay untouched; drawing the same glyph twice with XOR restores the picture.
void draw_glyph(Machine& m, uint8_t page, CellPos at, uint8_t ch, uint8_t colour) {
    const VideoMode& mode = m.video->mode;
    uint16_t height = graphics_cell_height(m);
    bool exclusive_or = (colour & 0x80) != 0 && mode.kind != K::Linear256;
    uint32_t glyph = glyph_address(m, ch, height);
    uint16_t x0 = uint16_t(at.col * 8), y0 = uint16_t(at.row * height);
    for (uint16_t row = 0; row < height; ++row) {
        uint8_t bits = m.mem.read8(glyph + row);
        for (int x = 0; x < 8; ++x) {
            bool on = bits & (0x80 >> x);
            if (on) video_write_pixel(m, page, uint16_t(x0 + x), uint16_t(y0 + row), colour);
            else if (!exclusive_or) video_write_pixel(m, page, uint16_t(x0 + x), uint16_t(y0 + row), 0);
        }
    }
}

// The first character whose glyph has exactly the cell's foreground pixels
// (those not of colour 0), or -1 when none has.
int match_glyph(Machine& m, uint8_t page, CellPos at) {
    uint16_t height = graphics_cell_height(m);
    uint16_t x0 = uint16_t(at.col * 8), y0 = uint16_t(at.row * height);
    uint8_t cell[32];
    // Keeps the loop below within cell.
    if (height > 32) return -1;
    for (uint16_t row = 0; row < height; ++row) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            // A pixel that cannot be read gives -1 and counts as background, like colour 0.
            if (video_read_pixel(m, page, uint16_t(x0 + x), uint16_t(y0 + row)) > 0) bits = uint8_t(bits | (0x80 >> x));
        }
        cell[row] = bits;
    }
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop. Going
    // upwards makes the lowest code win when glyphs are alike, as for an empty cell.
    for (int ch = 0; ch < 256; ++ch) {
        uint32_t glyph = glyph_address(m, uint8_t(ch), height);
        uint16_t row = 0;
        while (row < height && m.mem.read8(glyph + row) == cell[row]) ++row;
        if (row == height) return ch;
    }
    return -1;
}

// Copies one pixel row between two character columns, both included. The caller repeats it for
// each row and has to pick an order that does not overwrite rows still to be copied.
void copy_pixel_row(Machine& m, uint8_t page, uint16_t from_y, uint16_t to_y, uint8_t first_col, uint8_t last_col) {
    Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (p < 0 || from_y >= mode.height || to_y >= mode.height) return;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2:
        case K::Linear256: {
            // Rows on the screen lie inside the mode's memory, so a row's span is plain bytes.
            uint32_t width = cell_bytes(mode);
            uint32_t n = (last_col - first_col + 1u) * width;
            std::memmove(m.mem.at(flat_row(mode, to_y) + first_col * width),
                         m.mem.at(flat_row(mode, from_y) + first_col * width), n);
            return;
        }
        case K::Planar: {
            uint32_t from = planar_offset(mode, p, uint16_t(first_col * 8), from_y);
            uint32_t to = planar_offset(mode, p, uint16_t(first_col * 8), to_y);
            uint32_t n = uint32_t(last_col - first_col + 1);
            // A row that would pass the end of a plane is skipped whole, not cut short.
            if (from + n > PLANE_SIZE || to + n > PLANE_SIZE) return;
            for (auto& plane : v.planes) std::memmove(&plane[to], &plane[from], n);
            return;
        }
        case K::Text: return;
    }
}

// Fills whole bytes, with the same inclusive columns as copy_pixel_row; the colour's XOR flag has
// no meaning here.
void fill_pixel_row(Machine& m, uint8_t page, uint16_t y, uint8_t first_col, uint8_t last_col, uint8_t colour) {
    Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (p < 0 || y >= mode.height) return;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2:
        case K::Linear256: {
            uint8_t pattern = colour;
            // Multiplying by 55h repeats the two bits in all four pixels of the byte: colour 2
            // gives AAh.
            if (mode.kind == K::Cga4) pattern = uint8_t((colour & 3) * 0x55);
            if (mode.kind == K::Cga2) pattern = colour & 1 ? 0xFF : 0x00;
            uint32_t width = cell_bytes(mode);
            std::memset(m.mem.at(flat_row(mode, y) + first_col * width), pattern, (last_col - first_col + 1u) * width);
            return;
        }
        case K::Planar: {
            uint32_t off = planar_offset(mode, p, uint16_t(first_col * 8), y);
            uint32_t n = uint32_t(last_col - first_col + 1);
            if (off + n > PLANE_SIZE) return;
            for (int plane = 0; plane < 4; ++plane) {
                // Colour 5 fills planes 0 and 2 with ones and clears planes 1 and 3, so old
                // colours do not show through.
                std::memset(&v.planes[plane][off], (colour >> plane) & 1 ? 0xFF : 0x00, n);
            }
            return;
        }
        case K::Text: return;
    }
}

}  // namespace sim
