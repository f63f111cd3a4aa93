/*
 * Turns keys, text and key specs into scan-code bytes and puts them in the keyboard's queue. Each
 * function with more than one byte to send builds the complete sequence first and passes it to
 * queue_scan_codes() in one go, which checks the space for all of it. A bad character or spec is
 * therefore found before the first byte is queued. The caller's time `at` is passed on unchanged
 * with each byte.
 */
#include "sim/keyboard/input.h"

#include <vector>

#include "sim/keyboard/keyboard.h"

namespace sim {

namespace {

constexpr uint8_t LEFT_SHIFT = 0x2A;

// Printable ASCII from 20h: make code, and whether Shift is needed.
struct CharKey {
    uint8_t make;
    bool shift;
};
// Indexed by character code minus 20h, so the 95 entries must stay in ASCII order from space to
// '~'. '!' is 21h, entry 1: make code 02h with Shift, the same key that types '1' without it.
constexpr CharKey PRINTABLE[95] = {
    {0x39, false}, {0x02, true},  {0x28, true},  {0x04, true},  {0x05, true},  {0x06, true},   // space ! " # $ %
    {0x08, true},  {0x28, false}, {0x0A, true},  {0x0B, true},  {0x09, true},  {0x0D, true},   // & ' ( ) * +
    {0x33, false}, {0x0C, false}, {0x34, false}, {0x35, false},                                // , - . /
    {0x0B, false}, {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false}, {0x06, false},  // 0-5
    {0x07, false}, {0x08, false}, {0x09, false}, {0x0A, false},                                // 6-9
    {0x27, true},  {0x27, false}, {0x33, true},  {0x0D, false}, {0x34, true},  {0x35, true},   // : ; < = > ?
    {0x03, true},                                                                              // @
    {0x1E, true},  {0x30, true},  {0x2E, true},  {0x20, true},  {0x12, true},  {0x21, true},   // A-F
    {0x22, true},  {0x23, true},  {0x17, true},  {0x24, true},  {0x25, true},  {0x26, true},   // G-L
    {0x32, true},  {0x31, true},  {0x18, true},  {0x19, true},  {0x10, true},  {0x13, true},   // M-R
    {0x1F, true},  {0x14, true},  {0x16, true},  {0x2F, true},  {0x11, true},  {0x2D, true},   // S-X
    {0x15, true},  {0x2C, true},                                                               // Y Z
    {0x1A, false}, {0x2B, false}, {0x1B, false}, {0x07, true},  {0x0C, true},  {0x29, false},  // [ \ ] ^ _ `
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false},  // a-f
    {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},  // g-l
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false},  // m-r
    {0x1F, false}, {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false},  // s-x
    {0x15, false}, {0x2C, false},                                                              // y z
    {0x1A, true},  {0x2B, true},  {0x1B, true},  {0x29, true},                                 // { | } ~
};

int queue_bytes(Machine& m, const std::vector<uint8_t>& bytes, Clock at) {
    return queue_scan_codes(m, std::span<const uint8_t>(bytes.data(), bytes.size()), at);
}

// The shared path of the three spec functions, which differ only in `bytes_of`, the builder of
// presses, releases or both. A spec that does not parse gives -1 with nothing queued. A full queue
// gives -1 too, but then no text is written to `error` here.
int queue_spec(Machine& m, std::string_view chord_text, Clock at, std::string* error,
               std::vector<uint8_t> (*bytes_of)(const KeyChord&)) {
    KeyChord chord;
    if (parse_key_spec(chord_text, chord, error) != 0) return -1;
    return queue_bytes(m, bytes_of(chord), at);
}

}  // namespace

int queue_scan_codes(Machine& m, std::span<const uint8_t> bytes, Clock at) {
    // Checking the whole length first refuses a sequence that does not fit, instead of queueing a
    // press whose release is lost and leaving the key held down.
    if (bytes.size() > size_t(keyboard_queue_space(m))) return -1;
    for (uint8_t b : bytes)
        if (keyboard_queue_byte(m, b, at) != 0) return -1;
    return 0;
}

int queue_scan_code(Machine& m, uint8_t code, Clock at) { return keyboard_queue_byte(m, code, at); }

int key_down(Machine& m, uint8_t make, bool extended, Clock at) {
    std::vector<uint8_t> bytes;
    append_key_bytes(bytes, KeyCode{make, extended}, false);
    return queue_bytes(m, bytes, at);
}

int key_up(Machine& m, uint8_t make, bool extended, Clock at) {
    std::vector<uint8_t> bytes;
    append_key_bytes(bytes, KeyCode{make, extended}, true);
    return queue_bytes(m, bytes, at);
}

// Press and release go into one vector, so the space check covers both together.
int press_key(Machine& m, uint8_t make, bool extended, Clock at) {
    std::vector<uint8_t> bytes;
    append_key_bytes(bytes, KeyCode{make, extended}, false);
    append_key_bytes(bytes, KeyCode{make, extended}, true);
    return queue_bytes(m, bytes, at);
}

// A key found by name is wrapped in a chord of one key, so the chord builders produce its bytes,
// special sequences included.
int key_down(Machine& m, const KeyCode& key, Clock at) { return queue_bytes(m, chord_down_bytes(KeyChord{{key}, 1}), at); }
int key_up(Machine& m, const KeyCode& key, Clock at) { return queue_bytes(m, chord_up_bytes(KeyChord{{key}, 1}), at); }
int press_key(Machine& m, const KeyCode& key, Clock at) { return queue_bytes(m, chord_press_bytes(KeyChord{{key}, 1}), at); }

// On failure `make` is left unset and `shift` is false, so callers must test the result before
// they use `make`.
bool key_for_char(char c, uint8_t& make, bool& shift) {
    shift = false;
    switch (c) {
        case '\n':
        case '\r': make = 0x1C; return true;
        case '\t': make = 0x0F; return true;
        case '\b': make = 0x0E; return true;
        case '\x1b': make = 0x01; return true;
        default: break;
    }
    // Bytes above 7Eh are refused whether char is signed or not: as negative values they fail the
    // first test, as positive ones the second. This also keeps the table index within 0 to 94.
    if (c < 0x20 || c > 0x7E) return false;
    make = PRINTABLE[c - 0x20].make;
    shift = PRINTABLE[c - 0x20].shift;
    return true;
}

// Each character carries its own Shift press and release, even between two capitals: "A" becomes
// 2A 1E 9E AA and "a" just 1E 9E. Empty text queues nothing and returns 0.
int type_text(Machine& m, std::string_view text, Clock at) {
    std::vector<uint8_t> bytes;
    for (char c : text) {
        uint8_t make;
        bool shift;
        if (!key_for_char(c, make, shift)) return -1;
        if (shift) bytes.push_back(LEFT_SHIFT);
        bytes.push_back(make);
        // A break code is the make code with bit 7 set, so 1Eh is released by 9Eh.
        bytes.push_back(uint8_t(make | 0x80));
        if (shift) bytes.push_back(LEFT_SHIFT | 0x80);
    }
    return queue_bytes(m, bytes, at);
}

int press_keys(Machine& m, std::string_view chord_text, Clock at, std::string* error) {
    return queue_spec(m, chord_text, at, error, &chord_press_bytes);
}

int keys_down(Machine& m, std::string_view chord_text, Clock at, std::string* error) {
    return queue_spec(m, chord_text, at, error, &chord_down_bytes);
}

int keys_up(Machine& m, std::string_view chord_text, Clock at, std::string* error) {
    return queue_spec(m, chord_text, at, error, &chord_up_bytes);
}

}  // namespace sim
