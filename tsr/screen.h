// The screen around the login popup: the window's size and place for the
// video mode in use, saving what it covers, drawing it, and putting every
// cell or pixel back afterwards. Text modes keep the cells in memory; the
// graphics modes keep the pixels in a temporary file, or fall back to a
// one-row strip whose pixels fit into memory.
#pragma once
#include "tsr/state.h"

namespace tsr {

// Reads the video state, saves the area and draws the window. True when the
// window is used, false when the strip is (graphics modes only).
bool prepare_screen(State& st);

// Puts back what prepare saved, and the cursor and the page.
void restore_screen(State& st);

// The strip's text row: the last but one.
inline int16_t strip_row(const State& st) { return int16_t(st.byATZm1 - 1); }
// Clears the strip's row, columns 0 to 39, with attribute 0.
void clear_strip(const State& st);

}  // namespace tsr
