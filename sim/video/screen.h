// What the virtual PC's screen shows, for tests and the terminal front end.
// Everything reads the visible page: the one the CRTC's start address shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/video/cp437.h"

namespace sim {

class Machine;

struct ScreenCell {
    uint8_t ch;
    uint8_t attr;
    bool operator==(const ScreenCell&) const = default;
};

struct ScreenCursor {
    int row;
    int col;
    bool visible;  // a text mode, a shape that shows and a place on the screen
    uint8_t start_line;
    uint8_t end_line;  // as the BIOS keeps them at 0460h
};

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> colour;  // width x height colour numbers, row by row
    int at(int x, int y) const { return colour[size_t(y) * size_t(width) + size_t(x)]; }
};

// The mode, its size in characters and whether it is a graphics mode.
uint8_t screen_mode(const Machine& m);
int screen_columns(const Machine& m);
int screen_rows(const Machine& m);
bool screen_is_graphics(const Machine& m);

// Cells of the visible page, row by row (text modes; empty in graphics modes).
std::vector<ScreenCell> screen_cells(const Machine& m);
ScreenCell screen_cell(const Machine& m, int row, int col);

// The screen as rows of UTF-8 text, each as wide as the mode's columns. In
// graphics modes each cell reads as the character whose glyph matches its
// pixels of colours other than 0, or U+FFFD where none matches.
std::vector<std::string> screen_text(Machine& m);
std::string screen_row_text(Machine& m, int row);
// Whether the text appears somewhere in one row.
bool screen_contains(Machine& m, const std::string& utf8);

ScreenCursor screen_cursor(const Machine& m);

// Pixels of the visible screen in graphics modes (empty in text modes).
ScreenPixels screen_pixels(Machine& m);

}  // namespace sim
