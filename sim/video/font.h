// The adapter's ROM fonts.
#pragma once
#include <cstdint>

#include "pc/types.h"

namespace sim {

class Machine;
struct Video;

// 256 glyphs of `height` rows (8, 14 or 16), one byte a row, the high bit the left pixel.
const uint8_t* rom_font(int height);

// Copies the fonts into the video ROM at C000h and notes where they are.
void install_fonts(Machine& m, Video& v);

// The ROM font with glyphs of `height` rows (8 for any height but 14 and 16).
pc::FarPtr font_for_height(const Video& v, int height);

}  // namespace sim
