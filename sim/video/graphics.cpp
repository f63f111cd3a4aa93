// Pixels of the graphics modes, and characters drawn as pixels.
#include "sim/video/bios_video.h"
#include "sim/video/font.h"

namespace sim {

namespace {

using K = VideoKind;

constexpr uint32_t CGA_BASE = 0xB8000;
constexpr uint32_t LINEAR_BASE = 0xA0000;

// Byte of the pixel row `y` at which CGA memory keeps it: even rows in the
// first 8 KB, odd rows in the second.
uint32_t cga_row(uint16_t y) { return CGA_BASE + (y & 1) * 0x2000u + (y >> 1) * 80u; }

uint32_t planar_offset(const VideoMode& mode, int page, uint16_t x, uint16_t y) {
    return uint32_t(page) * mode.page_size + uint32_t(y) * mode.bytes_per_row + (x >> 3);
}

bool point_on_screen(const VideoMode& mode, uint16_t x, uint16_t y) { return x < mode.width && y < mode.height; }

}  // namespace

uint16_t graphics_cell_height(const Machine& m) {
    const VideoMode& mode = m.video->mode;
    if (mode.kind == K::Cga4 || mode.kind == K::Cga2) return 8;
    return mode.char_height;
}

uint32_t glyph_address(const Machine& m, uint8_t ch, uint16_t height) {
    const Video& v = *m.video;
    if (v.mode.kind == K::Cga4 || v.mode.kind == K::Cga2) {
        if (ch < 0x80) return pc::linear(v.font8) + ch * 8u;
        return pc::linear(m.vector(0x1F)) + (ch - 0x80u) * 8u;
    }
    return pc::linear(m.vector(0x43)) + uint32_t(ch) * height;
}

int video_read_pixel(Machine& m, uint8_t page, uint16_t x, uint16_t y) {
    const Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (!is_graphics(mode) || p < 0 || !point_on_screen(mode, x, y)) return -1;
    switch (mode.kind) {
        case K::Cga4: return (m.mem.read8(cga_row(y) + x / 4u) >> ((3 - (x & 3)) * 2)) & 3;
        case K::Cga2: return (m.mem.read8(cga_row(y) + x / 8u) >> (7 - (x & 7))) & 1;
        case K::Linear256: return m.mem.read8(LINEAR_BASE + uint32_t(y) * mode.bytes_per_row + x);
        case K::Planar: {
            uint32_t off = planar_offset(mode, p, x, y);
            if (off >= PLANE_SIZE) return -1;
            int colour = 0;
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
    bool exclusive_or = (colour & 0x80) != 0;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2: {
            int bits = mode.kind == K::Cga4 ? 2 : 1;
            int per_byte = 8 / bits;
            uint32_t a = cga_row(y) + x / per_byte;
            int shift = (per_byte - 1 - x % per_byte) * bits;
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
                bool on = (colour >> plane) & 1;
                if (exclusive_or) b = on ? uint8_t(b ^ bit) : b;
                else b = on ? uint8_t(b | bit) : uint8_t(b & ~bit);
            }
            return;
        }
        case K::Text: return;
    }
}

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
    if (height > 32) return -1;
    for (uint16_t row = 0; row < height; ++row) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            if (video_read_pixel(m, page, uint16_t(x0 + x), uint16_t(y0 + row)) > 0) bits = uint8_t(bits | (0x80 >> x));
        }
        cell[row] = bits;
    }
    for (int ch = 0; ch < 256; ++ch) {
        uint32_t glyph = glyph_address(m, uint8_t(ch), height);
        uint16_t row = 0;
        while (row < height && m.mem.read8(glyph + row) == cell[row]) ++row;
        if (row == height) return ch;
    }
    return -1;
}

void copy_pixel_row(Machine& m, uint8_t page, uint16_t from_y, uint16_t to_y, uint8_t first_col, uint8_t last_col) {
    Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (p < 0 || from_y >= mode.height || to_y >= mode.height) return;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2: {
            int bytes = mode.kind == K::Cga4 ? 2 : 1;
            for (int i = first_col * bytes; i < (last_col + 1) * bytes; ++i) {
                m.mem.write8(cga_row(to_y) + i, m.mem.read8(cga_row(from_y) + i));
            }
            return;
        }
        case K::Linear256:
            for (int i = first_col * 8; i < (last_col + 1) * 8; ++i) {
                m.mem.write8(LINEAR_BASE + to_y * 320u + i, m.mem.read8(LINEAR_BASE + from_y * 320u + i));
            }
            return;
        case K::Planar:
            for (auto& plane : v.planes) {
                for (int col = first_col; col <= last_col; ++col) {
                    uint32_t from = planar_offset(mode, p, uint16_t(col * 8), from_y);
                    uint32_t to = planar_offset(mode, p, uint16_t(col * 8), to_y);
                    if (from < PLANE_SIZE && to < PLANE_SIZE) plane[to] = plane[from];
                }
            }
            return;
        case K::Text: return;
    }
}

void fill_pixel_row(Machine& m, uint8_t page, uint16_t y, uint8_t first_col, uint8_t last_col, uint8_t colour) {
    Video& v = *m.video;
    const VideoMode& mode = v.mode;
    int p = page_for_call(mode, page);
    if (p < 0 || y >= mode.height) return;
    switch (mode.kind) {
        case K::Cga4:
            for (int i = first_col * 2; i < (last_col + 1) * 2; ++i) m.mem.write8(cga_row(y) + i, uint8_t((colour & 3) * 0x55));
            return;
        case K::Cga2:
            for (int i = first_col; i <= last_col; ++i) m.mem.write8(cga_row(y) + i, colour & 1 ? 0xFF : 0x00);
            return;
        case K::Linear256:
            for (int i = first_col * 8; i < (last_col + 1) * 8; ++i) m.mem.write8(LINEAR_BASE + y * 320u + i, colour);
            return;
        case K::Planar:
            for (int plane = 0; plane < 4; ++plane) {
                for (int col = first_col; col <= last_col; ++col) {
                    uint32_t off = planar_offset(mode, p, uint16_t(col * 8), y);
                    if (off < PLANE_SIZE) v.planes[plane][off] = (colour >> plane) & 1 ? 0xFF : 0x00;
                }
            }
            return;
        case K::Text: return;
    }
}

}  // namespace sim
