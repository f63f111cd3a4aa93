/*
 * Turns a terminal's byte stream into events for a PC: runs of scan codes, a request for the
 * command line, or mouse reports. Bytes collect in buffer_, and decode_one picks a decoder by the
 * first of them; the decoders find a key name or character and have it encoded as a chord. Each
 * decoder returns how many bytes it used, and 0 asks for more input. The final flag, set by flush,
 * makes them settle for what is there, so flush has to be called once a pending sequence has
 * waited long enough.
 */
#include "app/lib/qmpc_keys.h"

#include <iterator>

#include "sim/keyboard/input.h"
#include "sim/keyboard/keychord.h"

namespace app {

namespace {

constexpr char ESC = 0x1B;

void add_modifiers(sim::KeyChord& chord, int modifiers) {
    const char* names[] = {"lctrl", "lalt", "lshift"};
    const int bits[] = {MOD_CTRL, MOD_ALT, MOD_SHIFT};
    for (int i = 0; i < 3; ++i) {
        if (!(modifiers & bits[i]) || chord.count >= sim::MAX_CHORD_KEYS) continue;
        sim::find_key(names[i], chord.keys[chord.count++]);
    }
}

// The key goes in after its modifiers, so it is the last of the chord. The bytes are appended to
// `out`, which keeps what it already held.
bool chord_bytes(const sim::KeyCode& key, int modifiers, std::vector<uint8_t>& out) {
    sim::KeyChord chord;
    add_modifiers(chord, modifiers);
    chord.keys[chord.count++] = key;
    std::vector<uint8_t> b = sim::chord_press_bytes(chord);
    out.insert(out.end(), b.begin(), b.end());
    return true;
}

TerminalKey scan_key(std::vector<uint8_t> bytes) { return TerminalKey{TerminalKey::SCAN_CODES, std::move(bytes)}; }

// An unknown name adds nothing to `keys`. The decoders ignore the result, so such a key is dropped
// while its bytes still count as used.
bool push_named(std::vector<TerminalKey>& keys, std::string_view name, int modifiers) {
    std::vector<uint8_t> b;
    if (!key_bytes(name, modifiers, b)) return false;
    keys.push_back(scan_key(std::move(b)));
    return true;
}

bool push_char(std::vector<TerminalKey>& keys, char c, int modifiers) {
    std::vector<uint8_t> b;
    if (!char_bytes(c, modifiers, b)) return false;
    keys.push_back(scan_key(std::move(b)));
    return true;
}

// A control code typed alone: Enter, Tab, Backspace, or Ctrl with a key.
void push_control(std::vector<TerminalKey>& keys, unsigned char c, int modifiers) {
    // The named keys are tested before the range 1 to 26, which contains their codes: otherwise
    // 0x0D would come out as Ctrl+M instead of Enter. In that range 0x03 gives 'a' + 2, Ctrl+C. A
    // code that no branch matches types nothing.
    if (c == '\r') push_named(keys, "Enter", modifiers);
    else if (c == '\n') push_char(keys, 'j', modifiers | MOD_CTRL);
    else if (c == '\t') push_named(keys, "Tab", modifiers);
    else if (c == 0x7F || c == 0x08) push_named(keys, "Backspace", modifiers);
    else if (c == 0x00) push_named(keys, "Space", modifiers | MOD_CTRL);
    else if (c == ESC) push_named(keys, "Esc", modifiers);
    else if (c >= 1 && c <= 26) push_char(keys, char('a' + c - 1), modifiers | MOD_CTRL);
    else if (c == 0x1C) push_named(keys, "\\", modifiers | MOD_CTRL);
    else if (c == 0x1E) push_char(keys, '6', modifiers | MOD_CTRL | MOD_SHIFT);
    else if (c == 0x1F) push_named(keys, "-", modifiers | MOD_CTRL);
}

// The key of a "CSI number ~" sequence.
const char* tilde_key(int n) {
    // The numbering has gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so the keys
    // can't be computed from the number.
    switch (n) {
        case 1: case 7: return "Home";
        case 2: return "Ins";
        case 3: return "Del";
        case 4: case 8: return "End";
        case 5: return "PgUp";
        case 6: return "PgDn";
        case 11: return "F1";
        case 12: return "F2";
        case 13: return "F3";
        case 14: return "F4";
        case 15: return "F5";
        case 17: return "F6";
        case 18: return "F7";
        case 19: return "F8";
        case 20: return "F9";
        case 21: return "F10";
        case 23: return "F11";
        case 24: return "F12";
        default: return nullptr;
    }
}

// The key of a sequence ending in a letter (CSI or SS3).
const char* letter_key(char c) {
    switch (c) {
        case 'A': return "Up";
        case 'B': return "Down";
        case 'C': return "Right";
        case 'D': return "Left";
        case 'H': return "Home";
        case 'F': return "End";
        case 'E': return "kp5";
        case 'P': return "F1";
        case 'Q': return "F2";
        case 'R': return "F3";
        case 'S': return "F4";
        case 'M': return "kpenter";
        default: return nullptr;
    }
}

// The keypad in the terminal's application keypad mode: SS3 and a letter.
const char* keypad_key(char c) {
    // Looked up before letter_key for SS3 sequences. The two tables share only 'M', which is
    // kpenter in both, so the order changes no key.
    switch (c) {
        case 'p': return "kp0";
        case 'q': return "kp1";
        case 'r': return "kp2";
        case 's': return "kp3";
        case 't': return "kp4";
        case 'u': return "kp5";
        case 'v': return "kp6";
        case 'w': return "kp7";
        case 'x': return "kp8";
        case 'y': return "kp9";
        case 'n': return "kp.";
        case 'j': return "kp*";
        case 'k': return "kp+";
        case 'm': return "kp-";
        case 'o': return "kp/";
        case 'M': return "kpenter";
        default: return nullptr;
    }
}

// The keypad keys of the terminal's own keyboard protocol (CSI code u): the
// digits and operators, then the keys they are with NumLock off.
const char* keypad_code_point(int code) {
    // Indexed by code - FIRST, so the order of entries matters: 57417 is entry 18, kp4. The
    // nullptr entries hold the places of codes that have no key here.
    static const char* const KEYS[] = {"kp0",  "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9",
                                       "kp.",  "kp/", "kp*", "kp-", "kp+", "kpenter", nullptr, nullptr,
                                       "kp4",  "kp6", "kp8", "kp2", "kp9", "kp3", "kp7", "kp1", "kp0", "kp.", "kp5"};
    constexpr int FIRST = 57399;
    if (code < FIRST || code >= FIRST + int(std::size(KEYS))) return nullptr;
    return KEYS[code - FIRST];
}

// A key reported by its Unicode code point (CSI code;mods u, CSI 27;mods;code ~).
void push_code_point(std::vector<TerminalKey>& keys, int code, int modifiers) {
    // The keypad codes lie far above ASCII and are tried first. Other codes from 0x7F up, apart
    // from 127 itself, type nothing, as with raw bytes in decode_one.
    if (const char* k = keypad_code_point(code)) push_named(keys, k, modifiers);
    else if (code == 13) push_named(keys, "Enter", modifiers);
    else if (code == 9) push_named(keys, "Tab", modifiers);
    else if (code == 27) push_named(keys, "Esc", modifiers);
    else if (code == 127 || code == 8) push_named(keys, "Backspace", modifiers);
    else if (code >= 0x20 && code < 0x7F) push_char(keys, char(code), modifiers);
}

// The keyboard protocol's events of the modifier keys themselves (left and
// right Shift, Ctrl, Alt): made when pressed, broken when released, so that
// both Shift keys held together reach the PC as they would from its keyboard.
constexpr int KEY_PRESS = 1, KEY_RELEASE = 3;

// Returns true for every code in the table's range, even one without a key, so that the caller
// treats the sequence as handled. A repeat event sends the make code again, as only a release sets
// bit 7 (0x2A becomes 0xAA).
bool push_modifier_key(std::vector<TerminalKey>& keys, int code, int event) {
    static const char* const KEYS[] = {"lshift", "lctrl", "lalt", nullptr, nullptr, nullptr,
                                       "rshift", "rctrl", "ralt"};
    constexpr int FIRST = 57441;
    if (code < FIRST || code >= FIRST + int(std::size(KEYS))) return false;
    sim::KeyCode key;
    if (!KEYS[code - FIRST] || sim::find_key(KEYS[code - FIRST], key) != 0) return true;  // Super and the like
    std::vector<uint8_t> b;
    if (key.extended) b.push_back(0xE0);
    b.push_back(event == KEY_RELEASE ? uint8_t(key.make | 0x80) : key.make);
    keys.push_back(scan_key(std::move(b)));
    return true;
}

}  // namespace

// `out` is left untouched when the name is unknown; find_key returns 0 on success.
bool key_bytes(std::string_view name, int modifiers, std::vector<uint8_t>& out) {
    sim::KeyCode key;
    if (sim::find_key(name, key) != 0) return false;
    return chord_bytes(key, modifiers, out);
}

// The Shift that the character needs is merged by OR with the caller's modifiers, so it enters the
// chord once even when both ask for it.
bool char_bytes(char c, int modifiers, std::vector<uint8_t>& out) {
    uint8_t make = 0;
    bool shift = false;
    if (!sim::key_for_char(c, make, shift)) return false;
    return chord_bytes(sim::KeyCode{make, false}, modifiers | (shift ? MOD_SHIFT : 0), out);
}

// Whatever decode_one can't finish stays in buffer_ for the next call: ESC [ in one read and A in
// the next still give a single Up.
std::vector<TerminalKey> TerminalDecoder::feed(std::string_view bytes) {
    buffer_.append(bytes);
    std::vector<TerminalKey> keys;
    while (!buffer_.empty()) {
        size_t used = decode_one(keys, false);
        if (used == 0) break;
        buffer_.erase(0, used);
    }
    return keys;
}

std::vector<TerminalKey> TerminalDecoder::flush() {
    std::vector<TerminalKey> keys;
    while (!buffer_.empty()) {
        size_t used = decode_one(keys, true);
        // At least one byte goes in each round, so the loop ends whatever decode_one returns.
        buffer_.erase(0, used ? used : 1);
    }
    return keys;
}

size_t TerminalDecoder::decode_one(std::vector<TerminalKey>& keys, bool final) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed. The
    // buffer must not be empty here.
    unsigned char c = static_cast<unsigned char>(buffer_[0]);
    if (c == static_cast<unsigned char>(COMMAND_KEY)) {
        keys.push_back(TerminalKey{TerminalKey::COMMAND_LINE, {}});
        return 1;
    }
    if (c == ESC) return decode_escape(keys, final);
    if (c >= 0x20 && c < 0x7F) {
        push_char(keys, char(c), 0);
        return 1;
    }
    if (c >= 0x80) return 1;  // characters a PC keyboard cannot type
    push_control(keys, c, 0);
    return 1;
}

size_t TerminalDecoder::decode_escape(std::vector<TerminalKey>& keys, bool final) {
    // A lone ESC may be the Esc key or the start of a sequence; only the bytes after it, or the
    // flush, can tell.
    if (buffer_.size() < 2) {
        if (!final) return 0;
        push_named(keys, "Esc", 0);
        return 1;
    }
    char next = buffer_[1];
    if (next == '[') return decode_csi(keys, final);
    if (next == 'O') {
        if (buffer_.size() < 3) {
            if (!final) return 0;
            // Nothing followed ESC O, so it was Alt with a capital O.
            push_char(keys, 'O', MOD_ALT | MOD_SHIFT);
            return 2;
        }
        // SS3 with a modifier digit first: ESC O 5 p
        int modifiers = 0;
        size_t at = 2;
        // The digit is the modifier bits plus one: in ESC O 5 p, '5' gives 4, which is Ctrl, and
        // the key is kp0.
        if (buffer_[2] >= '2' && buffer_[2] <= '9') {
            if (buffer_.size() < 4) return final ? 3 : 0;
            modifiers = (buffer_[2] - '1') & (MOD_SHIFT | MOD_ALT | MOD_CTRL);
            at = 3;
        }
        if (const char* k = keypad_key(buffer_[at])) push_named(keys, k, modifiers);
        else if (const char* k = letter_key(buffer_[at])) push_named(keys, k, modifiers);
        return at + 1;
    }
    unsigned char n = static_cast<unsigned char>(next);
    // Only the first ESC is used, because the second may begin a sequence of its own: ESC ESC [ A
    // gives Esc and then Up.
    if (n == ESC) {
        push_named(keys, "Esc", 0);
        return 1;
    }
    // ESC before a key: the terminal's way of sending Alt with it.
    if (n >= 0x20 && n < 0x7F) push_char(keys, next, MOD_ALT);
    else push_control(keys, n, MOD_ALT);
    return 2;
}

// ESC [ < b ; x ; y M (press or move) or m (release): the terminal's mouse
// report in its SGR form. Wheel turns are left out.
size_t TerminalDecoder::decode_mouse(std::vector<TerminalKey>& keys, bool final) {
    // Reads the three numbers after ESC [ <, starting at index 3. ESC [ < 0 ; 11 ; 5 M becomes the
    // left button pressed at column 10, row 4, as the terminal counts cells from 1.
    int values[3] = {0, 0, 0}, n = 0;
    size_t i = 3;
    for (; i < buffer_.size(); ++i) {
        char c = buffer_[i];
        if (c >= '0' && c <= '9') {
            // Digits past this limit are skipped, so a long number can't overflow the int.
            if (values[n] < 100000) values[n] = values[n] * 10 + (c - '0');
        } else if (c == ';' && n < 2) {
            ++n;
        } else {
            break;
        }
    }
    // An unfinished report waits for more bytes; at a flush it is discarded whole rather than
    // typed as characters.
    if (i >= buffer_.size()) return final ? i : 0;
    char end = buffer_[i];
    if ((end != 'M' && end != 'm') || n != 2) return i + 1;
    int b = values[0];
    if (b & 64) return i + 1;  // the wheel
    TerminalKey k;
    k.kind = TerminalKey::MOUSE;
    k.column = values[1] - 1;
    k.row = values[2] - 1;
    // The low two bits are the button in the order of the Button enum, with 3 for none. The other
    // bits are ignored, so a drag, which adds 32, still counts as its button held down.
    k.button = (b & 3) == 3 ? TerminalKey::NONE : TerminalKey::Button(b & 3);
    k.pressed = end == 'M' && k.button != TerminalKey::NONE;
    keys.push_back(k);
    return i + 1;
}

size_t TerminalDecoder::decode_csi(std::vector<TerminalKey>& keys, bool final) {
    if (buffer_.size() >= 3 && buffer_[2] == '<') return decode_mouse(keys, final);
    size_t i = 2;
    while (i < buffer_.size() && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';' || buffer_[i] == ':'))
        ++i;
    // At a flush, ESC [ becomes Alt+[ and only those two bytes are used; digits after them are
    // then decoded as typed characters.
    if (i >= buffer_.size()) {
        if (!final) return 0;
        push_char(keys, '[', MOD_ALT);
        return 2;
    }
    char end = buffer_[i];
    std::vector<int> params;
    int cur = -1, event = KEY_PRESS;
    // `cur` is -1 until a digit is seen, so an omitted parameter can be told from 0 and is stored
    // as 1. From 97;5:3 this loop and the push after it make the parameters 97 and 5, with event
    // 3, a release.
    for (size_t k = 2; k < i; ++k) {
        char c = buffer_[k];
        if (c == ';') {
            params.push_back(cur < 0 ? 1 : cur);
            cur = -1;
        } else if (c == ':') {
            // The modifiers' sub-parameter is the event (press, repeat, release);
            // others (alternate keys) are ignored. Skip to the next ';'.
            if (params.size() == 1 && k + 1 < i && buffer_[k + 1] >= '1' && buffer_[k + 1] <= '3')
                event = buffer_[k + 1] - '0';
            while (k + 1 < i && buffer_[k + 1] != ';') ++k;
        } else {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            if (cur > 100000) cur = 100000;
        }
    }
    if (cur >= 0 || !params.empty()) params.push_back(cur < 0 ? 1 : cur);
    auto param = [&](size_t n, int fallback) { return n < params.size() ? params[n] : fallback; };
    // The second parameter is the modifier bits plus one: 5 gives 4, Ctrl. The mask drops bits for
    // other modifiers and locks.
    int modifiers = (param(1, 1) - 1) & (MOD_SHIFT | MOD_ALT | MOD_CTRL);
    // The key code is the first parameter of a "u" sequence but the third of 27;mods;code ~. In
    // other sequences it stays 0.
    int code = end == 'u' ? param(0, 0) : (end == '~' && param(0, 0) == 27) ? param(2, 0) : 0;
    // Must come before the release test below, since modifier keys are the ones whose release is
    // sent on.
    if (end == 'u' && push_modifier_key(keys, code, event)) return i + 1;
    if (event == KEY_RELEASE) return i + 1;  // every other key is made and broken at its press
    // 0x1D + 0x40 is 0x5D, the code of ']'. The modifiers must be exactly Ctrl; with Shift or Alt
    // added the key goes to the PC.
    if (code == COMMAND_KEY + 0x40 && modifiers == MOD_CTRL) {  // Ctrl+] reported by its key
        keys.push_back(TerminalKey{TerminalKey::COMMAND_LINE, {}});
    } else if (end == '~') {
        if (param(0, 0) == 27) push_code_point(keys, code, modifiers);  // modifyOtherKeys
        else if (const char* k = tilde_key(param(0, 0))) push_named(keys, k, modifiers);
    } else if (end == 'u') {
        push_code_point(keys, code, modifiers);
    } else if (end == 'Z') {
        push_named(keys, "Tab", MOD_SHIFT);
    } else if (const char* k = letter_key(end)) {
        push_named(keys, k, modifiers);
    }
    // Sequences that match no key are still used up whole, so their bytes are not typed into the
    // PC.
    return i + 1;
}

}  // namespace app
