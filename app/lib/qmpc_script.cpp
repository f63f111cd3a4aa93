/*
 * Runs scenario scripts against the virtual PC, one command a line. run_line splits off the
 * command word and run_command dispatches it; each command returns an empty string on success or
 * the reason it failed, and run_script reports that reason with the line. Commands that send keys
 * let the machine run until the input is taken, so the next command meets a screen that had time
 * to react. Virtual time passes only inside commands, through the settling loops, wait and idle.
 */
#include "app/lib/qmpc_script.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <vector>

#include "app/lib/qmpc_screenshot.h"
#include "app/lib/qmpc_status.h"
#include "app/lib/script_words.h"
#include "pc/memory.h"
#include "sim/keyboard/bios_buffer.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard.h"
#include "sim/shell/shell.h"
#include "sim/video/screen.h"

namespace app {

namespace {

// Bounds the settling loops in virtual time, so a program that never reads its keys cannot hang
// the script.
constexpr sim::Clock INPUT_SETTLE_LIMIT = 2 * sim::SECOND;

bool parse_unsigned(std::string_view s, uint64_t& v) {
    // Twelve digits at most keep the sum far below the 64-bit limit, so the loop needs no overflow
    // check. An empty string is no number.
    if (s.empty() || s.size() > 12) return false;
    v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + uint64_t(c - '0');
    }
    return true;
}

bool parse_hex_byte(std::string_view s, uint8_t& b) {
    // Accepts 1D, 0x1D and 1Dh alike. The size tests leave a bare "0x" or "h" whole, and the digit
    // loop then rejects it.
    if (s.size() > 2 && (s.substr(0, 2) == "0x" || s.substr(0, 2) == "0X")) s.remove_prefix(2);
    if (s.size() > 1 && (s.back() == 'h' || s.back() == 'H')) s.remove_suffix(1);
    if (s.empty() || s.size() > 2) return false;
    unsigned v = 0;
    for (char c : s) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (std::tolower(static_cast<unsigned char>(c)) >= 'a' && std::tolower(static_cast<unsigned char>(c)) <= 'f')
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
        if (d < 0) return false;
        // "1D" gives 1, then 1 * 16 + 13 = 29. The limit of two digits keeps the result within a
        // byte.
        v = v * 16 + unsigned(d);
    }
    b = uint8_t(v);
    return true;
}

}  // namespace

std::string ScriptRunner::run_line(std::string_view line) {
    std::string_view rest = trim(line);
    if (rest.empty() || rest[0] == '#') return {};
    // first_word also cuts the word off the front of `rest`, which leaves the arguments. Only the
    // command is lowered; the arguments keep their case, as typed text and screen text need it.
    std::string command = lower(first_word(rest));
    return run_command(command, rest);
}

// After the first shell ended (EXIT at the top-level prompt) the PC runs no
// more: its screen is frozen, so no command could test anything there.
bool ScriptRunner::stopped() { return pc_.finished() && !sim::shell_running(pc_.machine()); }

std::string ScriptRunner::run_command(const std::string& command, std::string_view rest) {
    // Tested before every command, even those that merely look at the screen. Blank and comment
    // lines have returned earlier and still pass.
    if (stopped())
        return "the PC has stopped (its shell ended with EXIT): " + in_quotes(command) +
               " would act on a machine that no longer runs";
    if (command == "run") {
        // The text goes in without Enter, so that there is a point between the two at which to
        // wait for buffer room.
        if (std::string e = type(rest); !e.empty()) return e;
        // Keys typed faster than the program takes them overflow the BIOS
        // buffer (a full DOS line rings the bell); Enter waits for room.
        settle_bios_buffer();
        if (std::string e = type("\r"); !e.empty()) return e;
        return idle();
    }
    if (command == "type") return type(rest);
    if (command == "expect") return expect(rest);
    // Comments are cut only from here on: the text of run and type may itself contain a #. expect
    // gets the whole line too and cuts the comment itself, after its screen forms.
    rest = without_comment(rest);
    if (command == "key") return key(rest);
    if (command == "make") return scan_codes(rest, false);
    if (command == "break") return scan_codes(rest, true);
    if (command == "wait") return wait(rest);
    if (command == "idle") return rest.empty() ? idle() : "idle takes nothing after it";
    if (command == "screen") {
        if (!rest.empty()) return "screen takes nothing after it";
        print_screen();
        return {};
    }
    if (command == "screenshot") {
        if (rest.empty()) return "screenshot needs a file name, for example screenshot login.png";
        // The file name is all that is left of the line, so it may contain blanks.
        return write_png(draw_screen(read_screen(pc_.machine())), std::string(rest));
    }
    if (command == "status" || command == "errorlevel") {
        if (!rest.empty()) return command + " takes nothing after it";
        if (command == "errorlevel") out_ << errorlevel_line(pc_) << '\n';
        else
            for (const std::string& line : status_lines(pc_)) out_ << line << '\n';
        // Flushed at once, so the output appears while a long script is still running.
        out_.flush();
        return {};
    }
    return "unknown command " + in_quotes(command);
}

std::string ScriptRunner::type(std::string_view text) {
    if (sim::type_text(pc_.machine(), text) != 0) return "cannot type " + in_quotes(text) + " (a character without a key)";
    // Lets the program take the keys before the next command runs. A timeout here is no failure:
    // settle_input returns nothing either way.
    settle_input();
    return {};
}

std::string ScriptRunner::key(std::string_view keys) {
    if (keys.empty()) return "key needs a key, for example key alt+F7";
    std::string error;
    if (sim::press_keys(pc_.machine(), keys, 0, &error) != 0)
        return "bad key " + in_quotes(keys) + (error.empty() ? "" : ": " + error);
    settle_input();
    return {};
}

// Parses all the bytes before it queues any, so one bad word means that nothing is sent. "break E0
// 1D" queues E0 9D.
std::string ScriptRunner::scan_codes(std::string_view hex, bool release) {
    std::vector<uint8_t> bytes;
    for (std::string_view rest = hex; !rest.empty();) {
        std::string_view w = first_word(rest);
        uint8_t b = 0;
        if (!parse_hex_byte(w, b)) return "not a scan-code byte in hex: " + in_quotes(w);
        // A break of a make code sets its top bit; the prefixes stay as they are.
        if (release && b != 0xE0 && b != 0xE1) b = uint8_t(b | 0x80);
        bytes.push_back(b);
    }
    if (bytes.empty()) return std::string(release ? "break" : "make") + " needs bytes in hex, for example E0 1D";
    if (sim::queue_scan_codes(pc_.machine(), bytes) != 0) return "the keyboard queue is full";
    settle_input();
    return {};
}

// Takes the unit as a word of its own or stuck to the number: "500 ms" and "500ms" both give 500
// and ms.
std::string ScriptRunner::wait(std::string_view amount) {
    std::string_view rest = amount;
    std::string_view number = first_word(rest);
    std::string unit(rest);
    size_t digits = 0;
    while (digits < number.size() && std::isdigit(static_cast<unsigned char>(number[digits]))) ++digits;
    // Must come before the digits are cut off below, which drops the unit from `number`.
    if (unit.empty()) unit = number.substr(digits);  // "500ms"
    number = number.substr(0, digits);
    uint64_t n = 0;
    unit = lower(unit);
    // Checked before the unit, so "wait ms" complains about the missing number: its word has no
    // digits and all of it became the unit.
    if (!parse_unsigned(number, n)) return "wait needs a number and a unit: ms, s or ticks";
    if (unit.empty()) return "wait " + std::string(number) + " needs a unit: ms, s or ticks";
    sim::Clock clocks = 0;
    if (unit == "ms") clocks = sim::ms_to_clocks(n);
    else if (unit == "s") clocks = n * sim::SECOND;
    else if (unit == "ticks" || unit == "tick") clocks = n * sim::CLOCKS_PER_TICK;
    else return "unknown unit " + in_quotes(unit) + " (ms, s or ticks)";
    pc_.advance(clocks);
    return {};
}

std::string ScriptRunner::idle() {
    if (pc_.run_until_idle(idle_limit)) return {};
    return "the machine did not become idle within " + std::to_string(idle_limit / sim::SECOND) + " s";
}

// Runs the machine tick by tick until no input is pending or the limit has passed. The caller is
// not told which of the two it was.
void ScriptRunner::settle_input() {
    sim::Machine& m = pc_.machine();
    sim::Clock until = m.now() + INPUT_SETTLE_LIMIT;
    while (sim::keyboard_has_pending_input(m) && m.now() < until) m.run_for(sim::CLOCKS_PER_TICK);
}

void ScriptRunner::settle_bios_buffer() {
    sim::Machine& m = pc_.machine();
    // The BIOS data area starts at linear address 400h and holds the offsets of the key buffer's
    // start and end.
    uint16_t start = m.mem.read16(0x400u + pc::BDA_KBD_START), end = m.mem.read16(0x400u + pc::BDA_KBD_END);
    // Each key takes two bytes, and one slot stays empty so that a full ring differs from an empty
    // one: 1Eh to 3Eh is 32 bytes, 16 slots, 15 keys. Bounds that make no sense fall back to 15.
    int capacity = end > start ? (end - start) / 2 - 1 : 15;
    sim::Clock until = m.now() + INPUT_SETTLE_LIMIT;
    while (sim::bios_buffer_count(m) >= capacity && m.now() < until) m.run_for(sim::CLOCKS_PER_TICK);
}

std::string ScriptRunner::expect(std::string_view rest) {
    std::string what = lower(first_word(rest));
    // Handled before comments are cut, so a # can be part of the text looked for.
    if (what == "screen" || what == "noscreen") return expect_screen(unquoted(rest), what == "screen");
    rest = without_comment(rest);
    if (what == "errorlevel") {
        uint64_t want = 0;
        if (!parse_unsigned(rest, want)) return "expect errorlevel needs a number";
        int level = sim::shell_errorlevel(pc_.machine());
        // A negative level means that no shell runs. It must be ruled out before the cast below,
        // which would turn it into a huge number.
        if (level < 0) return "expect errorlevel: no shell is running";
        if (uint64_t(level) != want) return "expect errorlevel " + std::string(rest) + ": it is " + std::to_string(level);
        return {};
    }
    if (what == "file" || what == "nofile") {
        if (rest.empty()) return "expect " + what + " needs a DOS path";
        bool exists = pc_.exists(std::string(rest));
        // One comparison serves both forms: file holds when the path exists, nofile when it does
        // not.
        if (exists == (what == "file")) return {};
        return "expect " + what + " " + std::string(rest) + ": the file " + (exists ? "exists" : "does not exist");
    }
    return "unknown expectation " + in_quotes(what) + " (screen, noscreen, errorlevel, file, nofile)";
}

std::string ScriptRunner::expect_screen(std::string_view text, bool present) {
    std::string command = std::string("expect ") + (present ? "screen " : "noscreen ") + in_quotes(text);
    // Every row contains the empty string, so "expect screen" would hold on any screen and "expect
    // noscreen" on none.
    if (text.empty()) return command + ": no text given";
    std::vector<std::string> rows = sim::screen_text(pc_.machine());
    bool found = false;
    // The text must lie within one row, in the same case; text that wraps onto the next row is not
    // found.
    for (const auto& row : rows) found = found || row.find(text) != std::string::npos;
    if (found == present) return {};
    std::string why = command + (present ? ": not on the screen" : ": on the screen") + "; the screen shows:";
    // The bar marks where each row starts, so leading blanks can be seen; a blank row shows as the
    // bar alone.
    for (const auto& row : rows) why += "\n|" + std::string(trim(row).empty() ? "" : row);
    return why;
}

void ScriptRunner::print_screen() {
    for (const auto& row : sim::screen_text(pc_.machine())) out_ << row << '\n';
    out_.flush();
}

int ScriptRunner::run_script(std::istream& in, const std::string& name, std::ostream& err) {
    return run_lines(in, name, err, [this](std::string_view line) { return run_line(line); });
}

const char* script_help() {
    // Keep this in step with run_command and expect. The raw string ends at the first closing
    // parenthesis followed directly by a quote, so the text must not contain that pair.
    return R"(Script commands (one per line; a line starting with # is a comment):
  run TEXT             type TEXT and Enter, then wait until the machine is idle
                       (the program waits for a key and no input is pending)
  type TEXT            type the characters of TEXT, with Shift where needed
  key KEYS             press and release one key with modifiers: Enter, F7,
                       alt+F7, ctrl+alt+L, rctrl+F1, Pause, kp5, PgDn, Up ...
                       lshift+rshift is a chord: all made, then all broken
  make HEX ...         send raw scan-code bytes, for example: make E0 1D
  break HEX ...        send the break codes of those bytes (80h added; E0/E1 kept)
  wait N ms|s|ticks    let virtual time pass
  idle                 wait until the machine is idle (as after run)
  expect screen TEXT   TEXT is somewhere on the text screen ("TEXT" in quotes
                       keeps leading and trailing blanks)
  expect noscreen TEXT TEXT is nowhere on the text screen
  expect errorlevel N  the shell's ERRORLEVEL is N
  expect file PATH     the DOS file PATH exists (C:\QM\X.DAT)
  expect nofile PATH   it does not
  screen               print the text screen to standard output
  screenshot FILE.png  write a picture of the screen (text in the PC's font and
                       colours, graphics pixel for pixel) to the host file
  status               print what the resident controller holds: resident,
                       locked or free, the user, the table sizes, the lock
                       hot key and the last error
  errorlevel           print the shell's ERRORLEVEL
Commands other than run, type and expect screen/noscreen may end in a comment:
  wait 2 s   # let the popup open
)";
}

}  // namespace app
