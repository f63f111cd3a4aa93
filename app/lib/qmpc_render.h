// Turning the PC's screen into terminal output: cells with their colours,
// and the escape sequences that bring a terminal from one frame to the next.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/lib/qmpc_screen.h"

namespace app {

struct Cell {
    std::string glyph;  // UTF-8
    std::string style;  // SGR parameters, e.g. "0;37;40"
    bool operator==(const Cell&) const = default;
};

struct Frame {
    int width = 0, height = 0;
    std::vector<Cell> cells;
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = false;
    bool operator==(const Frame&) const = default;
};

// SGR parameters for a text attribute: the 16 colours (bit 7 blinks while
// `blink` is on, else it brightens the background), or the monochrome meanings.
std::string attribute_style(uint8_t attr, bool mono, bool blink);

// Text modes become 80 x rows cells (40-column modes take two cells per
// character); graphics modes fill the terminal with half blocks, two pixels a cell.
Frame compose_frame(const Screen& s, int terminal_columns, int terminal_rows);

// Escape output that turns `previous` (nullptr: an unknown screen) into `next`.
std::string frame_update(const Frame& next, const Frame* previous);

}  // namespace app
