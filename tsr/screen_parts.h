// What the screen-handling files share: the layout, and the text-mode,
// graphics-window and strip steps.
#pragma once
#include "tsr/state.h"

namespace tsr {

constexpr int16_t WIDE_WIDTH = 50, WIDE_HEIGHT = 5;
constexpr int16_t NARROW_WIDTH = 30, NARROW_HEIGHT = 10;
constexpr int16_t TEXT_WINDOW_TOP = 9;
constexpr int16_t STRIP_COLUMNS = 40;
constexpr uint8_t MODE_CGA_LOW = 4, MODE_CGA_HIGH = 6, MODE_MONO = 7, MODE_VGA_256 = 0x13;

bool is_text_mode(uint8_t mode);
// The window's size for the narrow (40 columns) or wide layout.
void set_size(State& st, bool narrow);
// The places of the prompts and the input fields inside the window.
void set_places(State& st);

// Text modes: save the cells, draw the window with its shadow; put them back.
void prepare_text_window(State& st);
void restore_text_window(const State& st);

// Graphics modes: the window over pixels saved to the temporary file. False
// when the file cannot be made or written: the strip is to be used.
bool prepare_graphics_window(State& st);
void restore_graphics_window(State& st);

// The strip: saved in memory as far as the buffer goes.
void prepare_strip(State& st);
void restore_strip(const State& st);

// The drawing colour in graphics modes: the colour at the cursor, or the next
// one when the pixel at (x, y) has it already.
uint8_t colour_against(const State& st, uint16_t x, uint16_t y);

}  // namespace tsr
