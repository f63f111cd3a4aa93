// Terminal keys as scan codes: the bytes a terminal sends (characters,
// control codes, escape sequences with the terminal's modifier reporting)
// decoded into the make and break codes a PC keyboard would send.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The key that opens qmpc's command line instead of going to the PC: Ctrl+].
constexpr char COMMAND_KEY = 0x1D;

struct TerminalKey {
    enum Kind { SCAN_CODES, COMMAND_LINE, MOUSE } kind = SCAN_CODES;
    std::vector<uint8_t> bytes;  // modifiers made, the key made and broken, modifiers broken
    // MOUSE: the terminal cell (from 0) and what the button did there.
    int column = 0, row = 0;
    enum Button { LEFT, MIDDLE, RIGHT, NONE } button = NONE;
    bool pressed = false;  // a press (or a move with the button down); false: a release or a plain move
};

// Modifier bits as terminals report them (the xterm parameter minus one).
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4;

// The scan codes of a key named as in scripts ("Up", "F7", "a") with modifiers.
bool key_bytes(std::string_view name, int modifiers, std::vector<uint8_t>& out);
// The scan codes of typing character `c` with modifiers (Shift added where `c` needs it).
bool char_bytes(char c, int modifiers, std::vector<uint8_t>& out);

class TerminalDecoder {
public:
    // Feeds bytes read from the terminal; returns the keys they complete.
    std::vector<TerminalKey> feed(std::string_view bytes);
    // An escape sequence begun but not finished: after a short wait it is the Esc key
    // (and whatever followed it).
    bool pending() const { return !buffer_.empty(); }
    std::vector<TerminalKey> flush();

private:
    // Decodes one key at the start of buffer_; returns the bytes it used, 0 when
    // the sequence is not complete yet.
    size_t decode_one(std::vector<TerminalKey>& keys, bool final);
    size_t decode_escape(std::vector<TerminalKey>& keys, bool final);
    size_t decode_csi(std::vector<TerminalKey>& keys, bool final);
    size_t decode_mouse(std::vector<TerminalKey>& keys, bool final);
    std::string buffer_;
};

}  // namespace app
