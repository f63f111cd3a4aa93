// Host-side keyboard input: what tests, scenario scripts and the terminal front
// end use to type on the virtual PC. Everything goes through the keyboard's
// byte queue, so the bytes reach the programs by port 60h and IRQ 1.
//
// `at` is the virtual time the input is typed; earlier times (0 included) mean
// now. Functions return 0, or -1 when nothing was queued (an unknown key name
// or character, or the keyboard queue is full).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/keyboard/keychord.h"
#include "sim/machine.h"

namespace sim {

// Raw scan-code bytes, in order.
int queue_scan_codes(Machine& m, std::span<const uint8_t> bytes, Clock at = 0);
int queue_scan_code(Machine& m, uint8_t code, Clock at = 0);

// A key by its make code; `extended` keys are sent with the E0 prefix.
int key_down(Machine& m, uint8_t make, bool extended = false, Clock at = 0);
int key_up(Machine& m, uint8_t make, bool extended = false, Clock at = 0);
int press_key(Machine& m, uint8_t make, bool extended = false, Clock at = 0);
// The same for a key found by name (find_key); Pause and PrtSc send their sequences.
int key_down(Machine& m, const KeyCode& key, Clock at = 0);
int key_up(Machine& m, const KeyCode& key, Clock at = 0);
int press_key(Machine& m, const KeyCode& key, Clock at = 0);

// ASCII text, key by key (make, break), with left Shift made before and broken
// after a character that needs it. '\n' and '\r' are Enter, '\t' Tab, '\b'
// Backspace, '\x1b' Esc. Nothing is queued when a character has no key.
int type_text(Machine& m, std::string_view text, Clock at = 0);
// The key and the Shift state that type `c` on a US keyboard; false when none.
bool key_for_char(char c, uint8_t& make, bool& shift);

// Key specs (see keychord.h): pressed and released, only pressed, only released.
int press_keys(Machine& m, std::string_view chord_text, Clock at = 0, std::string* error = nullptr);
int keys_down(Machine& m, std::string_view chord_text, Clock at = 0, std::string* error = nullptr);
int keys_up(Machine& m, std::string_view chord_text, Clock at = 0, std::string* error = nullptr);

}  // namespace sim
