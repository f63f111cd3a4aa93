// Characters on the screen in every mode: cells of the text modes, glyphs
// drawn as pixels in the graphics modes; scrolling and the teletype.
#include <cstring>

#include "pc/ports.h"
#include "sim/video/bios_video.h"

namespace sim {

namespace {

using K = VideoKind;

// Text memory is a 32 KB window at the mode's segment; cells past it do not exist.
constexpr uint32_t TEXT_WINDOW = 0x8000;

uint32_t text_cell_offset(const VideoMode& mode, int page, CellPos at) {
    return uint32_t(page) * mode.page_size + (uint32_t(at.row) * mode.columns + at.col) * 2u;
}

uint32_t text_base(const VideoMode& mode) { return uint32_t(mode.segment) << 4; }

void copy_cell_row(Machine& m, int page, uint8_t from_row, uint8_t to_row, uint8_t left, uint8_t right) {
    const VideoMode& mode = m.video->mode;
    if (mode.kind == K::Text) {
        // A row's cells lie side by side inside the text window.
        uint32_t from = text_base(mode) + text_cell_offset(mode, page, CellPos{from_row, left});
        uint32_t to = text_base(mode) + text_cell_offset(mode, page, CellPos{to_row, left});
        std::memmove(m.mem.at(to), m.mem.at(from), (right - left + 1u) * 2u);
        return;
    }
    uint16_t h = mode.kind == K::Cga4 || mode.kind == K::Cga2 ? 8 : mode.char_height;
    for (uint16_t y = 0; y < h; ++y) {
        copy_pixel_row(m, uint8_t(page), uint16_t(from_row * h + y), uint16_t(to_row * h + y), left, right);
    }
}

void blank_cell_row(Machine& m, int page, uint8_t row, uint8_t left, uint8_t right, uint8_t attr) {
    const VideoMode& mode = m.video->mode;
    if (mode.kind == K::Text) {
        for (uint8_t col = left; col <= right; ++col) {
            m.mem.write16(text_base(mode) + text_cell_offset(mode, page, CellPos{row, col}), pc::word(attr, ' '));
        }
        return;
    }
    uint16_t h = mode.kind == K::Cga4 || mode.kind == K::Cga2 ? 8 : mode.char_height;
    for (uint16_t y = 0; y < h; ++y) fill_pixel_row(m, uint8_t(page), uint16_t(row * h + y), left, right, attr);
}

// Where the teletype goes after writing at `p`: the next column, the next
// row, and one row up the screen scrolled when it runs off the bottom.
void advance_line(Machine& m, int page, CellPos& p) {
    const VideoMode& mode = m.video->mode;
    if (p.row + 1 < mode.rows) {
        ++p.row;
        return;
    }
    // The new line takes the attribute of the cell at the cursor (text modes),
    // colour 0 in graphics modes.
    p.row = uint8_t(mode.rows - 1);
    uint8_t attr = 0;
    if (mode.kind == K::Text) {
        CellPos under{p.row, p.col < mode.columns ? p.col : uint8_t(mode.columns - 1)};
        attr = pc::hi(read_char(m, uint8_t(page), under));
    }
    scroll_window(m, uint8_t(page), true, 1, attr, CellPos{0, 0},
                  CellPos{uint8_t(mode.rows - 1), uint8_t(mode.columns - 1)});
}

}  // namespace

int page_for_call(const VideoMode& mode, uint8_t requested) {
    if (mode.kind == K::Cga4 || mode.kind == K::Cga2 || mode.kind == K::Linear256) return 0;
    return requested < mode.pages ? requested : -1;
}

void set_cursor_of(Machine& m, uint8_t page, CellPos p) {
    set_bda16(m, uint16_t(pc::BDA_CURSOR_POS + 2 * (page & 7)), pc::word(p.row, p.col));
    if ((page & 7) == active_page(m)) program_crtc_cursor(m);
}

uint16_t read_char(Machine& m, uint8_t page, CellPos at) {
    const VideoMode& mode = m.video->mode;
    int p = page_for_call(mode, page);
    if (p < 0 || !on_screen(mode, at)) return 0;
    if (mode.kind == K::Text) return m.mem.read16(text_base(mode) + text_cell_offset(mode, p, at));
    int ch = match_glyph(m, uint8_t(p), at);
    return uint16_t(ch < 0 ? 0 : ch);
}

void write_chars(Machine& m, uint8_t page, CellPos at, uint8_t ch, uint8_t attr, uint16_t count, bool keep_attr) {
    const VideoMode& mode = m.video->mode;
    int p = page_for_call(mode, page);
    if (p < 0 || !on_screen(mode, at)) return;
    if (mode.kind == K::Text) {
        // Cells follow one another through the rows and stop at the window's end.
        uint32_t off = text_cell_offset(mode, p, at);
        for (uint32_t i = 0; i < count && off + 1 < TEXT_WINDOW; ++i, off += 2) {
            m.mem.write8(text_base(mode) + off, ch);
            if (!keep_attr) m.mem.write8(text_base(mode) + off + 1, attr);
        }
        return;
    }
    for (uint32_t i = 0; i < count && at.row < mode.rows; ++i) {
        draw_glyph(m, uint8_t(p), at, ch, attr);
        if (++at.col == mode.columns) at.col = 0, ++at.row;
    }
}

void scroll_window(Machine& m, uint8_t page, bool up, uint8_t lines, uint8_t attr, CellPos top_left,
                   CellPos bottom_right) {
    const VideoMode& mode = m.video->mode;
    int p = page_for_call(mode, page);
    if (p < 0) return;
    uint8_t top = top_left.row, left = top_left.col;
    uint8_t bottom = bottom_right.row < mode.rows ? bottom_right.row : uint8_t(mode.rows - 1);
    uint8_t right = bottom_right.col < mode.columns ? bottom_right.col : uint8_t(mode.columns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int n = (lines == 0 || lines > height) ? height : lines;
    if (up) {
        for (int row = top; row + n <= bottom; ++row) copy_cell_row(m, p, uint8_t(row + n), uint8_t(row), left, right);
        for (int row = bottom - n + 1; row <= bottom; ++row) blank_cell_row(m, p, uint8_t(row), left, right, attr);
    } else {
        for (int row = bottom; row - n >= top; --row) copy_cell_row(m, p, uint8_t(row - n), uint8_t(row), left, right);
        for (int row = top; row < top + n; ++row) blank_cell_row(m, p, uint8_t(row), left, right, attr);
    }
}

void teletype_char(Machine& m, uint8_t page, uint8_t ch, uint8_t attr, bool with_attr) {
    const VideoMode& mode = m.video->mode;
    int p = page_for_call(mode, page);
    if (p < 0) return;
    CellPos pos = cursor_of(m, uint8_t(p));
    switch (ch) {
        case 0x07:
            video_beep(m);
            return;
        case 0x08:
            if (pos.col > 0) --pos.col;
            break;
        case 0x0D:
            pos.col = 0;
            break;
        case 0x0A:
            advance_line(m, p, pos);
            break;
        default:
            write_chars(m, uint8_t(p), pos, ch, attr, 1, mode.kind == K::Text && !with_attr);
            if (++pos.col >= mode.columns) {
                pos.col = 0;
                advance_line(m, p, pos);
            }
    }
    set_cursor_of(m, uint8_t(p), pos);
}

// BEL: about 900 Hz for an eighth of a second through timer channel 2 and
// the speaker gate, waiting with interrupts enabled as the BIOS does.
void video_beep(Machine& m) {
    constexpr uint16_t DIVISOR = 0x0533;
    uint8_t gate = m.in(pc::PORT_SPEAKER);
    m.out(pc::PORT_PIT_MODE, 0xB6);
    m.out(pc::PORT_PIT_CH2, pc::lo(DIVISOR));
    m.out(pc::PORT_PIT_CH2, pc::hi(DIVISOR));
    m.out(pc::PORT_SPEAKER, uint8_t(gate | 0x03));
    Clock until = m.now() + CLOCKS_PER_SECOND / 8;
    bool was = m.interrupts_enabled();
    m.set_interrupts_enabled(true);
    while (m.now() < until) m.idle(until);
    m.set_interrupts_enabled(was);
    m.out(pc::PORT_SPEAKER, uint8_t(gate & ~0x03));
}

}  // namespace sim
