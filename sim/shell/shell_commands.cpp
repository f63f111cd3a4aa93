// SET, PATH, PROMPT, ECHO, CLS, EXIT, REM, PAUSE.
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/shell/breaks.h"
#include "sim/shell/builtins.h"
#include "sim/shell/environment.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {
void set_variable(std::string_view name, std::string_view value) {
    if (!environment_set(name, value)) error_line("Out of environment space");
}
}  // namespace

void cmd_set(std::string_view tail) {
    std::string_view text = trim(tail);
    if (text.empty()) {
        for (const auto& v : environment_strings()) out_line(v);
        return;
    }
    // Splits at the first '=', so "A=B=C" sets A to "B=C". Blanks around the name go, but those
    // after the '=' stay: "SET foo = bar" gives FOO the value " bar".
    auto eq = text.find('=');
    std::string name = upper(trim(text.substr(0, eq == std::string_view::npos ? 0 : eq)));
    if (eq == std::string_view::npos || name.empty()) return error_line("Syntax error");
    set_variable(name, text.substr(eq + 1));
}

void cmd_path(std::string_view tail) {
    std::string_view text = trim(tail);
    while (!text.empty() && (text[0] == '=' || text[0] == ' ')) text.remove_prefix(1);
    if (text.empty()) {
        std::string value;
        out_line(environment_get("PATH", value) ? "PATH=" + value : std::string("No Path"));
    } else if (text == ";") {
        // A lone ";" empties the path, since PATH without an argument shows it.
        set_variable("PATH", "");
    } else {
        set_variable("PATH", upper(text));
    }
}

void cmd_prompt(std::string_view tail) {
    std::string_view text = trim(tail);
    // Drops only one '=', so a prompt can itself begin with one.
    if (!text.empty() && text[0] == '=') text.remove_prefix(1);
    set_variable("PROMPT", text);
}

// The tail still has its leading separator. "ECHO" alone shows the state, "ECHO." prints an empty
// line, and "ECHO.ON" prints "ON" because the dot keeps it from matching the switch.
void cmd_echo(std::string_view tail) {
    std::string_view text = trim(tail);
    std::string word = upper(text);
    ShellState& s = state();
    if (tail.empty() || (text.empty() && tail[0] != '.')) {
        out_line(s.echo_on ? "ECHO is on" : "ECHO is off");
    } else if (word == "ON" || word == "OFF") {
        s.echo_on = word == "ON";
    } else {
        out_line(tail.substr(1));  // the text after the one separator
    }
}

void cmd_cls(std::string_view) {
    uint8_t columns = pc::bda_byte(pc::BDA_VIDEO_COLUMNS);
    uint8_t rows = uint8_t(pc::bda_byte(pc::BDA_VIDEO_ROWS) + 1);
    if (columns == 0) columns = 80;
    if (rows < 2) rows = 25;
    pc::Regs r{};
    r.ax = 0x0600;  // scroll the whole screen up: clear it
    // BH holds the attribute for the cleared cells, 07h, light grey on black.
    r.bx = 0x0700;
    r.cx = 0;
    // The lower right corner counts from zero: 25 rows of 80 columns give row 24, column 79.
    r.dx = pc::word(uint8_t(rows - 1), uint8_t(columns - 1));
    pc::int86(0x10, r);
    // The scroll call leaves the cursor where it was.
    pc::bios_set_cursor(pc::bda_byte(pc::BDA_VIDEO_PAGE), 0, 0);
    state().blank_before_prompt = 0;
}

// Only sets the flag; shell_main tests it before its next step, so the remaining lines of a batch
// file are not run.
void cmd_exit(std::string_view) { state().exit_requested = 1; }

void cmd_rem(std::string_view) {}

void cmd_pause(std::string_view) {
    out("Press any key to continue . . .");
    // Reads standard input, unlike the pager, so a redirection can supply the key. After a break
    // no line end is written.
    if (wait_for_key_or_break(KeyFrom::StandardInput)) out_line();
}

}  // namespace sim::shell
