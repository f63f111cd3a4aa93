// A picture of the PC's screen as a PNG file: text modes drawn with the
// adapter's font in the sixteen colours, graphics modes pixel for pixel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/lib/qmpc_screen.h"

namespace app {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width x height pixels, three bytes each, row by row
};

// Text modes: 8 pixels a character (16 in 40-column modes), as many rows as
// the font has (16 up to 25 rows, 8 above); blinking characters are shown
// lit, and the cursor is left out.
Picture draw_screen(const Screen& s);

// Writes `p` as a PNG file; "" or why it could not be written.
std::string write_png(const Picture& p, const std::string& path);

}  // namespace app
