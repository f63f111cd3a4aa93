// CHOICE [/C[:]keys] [/N] [/S] [/T[:]c,nn] [text]: asks for one of a set of
// keys and ends with its position in the set as the exit code, for batch files.
#include <cctype>
#include <string>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"

namespace sim::shell {

namespace {

// Returned for a bad command line; valid answers count from 1.
constexpr uint8_t CHOICE_ERROR = 255;

// The defaults stand for a call without switches. A `timeout_key` of 0 means that no time-out was
// asked for.
struct ChoiceOptions {
    std::string keys = "YN";
    bool show_keys = true;
    bool case_sensitive = false;
    char timeout_key = 0;
    int timeout_seconds = 0;
    std::string text;
};

// Reads the command tail from the program's PSP: a length byte, then the characters, of which at
// most 126 are taken.
std::string tail_text() {
    uint16_t psp = pc::dos_get_psp();
    uint8_t n = pc::peekb(psp, pc::PSP_TAIL_LENGTH);
    std::string t;
    for (uint8_t i = 0; i < n && i < 126; ++i) t += char(pc::peekb(psp, uint16_t(pc::PSP_TAIL + i)));
    return t;
}

// Takes the part after /T: ":N,05" gives key N and 5 seconds. At least one digit must follow the
// comma, and more than 99 seconds is refused.
bool parse_timeout(std::string_view v, ChoiceOptions& o) {
    if (!v.empty() && v[0] == ':') v.remove_prefix(1);
    if (v.size() < 3 || v[1] != ',') return false;
    o.timeout_key = v[0];
    o.timeout_seconds = 0;
    for (char c : v.substr(2)) {
        if (c < '0' || c > '9') return false;
        o.timeout_seconds = o.timeout_seconds * 10 + (c - '0');
    }
    return o.timeout_seconds <= 99;
}

// Switches count just at the front; the first word without a slash starts the prompt text, and
// later slashes belong to it. False means an unknown switch or a bad value.
bool parse(std::string_view rest, ChoiceOptions& o) {
    rest = trim(rest);
    while (rest.size() >= 2 && rest[0] == '/') {
        size_t end = rest.find_first_of(" \t");
        std::string_view sw = rest.substr(0, end);
        char c = char(std::toupper(static_cast<unsigned char>(sw[1])));
        std::string_view value = sw.substr(2);
        if (c == 'C') {
            if (!value.empty() && value[0] == ':') value.remove_prefix(1);
            if (value.empty()) return false;
            o.keys = std::string(value);
        } else if (c == 'N') {
            o.show_keys = false;
        } else if (c == 'S') {
            o.case_sensitive = true;
        } else if (c == 'T') {
            if (!parse_timeout(value, o)) return false;
        } else {
            return false;
        }
        rest = end == std::string_view::npos ? std::string_view() : trim(rest.substr(end));
    }
    o.text = std::string(rest);
    return true;
}

// Gives the first match, counted from 0, or -1. Case is ignored unless /S was given.
int index_of(const ChoiceOptions& o, char c) {
    for (size_t i = 0; i < o.keys.size(); ++i) {
        char k = o.keys[i];
        bool same = o.case_sensitive ? k == c : std::toupper(static_cast<unsigned char>(k)) ==
                                                    std::toupper(static_cast<unsigned char>(c));
        if (same) return int(i);
    }
    return -1;
}

constexpr int TIMED_OUT = -1;

// Waits for a key (its character), or until the time-out (0: none) has passed.
int wait_key(int seconds) {
    uint32_t start = pc::bios_ticks();
    // The BIOS clock ticks about 18.2 times a second, written as 182/10 to stay in whole numbers:
    // 5 seconds are 91 ticks.
    uint32_t limit = uint32_t(seconds) * 182 / 10;
    for (;;) {
        uint16_t key = 0;
        // Tested before the time-out, so a key already waiting wins. The mask keeps results within
        // 0 to 255, apart from TIMED_OUT.
        if (pc::bios_key_ready(key)) return pc::bios_read_key() & 0xFF;
        if (seconds && pc::bios_ticks() - start >= limit) return TIMED_OUT;
    }
}

}  // namespace

int choice_main() {
    ChoiceOptions o;
    // A time-out key outside the set is refused here, since the loop below would never accept it
    // as an answer.
    if (!parse(tail_text(), o) || (o.timeout_key && index_of(o, o.timeout_key) < 0)) {
        error_line("CHOICE: invalid switch or choice");
        return CHOICE_ERROR;
    }
    std::string prompt = o.text;
    if (o.show_keys) {
        prompt += "[";
        // Puts a comma before each key but the first: the text "Go on" with keys YN becomes "Go
        // on[Y,N]?".
        for (size_t i = 0; i < o.keys.size(); ++i) prompt += std::string(i ? "," : "") + o.keys[i];
        prompt += "]?";
    }
    out(prompt);
    for (;;) {
        // Each wait starts the time-out afresh, so a wrong key gives the user the full time again.
        int key = wait_key(o.timeout_key ? o.timeout_seconds : 0);
        char c = key == TIMED_OUT ? o.timeout_key : char(key);
        int at = index_of(o, c);
        if (at < 0) {
            out("\a");
            continue;
        }
        // Shows the key as the set spells it, so "y" typed for "YN" appears as "Y". The result
        // below is then 1, and 2 for "N".
        out_line(std::string(1, o.keys[size_t(at)]));
        return at + 1;
    }
}

}  // namespace sim::shell
