// The popup's output primitives: everything goes through the BIOS video
// services (set cursor, write character and attribute), never into video
// memory, so they work on any page and in text and graphics modes alike.
#pragma once
#include <stdint.h>

namespace tsr {

// `height` rows of `width` blanks in `attr` from (row, col).
void OutWindow(uint8_t page, int16_t row, int16_t col, int16_t height, int16_t width, uint8_t attr);

// Exactly `length` characters (no terminator needed) from (row, col).
void WriteTxt(const char* chars, int16_t length, uint8_t page, int16_t row, int16_t col, uint8_t attr);

// Text `number` of the text file: at most `maximum` of its characters from
// (row, col); `length_out` gets its whole length. 0, or the text reader's
// error (then nothing is written and `length_out` is untouched).
int ZeilOut(const char* file, int16_t number, uint8_t page, int16_t row, int16_t col, uint8_t attr,
            int16_t* length_out, int16_t maximum);

}  // namespace tsr
