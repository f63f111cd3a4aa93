/*
 * Draws the PC's screen as terminal cells and works out the escape output that updates the
 * terminal. compose_frame builds a Frame from text or pixels, giving each cell a glyph and a
 * complete style string. frame_update compares that frame with the one drawn before and writes
 * only the cells that differ.
 */
#include "app/lib/qmpc_render.h"

#include "sim/video/cp437.h"

namespace app {

namespace {

// The PC's colour numbers (blue is 1, red is 4) in ANSI order (red is 1, blue is 4).
constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colours are reduced to plain or reversed, with the rest shown by SGR flags: 0x70 gives 0;30;47,
// and 0x09 gives 0;37;40;4;1, underlined and bold.
std::string mono_style(uint8_t attr) {
    int fg = attr & 7, bg = (attr >> 4) & 7;
    std::string s = "0";
    if (bg == 7 && fg == 0) s += ";30;47";  // reverse video
    else if (fg == 0 && bg == 0) s += ";30;40";  // nothing shows
    else s += ";37;40";
    if (fg == 1 && bg == 0) s += ";4";  // underline
    if (attr & 0x08) s += ";1";
    if (attr & 0x80) s += ";5";
    return s;
}

Cell text_cell(uint8_t ch, const std::string& style) {
    return Cell{ch == 0 ? std::string(" ") : sim::cp437_to_utf8(ch), style};
}

std::string rgb_style(uint32_t top, uint32_t bottom) {
    auto part = [](uint32_t c) {
        return std::to_string((c >> 16) & 255) + ";" + std::to_string((c >> 8) & 255) + ";" + std::to_string(c & 255);
    };
    return "0;38;2;" + part(top) + ";48;2;" + part(bottom);
}

void compose_text(const Screen& s, Frame& f) {
    int scale = s.columns <= 40 ? 2 : 1;
    f.width = s.columns * scale;
    f.height = s.rows;
    f.cells.reserve(size_t(f.width) * f.height);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            size_t i = size_t(r) * s.columns + c;
            std::string style = attribute_style(s.attrs[i], s.mono, s.blink);
            f.cells.push_back(text_cell(s.chars[i], style));
            if (scale == 2) f.cells.push_back(Cell{" ", style});
        }
    }
    f.cursor_row = s.cursor_row;
    f.cursor_col = s.cursor_col * scale;
    f.cursor_visible = s.cursor_visible;
}

void compose_graphics(const Screen& s, int columns, int rows, Frame& f) {
    f.width = columns;
    f.height = rows;
    f.cells.reserve(size_t(columns) * rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (s.pixels.empty() || s.width == 0 || s.height == 0) {
                f.cells.push_back(Cell{" ", "0"});
                continue;
            }
            int px = x * s.width / columns;
            int top = (2 * y) * s.height / (2 * rows), bottom = (2 * y + 1) * s.height / (2 * rows);
            uint32_t a = s.pixels[size_t(top) * s.width + px], b = s.pixels[size_t(bottom) * s.width + px];
            f.cells.push_back(Cell{"\u2580", rgb_style(a, b)});  // upper half block
        }
    }
    f.cursor_visible = false;
}

}  // namespace

std::string attribute_style(uint8_t attr, bool mono, bool blink) {
    if (mono) return mono_style(attr);
    // While blinking is on, bit 7 is taken out of the background: 0x9E gives 0;93;44;5, and with
    // blinking off 0;93;104.
    int fg = attr & 15, bg = (attr >> 4) & (blink ? 7 : 15);
    std::string s = "0;" + std::to_string((fg & 8 ? 90 : 30) + ANSI_OF_PC[fg & 7]) + ";" +
                    std::to_string((bg & 8 ? 100 : 40) + ANSI_OF_PC[bg & 7]);
    if (blink && (attr & 0x80)) s += ";5";
    return s;
}

Frame compose_frame(const Screen& s, int terminal_columns, int terminal_rows) {
    Frame f;
    if (s.graphics) {
        compose_graphics(s, terminal_columns < 1 ? 80 : terminal_columns, terminal_rows < 1 ? 25 : terminal_rows, f);
    } else {
        compose_text(s, f);
    }
    return f;
}

std::string frame_update(const Frame& next, const Frame* previous) {
    // A change of size makes the old cells impossible to compare by index, so everything is
    // cleared and redrawn.
    bool full = !previous || previous->width != next.width || previous->height != next.height;
    std::string out = "\x1b[?25l";
    if (full) out += "\x1b[0m\x1b[2J";
    std::string style;
    for (int r = 0; r < next.height; ++r) {
        int c = 0;
        while (c < next.width) {
            size_t i = size_t(r) * next.width + c;
            if (!full && previous->cells[i] == next.cells[i]) {
                ++c;
                continue;
            }
            // The cursor is placed once per run of changed cells, and writing moves it along. This
            // relies on every glyph being one column wide.
            out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
            for (; c < next.width; ++c) {
                size_t k = size_t(r) * next.width + c;
                if (!full && previous->cells[k] == next.cells[k]) break;
                // `style` starts empty, so the first cell written sets its colours. Each style
                // begins with 0, a reset, and so nothing carries over from the previous one.
                if (next.cells[k].style != style) {
                    style = next.cells[k].style;
                    out += "\x1b[" + style + "m";
                }
                out += next.cells[k].glyph;
            }
        }
    }
    out += "\x1b[0m";
    // The cursor was hidden at the start of the output and stays so unless the frame shows it.
    if (next.cursor_visible) {
        out += "\x1b[" + std::to_string(next.cursor_row + 1) + ";" + std::to_string(next.cursor_col + 1) + "H";
        out += "\x1b[?25h";
    }
    return out;
}

}  // namespace app
