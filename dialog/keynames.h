// Readable key names for the key lists, and the count of keys typed after
// the command that starts Windows in a key text.
#pragma once
#include <stdint.h>

#include "up/getcodet.h"

namespace dialog {

constexpr int KEY_NAME_LEN = 60;     // what every caller passes
constexpr uint8_t KEY_TEXT_ENTER = 0xDD;  // Enter as shown in a key text

// The name of the key entry (make code `scan`, shift word `stat`) into
// `dest`, at most `len` characters and a terminating zero. Names of keys
// and modifiers come from `table`.
void VerbalKeys(char* dest, uint8_t scan, uint16_t stat, int len, const up::CodeTable& table);

// The number of keys after the Enter that ends the command `szWin` in the
// key text `text`, 0 when there is none. Both are turned to upper case in
// place.
int AnzWinZei(char* text, char* szWin);

}  // namespace dialog
