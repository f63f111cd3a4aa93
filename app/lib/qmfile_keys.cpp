#include "app/lib/qmfile_keys.h"

#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "sim/keyboard/keymap.h"
#include "up/mani_tst.h"

namespace qmfile {

namespace {

constexpr std::array<const char*, 0x59> PLAIN_KEYS = {
    "", "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "left Ctrl", "A", "S",
    "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "left Shift", "\\", "Z", "X", "C", "V",
    "B", "N", "M", ",", ".", "/", "right Shift", "Keypad *", "left Alt", "Space", "CapsLock", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "NumLock", "ScrollLock", "Keypad 7", "Keypad 8", "Keypad 9",
    "Keypad -", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad +", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 0",
    "Keypad .", "SysRq", "", "\\ (102nd key)", "F11", "F12",
};

const char* grey_key(uint8_t scan) {
    switch (scan) {
        case 0x1C: return "Keypad Enter";
        case 0x1D: return "right Ctrl";
        case 0x35: return "Keypad /";
        case 0x37: return "PrintScreen";
        case 0x38: return "right Alt";
        case 0x47: return "Home";
        case 0x48: return "Up";
        case 0x49: return "PageUp";
        case 0x4B: return "Left";
        case 0x4D: return "Right";
        case 0x4F: return "End";
        case 0x50: return "Down";
        case 0x51: return "PageDown";
        case 0x52: return "Insert";
        case 0x53: return "Delete";
        default: return nullptr;
    }
}

struct Bit {
    uint16_t mask;
    const char* name;
};

constexpr Bit STATE_BITS[] = {
    {up::TST_RSHIFT, "right Shift"}, {up::TST_LSHIFT, "left Shift"}, {up::TST_RALT, "right Alt"},
    {up::TST_LALT, "left Alt"},      {up::TST_RCTRL, "right Ctrl"},  {up::TST_LCTRL, "left Ctrl"},
    {up::TST_NUMLOCK, "NumLock on"}, {up::TST_E0, "E0"},             {up::TST_E1, "E1"},
    {up::TST_CAPSLOCK, "CapsLock on"},
};
constexpr Bit CARE_BITS[] = {
    {up::TST_CARE_NUMLOCK, "NumLock"}, {up::TST_CARE_SHIFT, "Shift"}, {up::TST_CARE_RALT, "right Alt"},
    {up::TST_CARE_LALT, "left Alt"},   {up::TST_CARE_CTRL, "Ctrl"},   {up::TST_CARE_CAPSLOCK, "CapsLock"},
};

std::string joined(uint16_t word, const Bit* bits, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (!(word & bits[i].mask)) continue;
        if (!s.empty()) s += ", ";
        s += bits[i].name;
    }
    return s;
}

// One-word names of the keys that type, by make code, as used in key-word
// names; letters in capitals ("Ctrl+L"), the keypad's cursor keys by what they
// do without NumLock.
const char* word_key_base(uint8_t make) {
    static constexpr std::array<const char*, 0x59> BASE = {
        "", "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab",
        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "", "A", "S",
        "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "", "\\", "Z", "X", "C", "V",
        "B", "N", "M", ",", ".", "/", "", "Keypad*", "", "Space", "", "F1", "F2", "F3",
        "F4", "F5", "F6", "F7", "F8", "F9", "F10", "", "", "KeypadHome", "KeypadUp", "KeypadPageUp",
        "Keypad-", "KeypadLeft", "Keypad5", "KeypadRight", "Keypad+", "KeypadEnd", "KeypadDown", "KeypadPageDown",
        "KeypadInsert", "KeypadDelete", "", "", "", "F11", "F12",
    };
    return make < BASE.size() ? BASE[make] : "";
}

// The grey keys that type: the cursor block by its names above, keypad Enter
// and slash in one word each.
const char* grey_word_base(uint8_t make) {
    if (make == 0x1C) return "KeypadEnter";
    if (make == 0x35) return "Keypad/";
    return make >= 0x47 ? grey_key(make) : nullptr;
}

bool printable(uint8_t ch) { return ch > 0x20 && ch < 0x7F; }

// Every named key word: the BIOS's words of each key alone and with Shift,
// Ctrl or Alt, in that order, so that the first name of a word is its plainest.
class WordNames {
public:
    WordNames() {
        for (uint8_t make = 1; make <= 0x58; ++make) {
            const sim::KeyWords* k = sim::key_words(make);
            std::string base = word_key_base(make);
            if (!k || base.empty()) continue;
            uint16_t digit = sim::keypad_digit_word(make);
            if (digit) add(std::string("Keypad") + char(digit & 0xFF), digit);
            add(typed_name(k->normal, base, ""), k->normal);
            if (!digit) add(typed_name(k->shift, base, "Shift+"), k->shift);  // Shift makes a keypad key a digit
            add("Ctrl+" + base, k->ctrl);
            add("Alt+" + base, k->alt);
        }
        for (uint8_t make = 0x1C; make <= 0x53; ++make) {
            const char* grey = grey_word_base(make);
            if (!grey) continue;
            add(grey, sim::grey_key_word(make, false, false));
            add(std::string("Ctrl+") + grey, sim::grey_key_word(make, true, false));
            add(std::string("Alt+") + grey, sim::grey_key_word(make, false, true));
        }
        add("Ctrl+PrintScreen", 0x7200);
        add("Ctrl+Break", 0x0000);
    }
    const std::vector<std::pair<std::string, uint16_t>>& all() const { return all_; }
    const std::string* name_of(uint16_t w) const {
        auto it = first_.find(w);
        return it == first_.end() ? nullptr : &all_[it->second].first;
    }
    std::optional<uint16_t> word_of(const std::string& name) const {
        auto it = by_name_.find(name);
        if (it == by_name_.end()) return std::nullopt;
        return it->second;
    }

private:
    // A word that types a character is named by it ("q", "!"), unless an
    // earlier key took that name (the keypad's "-" after the main one).
    std::string typed_name(uint16_t w, const std::string& base, const char* modifier) {
        uint8_t ch = uint8_t(w & 0xFF);
        std::string own(1, char(ch));
        if (printable(ch) && !by_name_.count(own)) return own;
        return modifier + base;
    }
    void add(const std::string& name, uint16_t w) {
        if (name.empty() || by_name_.count(name)) return;
        if (w == 0 && name != "Ctrl+Break") return;  // the combination types nothing
        by_name_[name] = w;
        all_.emplace_back(name, w);
        first_.emplace(w, all_.size() - 1);
    }
    std::vector<std::pair<std::string, uint16_t>> all_;
    std::map<std::string, uint16_t> by_name_;
    std::map<uint16_t, size_t> first_;
};

const WordNames& word_names() {
    static const WordNames names;
    return names;
}

}  // namespace

std::string key_word_name(uint16_t key_word) {
    const std::string* name = word_names().name_of(key_word);
    return name ? *name : std::string();
}

std::optional<uint16_t> key_word_by_name(const std::string& name) { return word_names().word_of(name); }

const std::vector<std::pair<std::string, uint16_t>>& key_word_names() { return word_names().all(); }

std::string legacy_key_word_label(uint16_t key_word) {
    uint8_t ch = uint8_t(key_word & 0xFF), scan = uint8_t(key_word >> 8);
    if (ch > 0x20 && ch < 0x7F) return std::string("'") + char(ch) + "'";
    if (ch == 0x20) return "Space";
    return key_name(scan, ch == 0xE0 ? up::TST_E0 : 0);
}

std::string hex(uint32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string key_name(uint8_t scan, uint16_t shift_word) {
    if (scan == 0x45 && (shift_word & up::TST_E1)) return "Pause";
    if (shift_word & up::TST_E0) {
        if (const char* grey = grey_key(scan)) return grey;
    }
    if (scan < PLAIN_KEYS.size() && PLAIN_KEYS[scan][0]) return PLAIN_KEYS[scan];
    return "key " + hex(scan, 2) + "h";
}

std::string scan_text(uint8_t scan, uint16_t shift_word) { return hex(scan, 2) + "h " + key_name(scan, shift_word); }

std::string shift_word_text(uint16_t w) {
    std::string held = joined(w, STATE_BITS, std::size(STATE_BITS));
    std::string cares = joined(w, CARE_BITS, std::size(CARE_BITS));
    std::string s = hex(w, 4) + "h (" + (held.empty() ? "nothing held" : held);
    if (!cares.empty()) s += "; cares for " + cares;
    return s + ")";
}

std::string key_word_text(uint16_t key_word) {
    std::string name = key_word_name(key_word);
    return hex(key_word, 4) + "h" + (name.empty() ? "" : " " + name);
}

std::string quote_bytes(const std::string& bytes) {
    std::string s = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = uint8_t(bytes[i]);
        // A backslash that would read back as the start of \xHH or \", or as
        // an escaped closing quote, is written as \x5C.
        bool reads_as_escape = c == '\\' && (i + 1 == bytes.size() || bytes[i + 1] == '"' ||
                                              (i + 3 < bytes.size() && bytes[i + 1] == 'x' &&
                                               hex_digit(bytes[i + 2]) >= 0 && hex_digit(bytes[i + 3]) >= 0));
        if (c == '"') s += "\\\"";
        else if (c >= 0x20 && c < 0x7F && !reads_as_escape) s += char(c);
        else s += "\\x" + hex(c, 2);
    }
    return s + "\"";
}

size_t unescape_one(const std::string& s, size_t i, std::string& out) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') {
        out += '"';
        return i + 2;
    }
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && hex_digit(s[i + 2]) >= 0 && hex_digit(s[i + 3]) >= 0) {
        out += char(hex_digit(s[i + 2]) * 16 + hex_digit(s[i + 3]));
        return i + 4;
    }
    out += s[i];
    return i + 1;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace qmfile
