/*
 * Turns the adapter's state and video memory into cells, text, cursor and pixels for the host. The
 * current mode picks the path: text modes read character and attribute pairs directly, while
 * graphics modes are first decoded into colour numbers, which are then compared with the font's
 * glyphs to recover text. Nothing is cached, so each call shows the screen as it is at that moment
 * and repeats the full work. The video adapter must be installed before any of these calls.
 */
#include "sim/video/screen.h"

#include "sim/video/bios_video.h"

namespace sim {

namespace {

using K = VideoKind;

const VideoMode& mode_of(const Machine& m) { return m.video->mode; }

// Byte offset of the visible page in the 32 KB text window.
uint32_t visible_text_offset(const Machine& m) { return (uint32_t(video_display_start(m)) * 2u) & 0x7FFFu; }

// Yields the colour number before any palette lookup. Only planar modes use planar_start; the
// others read from a fixed base. Coordinates are not checked, so callers must stay within the
// mode's size.
int pixel_at(const Machine& m, uint32_t planar_start, int x, int y) {
    const Video& v = *m.video;
    const VideoMode& mode = v.mode;
    switch (mode.kind) {
        case K::Cga4:
        case K::Cga2: {
            // Odd rows live in a second bank 2000h further on, and each bank holds every other
            // row: y = 5 is row 2 of the odd bank, at BA0A0h.
            uint32_t row = 0xB8000u + (y & 1) * 0x2000u + (y >> 1) * 80u;
            // The leftmost pixel sits in the highest bits, so x = 5 is in byte 1, shifted down by
            // 4.
            if (mode.kind == K::Cga4) return (m.mem.read8(row + x / 4u) >> ((3 - (x & 3)) * 2)) & 3;
            return (m.mem.read8(row + x / 8u) >> (7 - (x & 7))) & 1;
        }
        case K::Linear256: return m.mem.read8(0xA0000u + uint32_t(y) * 320u + uint32_t(x));
        case K::Planar: {
            // The offset wraps at 64 KB, so a display start near the end of a plane continues at
            // its beginning.
            uint32_t off = (planar_start + uint32_t(y) * mode.bytes_per_row + uint32_t(x >> 3)) & 0xFFFFu;
            int colour = 0;
            for (int p = 0; p < 4; ++p) {
                if (v.planes[p][off] & (0x80 >> (x & 7))) colour |= 1 << p;
            }
            return colour;
        }
        case K::Text: break;
    }
    return 0;
}

// The character whose glyph is exactly the cell's foreground, or -1.
int glyph_in_cell(const Machine& m, const ScreenPixels& px, int row, int col) {
    uint16_t height = graphics_cell_height(m);
    uint8_t cell[32];
    if (height > sizeof cell) return -1;
    for (int y = 0; y < height; ++y) {  // the cell's foreground, row by row
        uint8_t bits = 0;
        int py = row * height + y;
        for (int x = 0; x < 8; ++x) {
            // Rows below the picture count as background, as the last text row may reach past it.
            if (py < px.height && px.at(col * 8 + x, py) != 0) bits = uint8_t(bits | (0x80 >> x));
        }
        cell[y] = bits;
    }
    // The lowest matching code wins, so a character whose glyph equals an earlier one is never
    // reported.
    for (int ch = 0; ch < 256; ++ch) {
        uint32_t glyph = glyph_address(m, uint8_t(ch), height);
        int y = 0;
        while (y < height && cell[y] == m.mem.read8(glyph + uint32_t(y))) ++y;
        if (y == height) return ch;
    }
    return -1;
}

}  // namespace

uint8_t screen_mode(const Machine& m) { return mode_of(m).number; }
int screen_columns(const Machine& m) { return mode_of(m).columns; }
int screen_rows(const Machine& m) { return mode_of(m).rows; }
bool screen_is_graphics(const Machine& m) { return is_graphics(mode_of(m)); }

ScreenCell screen_cell(const Machine& m, int row, int col) {
    const VideoMode& mode = mode_of(m);
    if (is_graphics(mode) || row < 0 || col < 0 || row >= mode.rows || col >= mode.columns) return ScreenCell{0, 0};
    // The offset wraps inside the 32 KB window. It is even, so the attribute byte at a + 1 stays
    // inside too.
    uint32_t off = (visible_text_offset(m) + uint32_t(row * mode.columns + col) * 2u) & 0x7FFFu;
    uint32_t a = (uint32_t(mode.segment) << 4) + off;
    return ScreenCell{m.mem.read8(a), m.mem.read8(a + 1)};
}

std::vector<ScreenCell> screen_cells(const Machine& m) {
    const VideoMode& mode = mode_of(m);
    std::vector<ScreenCell> cells;
    if (is_graphics(mode)) return cells;
    cells.reserve(size_t(mode.rows) * mode.columns);
    for (int row = 0; row < mode.rows; ++row) {
        for (int col = 0; col < mode.columns; ++col) cells.push_back(screen_cell(m, row, col));
    }
    return cells;
}

std::vector<std::string> screen_text(Machine& m) {
    const VideoMode& mode = mode_of(m);
    std::vector<std::string> rows(mode.rows);
    ScreenPixels px;
    // The picture is decoded once here, not once per cell.
    if (is_graphics(mode)) px = screen_pixels(m);
    for (int row = 0; row < mode.rows; ++row) {
        for (int col = 0; col < mode.columns; ++col) {
            if (!is_graphics(mode)) {
                // One character can take several UTF-8 bytes, so a byte position in a row is not a
                // column number.
                rows[row] += cp437_to_utf8(screen_cell(m, row, col).ch);
                continue;
            }
            int ch = glyph_in_cell(m, px, row, col);
            rows[row] += ch < 0 ? utf8_of(U'\uFFFD') : cp437_to_utf8(uint8_t(ch));
        }
    }
    return rows;
}

std::string screen_row_text(Machine& m, int row) {
    // The whole screen is converted even for one row; a row off the screen gives an empty string.
    auto rows = screen_text(m);
    return row >= 0 && row < int(rows.size()) ? rows[row] : std::string();
}

bool screen_contains(Machine& m, const std::string& utf8) {
    for (const std::string& row : screen_text(m)) {
        // Rows are searched one at a time, so text that wraps onto the next row is not found.
        if (row.find(utf8) != std::string::npos) return true;
    }
    return false;
}

ScreenCursor screen_cursor(const Machine& m) {
    const VideoMode& mode = mode_of(m);
    CellPos p = cursor_of(m, active_page(m));
    uint16_t shape = bda16(m, pc::BDA_CURSOR_SHAPE);
    uint8_t start = pc::hi(shape), end = pc::lo(shape);
    // Bit 5 of the start line hides the cursor, and so does a start below the end: 0607h shows,
    // 2607h and 0706h do not.
    bool shape_shows = !(start & 0x20) && (start & 0x1F) <= (end & 0x1F);
    bool visible = !is_graphics(mode) && shape_shows && on_screen(mode, p);
    return ScreenCursor{p.row, p.col, visible, start, end};
}

ScreenPixels screen_pixels(Machine& m) {
    const VideoMode& mode = mode_of(m);
    ScreenPixels px;
    if (!is_graphics(mode)) return px;
    px.width = mode.width;
    px.height = mode.height;
    px.colour.resize(size_t(px.width) * size_t(px.height));
    // The start is read once, so all pixels of one picture use the same origin.
    uint32_t start = video_display_start(m);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) px.colour[size_t(y) * px.width + x] = uint8_t(pixel_at(m, start, x, y));
    }
    return px;
}

}  // namespace sim
