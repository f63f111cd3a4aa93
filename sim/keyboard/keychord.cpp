/*
 * Turns a textual key chord into the set 1 scan-code bytes of pressing and releasing it. The text
 * is split at its plus signs, each part is looked up first by rule and then in a table, and the
 * resulting keys are kept in written order. Byte generation walks that order forwards for makes
 * and backwards for breaks. Pause and PrtSc take a path of their own, since their bytes depend on
 * which modifiers come earlier in the chord. No state is kept between calls.
 */
#include "sim/keyboard/keychord.h"

#include <array>
#include <cctype>

namespace sim {

namespace {

// Names are stored in lower case because find_key lowers its input before comparing. Several names
// may share one key.
struct NamedKey {
    std::string_view name;
    uint8_t make;
    bool extended;
    KeyCode::Special special = KeyCode::NONE;
};

// Letters, digits and F1-F12 are found by rule; everything else by name.
constexpr NamedKey NAMED_KEYS[] = {
    {"esc", 0x01, false}, {"escape", 0x01, false}, {"backspace", 0x0E, false}, {"bs", 0x0E, false},
    {"tab", 0x0F, false}, {"enter", 0x1C, false}, {"return", 0x1C, false}, {"space", 0x39, false},
    {"-", 0x0C, false}, {"minus", 0x0C, false}, {"=", 0x0D, false}, {"equals", 0x0D, false},
    {"[", 0x1A, false}, {"]", 0x1B, false}, {";", 0x27, false}, {"'", 0x28, false},
    {"`", 0x29, false}, {"\\", 0x2B, false}, {",", 0x33, false}, {"comma", 0x33, false},
    {".", 0x34, false}, {"period", 0x34, false}, {"/", 0x35, false}, {"slash", 0x35, false},
    {"shift", 0x2A, false}, {"lshift", 0x2A, false}, {"rshift", 0x36, false},
    {"ctrl", 0x1D, false}, {"lctrl", 0x1D, false}, {"rctrl", 0x1D, true},
    {"alt", 0x38, false}, {"lalt", 0x38, false}, {"ralt", 0x38, true},
    {"capslock", 0x3A, false}, {"numlock", 0x45, false}, {"scrolllock", 0x46, false},
    {"kp0", 0x52, false}, {"kp1", 0x4F, false}, {"kp2", 0x50, false}, {"kp3", 0x51, false},
    {"kp4", 0x4B, false}, {"kp5", 0x4C, false}, {"kp6", 0x4D, false}, {"kp7", 0x47, false},
    {"kp8", 0x48, false}, {"kp9", 0x49, false}, {"kpdot", 0x53, false}, {"kp.", 0x53, false},
    {"kpminus", 0x4A, false}, {"kp-", 0x4A, false}, {"kpplus", 0x4E, false}, {"kp+", 0x4E, false},
    {"kpstar", 0x37, false}, {"kp*", 0x37, false}, {"kpslash", 0x35, true}, {"kp/", 0x35, true},
    {"kpenter", 0x1C, true},
    {"home", 0x47, true}, {"up", 0x48, true}, {"pgup", 0x49, true}, {"pageup", 0x49, true},
    {"left", 0x4B, true}, {"right", 0x4D, true}, {"end", 0x4F, true}, {"down", 0x50, true},
    {"pgdn", 0x51, true}, {"pagedown", 0x51, true}, {"ins", 0x52, true}, {"insert", 0x52, true},
    {"del", 0x53, true}, {"delete", 0x53, true},
    {"lwin", 0x5B, true}, {"rwin", 0x5C, true}, {"menu", 0x5D, true}, {"sysrq", 0x54, false},
    {"pause", 0x45, false, KeyCode::PAUSE}, {"prtsc", 0x37, true, KeyCode::PRINT_SCREEN},
    {"printscreen", 0x37, true, KeyCode::PRINT_SCREEN},
};

// A letter's make code is its row's start plus its position: 'd' is at 2 in the second row, so 1Eh
// + 2 = 20h.
constexpr std::string_view LETTER_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t LETTER_ROW_START[] = {0x10, 0x1E, 0x2C};

// The cast matters: std::tolower is undefined for negative char values other than EOF.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects a lower-case name and leaves `key` alone when it returns false. Zero is special because
// its key lies after 9: '1' to '9' give 02h to 0Ah, '0' gives 0Bh.
bool find_by_rule(const std::string& name, KeyCode& key) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        key = KeyCode{uint8_t(name[0] == '0' ? 0x0B : 0x02 + (name[0] - '1')), false};
        return true;
    }
    for (int row = 0; row < 3 && name.size() == 1; ++row) {
        auto at = LETTER_ROWS[row].find(name[0]);
        if (at != std::string_view::npos) {
            key = KeyCode{uint8_t(LETTER_ROW_START[row] + at), false};
            return true;
        }
    }
    // A lone "f" was already taken as a letter above. F1 to F10 run from 3Bh (F7 is 3Bh + 6 =
    // 41h), but F11 and F12 continue at 57h, hence two ranges.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 10) key = KeyCode{uint8_t(0x3B + n - 1), false};
        else if (n == 11 || n == 12) key = KeyCode{uint8_t(0x57 + n - 11), false};
        else return false;
        return true;
    }
    return false;
}

// Ignores the E0 prefix on purpose of the match: left and right Ctrl share 1Dh, left and right Alt
// share 38h.
bool is_modifier(const KeyCode& k, uint8_t make) { return k.special == KeyCode::NONE && k.make == make; }

// Pause and PrtSc send different bytes while Ctrl, Shift or Alt are down.
struct HeldModifiers {
    bool ctrl = false, shift = false, alt = false;
};

// Alt is tested before Ctrl and Shift, so ctrl+alt+prtsc also gives SysRq. With no modifier, PrtSc
// is wrapped in a fake left Shift (E0 2A before the make, E0 AA after the break); with Ctrl or
// Shift held the wrapper is left out.
void append_special(std::vector<uint8_t>& out, const KeyCode& key, bool release, HeldModifiers held) {
    if (key.special == KeyCode::PAUSE) {
        if (release) return;  // Pause sends everything on the press
        if (held.ctrl) out.insert(out.end(), {0xE0, 0x46, 0xE0, 0xC6});  // Ctrl+Break
        else out.insert(out.end(), {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
        return;
    }
    if (held.alt) {  // Alt+PrtSc is SysRq
        out.push_back(release ? 0xD4 : 0x54);
        return;
    }
    if (held.ctrl || held.shift) {
        out.insert(out.end(), {0xE0, uint8_t(release ? 0xB7 : 0x37)});
        return;
    }
    if (release) out.insert(out.end(), {0xE0, 0xB7, 0xE0, 0xAA});
    else out.insert(out.end(), {0xE0, 0x2A, 0xE0, 0x37});
}

// Looks only at keys before `index`. Those are down both when the key is pressed and when it is
// released, because release runs in reverse, so make and break choose the same form.
HeldModifiers held_before(const KeyChord& chord, int index) {
    HeldModifiers h;
    for (int i = 0; i < index; ++i) {
        const KeyCode& k = chord.keys[i];
        h.ctrl |= is_modifier(k, 0x1D);
        h.alt |= is_modifier(k, 0x38);
        h.shift |= is_modifier(k, 0x2A) || is_modifier(k, 0x36);
    }
    return h;
}

void append_chord_key(std::vector<uint8_t>& out, const KeyChord& chord, int i, bool release) {
    const KeyCode& k = chord.keys[i];
    if (k.special != KeyCode::NONE) append_special(out, k, release, held_before(chord, i));
    else append_key_bytes(out, k, release);
}

}  // namespace

// Writes `key` only on success.
int find_key(std::string_view name, KeyCode& key) {
    std::string n = lower(name);
    if (n.empty()) return -1;
    if (find_by_rule(n, key)) return 0;
    for (const NamedKey& k : NAMED_KEYS) {
        if (k.name == n) {
            key = KeyCode{k.make, k.extended, k.special};
            return 0;
        }
    }
    return -1;
}

// On failure `chord` keeps the keys parsed so far, so callers must check the result before using
// it.
int parse_key_spec(std::string_view chord_text, KeyChord& chord, std::string* error) {
    chord = KeyChord{};
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return -1;
    };
    size_t start = 0;
    for (;;) {
        // "ctrl++" splits at 4, then the '+' at 5 starts a part and the search moves past it,
        // giving "ctrl" and "+". A trailing '+', as in "ctrl+", leaves an empty part and fails.
        size_t plus = chord_text.find('+', start);
        // A '+' right at the start of a part is the key itself ("ctrl++", "+"), and so is the '+' of "kp+".
        if (plus == start || (plus == start + 2 && lower(chord_text.substr(start, 2)) == "kp")) plus = chord_text.find('+', plus + 1);
        std::string_view part = chord_text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        KeyCode key;
        // A bare '+' is not in the name table; it stands for the keypad plus, which needs no
        // Shift.
        if (part == "+") key = KeyCode{0x4E, false};
        else if (find_key(part, key) != 0)
            return fail(part.empty() ? "empty key name in '" + std::string(chord_text) + "'"
                                     : "unknown key '" + std::string(part) + "'");
        if (chord.count == MAX_CHORD_KEYS) return fail("too many keys in '" + std::string(chord_text) + "'");
        chord.keys[chord.count++] = key;
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return 0;
}

// Ignores `special`, so Pause and PrtSc must go through append_chord_key to get their full
// sequences. A break is the make with bit 7 set: Up gives E0 48, then E0 C8.
void append_key_bytes(std::vector<uint8_t>& out, const KeyCode& key, bool release) {
    if (key.extended) out.push_back(0xE0);
    out.push_back(release ? uint8_t(key.make | 0x80) : key.make);
}

std::vector<uint8_t> chord_down_bytes(const KeyChord& chord) {
    std::vector<uint8_t> out;
    for (int i = 0; i < chord.count; ++i) append_chord_key(out, chord, i, false);
    return out;
}

std::vector<uint8_t> chord_up_bytes(const KeyChord& chord) {
    std::vector<uint8_t> out;
    for (int i = chord.count - 1; i >= 0; --i) append_chord_key(out, chord, i, true);
    return out;
}

// For "alt+F7" this gives 38 41 C1 B8.
std::vector<uint8_t> chord_press_bytes(const KeyChord& chord) {
    std::vector<uint8_t> out = chord_down_bytes(chord);
    std::vector<uint8_t> up = chord_up_bytes(chord);
    out.insert(out.end(), up.begin(), up.end());
    return out;
}

// Replaces the contents of `out` on success and leaves them untouched on failure.
int key_spec_bytes(std::string_view chord_text, std::vector<uint8_t>& out, std::string* error) {
    KeyChord chord;
    if (parse_key_spec(chord_text, chord, error) != 0) return -1;
    out = chord_press_bytes(chord);
    return 0;
}

}  // namespace sim
