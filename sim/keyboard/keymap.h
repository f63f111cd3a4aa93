// The BIOS translation of make codes into key words for a US keyboard.
#pragma once
#include <cstdint>

namespace sim {

// Key words (scan code high, character low) of one key in each shift state;
// 0 where the combination gives no key. Low byte F0h marks a word that only
// the enhanced INT 16h functions return (as 00h there).
struct KeyWords {
    uint16_t normal, shift, ctrl, alt;
};

// Keys of the main block, the function keys and the keypad's own keys
// (make codes 01h-58h). Null for modifier and lock keys and unused codes.
const KeyWords* key_words(uint8_t make);

// Keypad keys 47h-53h that are digits with NumLock: the digit's key word, or 0.
uint16_t keypad_digit_word(uint8_t make);
// Their digit for Alt + keypad number entry, or -1.
int keypad_digit(uint8_t make);

// Keys that come with the E0 prefix: the grey cursor block, keypad Enter and
// keypad slash. Modifier priority Alt, Ctrl, Shift. 0 when the key gives no word.
uint16_t grey_key_word(uint8_t make, bool ctrl, bool alt);

// Letters follow CapsLock.
bool is_letter_key(uint8_t make);

// Marks of key words in the buffer.
constexpr uint8_t ENHANCED_ONLY_MARK = 0xF0;
constexpr uint8_t GREY_KEY_MARK = 0xE0;

// What INT 16h 00h/01h return for a buffer word, or false when those
// functions drop it (keys the old keyboard did not have).
bool standard_key_word(uint16_t stored, uint16_t& result);
// What INT 16h 10h/11h return for a buffer word.
uint16_t enhanced_key_word(uint16_t stored);

}  // namespace sim
