// Key specs: "Enter", "F7", "alt+F7", "ctrl+alt+L", "rctrl+F1", "lshift+rshift",
// "Pause", "kp5", "PgDn" ... and the scan-code bytes they stand for. Names are
// case-insensitive; keys are joined with '+'; a chord is made in order and
// broken in reverse.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// One physical key: its make code and whether it sends the E0 prefix.
// Pause and PrtSc send sequences of their own and are marked here.
struct KeyCode {
    uint8_t make = 0;
    bool extended = false;
    enum Special : uint8_t { NONE, PAUSE, PRINT_SCREEN } special = NONE;
};

constexpr int MAX_CHORD_KEYS = 8;

struct KeyChord {
    KeyCode keys[MAX_CHORD_KEYS];
    int count = 0;
};

// The key a name stands for ("a", "F7", "lctrl", "kpenter", "Up", ";" ...).
// Returns 0, or -1 for an unknown name.
int find_key(std::string_view name, KeyCode& key);

// Parses a chord_text into its keys. Returns 0, or -1 with a message in `error`.
int parse_key_spec(std::string_view chord_text, KeyChord& chord, std::string* error = nullptr);

// The bytes of pressing (all makes in order) and releasing (all breaks in
// reverse) a chord, and of both in turn.
std::vector<uint8_t> chord_down_bytes(const KeyChord& chord);
std::vector<uint8_t> chord_up_bytes(const KeyChord& chord);
std::vector<uint8_t> chord_press_bytes(const KeyChord& chord);

// The make (or break) bytes of one key, with its E0 prefix.
void append_key_bytes(std::vector<uint8_t>& out, const KeyCode& key, bool release);

// Parses `chord_text` and gives the bytes of pressing and releasing it. Returns 0 or -1.
int key_spec_bytes(std::string_view chord_text, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace sim
