// Readable names for what the data files hold: scan codes, shift words and
// keystroke words.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qmfile {

// The key of a make code on a US keyboard ("A", "F1", "Keypad 7"); the E0 and
// E1 prefix bits of `shift_word` pick the grey keys and Pause.
std::string key_name(uint8_t scan, uint16_t shift_word = 0);
// "0802h (left Shift; cares for Shift)".
std::string shift_word_text(uint16_t shift_word);
// "1071h q", "260Ch Ctrl+L" or "8600h F12"; the code alone for a word no key
// types.
std::string key_word_text(uint16_t key_word);
// The name of a BIOS keystroke word: the character it types ("q", "!"), or
// the key with Shift, Ctrl or Alt ("Ctrl+L", "Shift+Tab", "F12"); "" when no
// key of a US keyboard types it.
std::string key_word_name(uint16_t key_word);
// The word of such a name; every name key_word_name gives is taken, and a few
// more (a combination that types the same word as a plainer one).
std::optional<uint16_t> key_word_by_name(const std::string& name);
// Every name and its word, plainest first.
const std::vector<std::pair<std::string, uint16_t>>& key_word_names();
// What earlier dumps wrote beside a key word ("'a'", "Enter", "Keypad 7"),
// still taken by qmfile build.
std::string legacy_key_word_label(uint16_t key_word);
// "1Eh A".
std::string scan_text(uint8_t scan, uint16_t shift_word = 0);

std::string hex(uint32_t value, int digits);
// A byte string shown between double quotes with \xHH for what is not printable.
std::string quote_bytes(const std::string& bytes);
// One character of such a quoted text (\" and \xHH read back): appends it to
// `out` and returns the index after it.
size_t unescape_one(const std::string& s, size_t i, std::string& out);
// 0 to 15, or -1 for what is no hex digit.
int hex_digit(char c);

}  // namespace qmfile
