#include "app/lib/qmpc_interactive.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/lib/qmpc_keys.h"
#include "app/lib/qmpc_mouse.h"
#include "app/lib/qmpc_render.h"
#include "app/lib/qmpc_screen.h"
#include "app/lib/qmpc_script.h"
#include "app/lib/qmpc_status.h"
#include "app/lib/qmpc_terminal.h"
#include "app/lib/qmpc_view.h"
#include "sim/keyboard/input.h"

namespace app {

namespace {

using WallClock = std::chrono::steady_clock;

constexpr int POLL_MS = 10;
constexpr auto ESCAPE_WAIT = std::chrono::milliseconds(40);
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(25);
// When the machine falls this far behind the wall clock it stops catching up.
constexpr sim::Clock MAX_LAG = sim::SECOND / 2;
constexpr sim::Clock MAX_STEP = sim::SECOND / 10;

// Virtual time that follows the wall clock from a starting point.
class TimeKeeper {
public:
    explicit TimeKeeper(sim::Machine& m) : m_(m) { rebase(); }
    void rebase() {
        wall_start_ = WallClock::now();
        virtual_start_ = m_.now();
    }
    // Runs the machine up to where the wall clock is now, a step at a time.
    void catch_up() {
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(WallClock::now() - wall_start_);
        sim::Clock target = virtual_start_ + sim::us_to_clocks(uint64_t(elapsed.count()));
        if (target > m_.now() + MAX_LAG) {
            rebase();
            return;
        }
        if (target > m_.now()) m_.run_for(std::min<sim::Clock>(target - m_.now(), MAX_STEP));
    }

private:
    sim::Machine& m_;
    WallClock::time_point wall_start_;
    sim::Clock virtual_start_ = 0;
};

// The one-line command prompt at the bottom, opened with Ctrl+].
class CommandLine {
public:
    CommandLine(Terminal& t, ScriptRunner& runner) : t_(t), runner_(runner) {}

    // Reads and runs one command; false when it was quit.
    bool run(int row) {
        t_.write(KITTY_PLAIN_KEYS);
        bool go_on = read_line(row);
        t_.write(KITTY_EVERY_KEY);
        return go_on;
    }

    std::string message;  // what the last command said, shown until the next key

private:
    // While the line is read, keys come as plain characters; on the PC the
    // keyboard protocol's flags report every key and its release.
    static constexpr std::string_view KITTY_PLAIN_KEYS = "\x1b[=1;1u";
    static constexpr std::string_view KITTY_EVERY_KEY = "\x1b[=11;1u";
    static constexpr const char* BOTH_SHIFT_KEYS = "lshift+rshift";

    bool read_line(int row) {
        std::string text;
        draw(row, text);
        for (;;) {
            if (Terminal::quit_requested()) return false;
            std::string in = t_.read_input(100);
            for (size_t i = 0; i < in.size(); ++i) {
                unsigned char c = static_cast<unsigned char>(in[i]);
                if (c == '\r' || c == '\n') return execute(row, text);
                if (c == '\t' && text.empty()) return execute(row, BOTH_SHIFT_KEYS);
                if (size_t n = key_release_length(in, i)) {
                    i += n - 1;  // a release still reported in the old form (Ctrl+]'s own)
                    continue;
                }
                if (c == 0x1B || c == static_cast<unsigned char>(COMMAND_KEY)) {
                    clear(row);
                    return true;  // Esc (and any sequence it starts) cancels
                }
                if ((c == 0x7F || c == 0x08) && !text.empty()) text.pop_back();
                else if (c >= 0x20 && c < 0x7F && text.size() < 200) text += char(c);
            }
            draw(row, text);
        }
    }

    // The length of a keyboard-protocol release (ESC [ digits ; digits : 3 u) at `i`; 0 if none.
    static size_t key_release_length(const std::string& in, size_t i) {
        if (in.compare(i, 2, "\x1b[") != 0) return 0;
        size_t end = in.find_first_not_of("0123456789;:", i + 2);
        if (end == std::string::npos || in[end] != 'u') return 0;
        std::string_view params(in.data() + i + 2, end - i - 2);
        return params.ends_with(":3") ? end - i + 1 : 0;
    }

    bool execute(int row, const std::string& text) {
        std::string_view t = text;
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        if (t == "quit" || t == "q") return false;
        if (t.empty()) {
            clear(row);
            return true;
        }
        if (t == "help" || t == "?") {
            message = "quit | KEYS (lshift+rshift, rctrl+F1, Pause) | Tab: both Shift keys | key make break type wait\n"
                      "status | errorlevel | screenshot FILE.png | Esc closes; qmpc --help tells more";
        } else if (t == "status" || t == "errorlevel") {
            std::ostringstream out;
            ScriptRunner(runner_.pc(), out).run_line(t);
            message = out.str();
            if (!message.empty() && message.back() == '\n') message.pop_back();
        } else {
            std::string word(t.substr(0, t.find(' ')));
            bool script_command = word == "key" || word == "make" || word == "break" || word == "type" ||
                                  word == "wait" || word == "run" || word == "idle" || word == "screenshot";
            std::string why = runner_.run_line(script_command ? text : "key " + std::string(t));
            message = why.empty() ? "ok: " + std::string(t) : why.substr(0, why.find('\n'));
        }
        return true;
    }

    void draw(int row, const std::string& text) {
        t_.write("\x1b[" + std::to_string(row) + ";1H\x1b[0;30;47m\x1b[2K qmpc> " + text + "\x1b[?25h");
    }
    void clear(int row) { t_.write("\x1b[" + std::to_string(row) + ";1H\x1b[0m\x1b[2K"); }

    Terminal& t_;
    ScriptRunner& runner_;
};

}  // namespace

namespace {

// The terminal row of the bottom line: below the PC's screen when the terminal
// has room, else its last row.
int bottom_row(const View& view, const Frame& pc, int terminal_rows) {
    if (view.partial) return terminal_rows;
    return terminal_rows > pc.height ? pc.height + 1 : terminal_rows;
}

// While a key field of the configuration program records every key, the way
// out that a terminal cannot type is named under (or over) the screen.
constexpr const char* CAPTURE_HINT = "Both Shift keys (next field): Ctrl+] then Tab";

}  // namespace

int run_interactive(Session& session) {
    Terminal term;
    if (!term.enter()) {
        std::fputs("qmpc: standard input and output must be a terminal (or use --script FILE)\n", stderr);
        return 2;
    }
    sim::Machine& m = session.machine();
    std::ostringstream ignored;
    ScriptRunner runner(session.pc(), ignored);
    CommandLine command_line(term, runner);
    TerminalDecoder decoder;
    MouseFeed mouse;
    TimeKeeper clock(m);
    Frame pc_frame = compose_frame(read_screen(m), term.columns(), term.rows()), shown;
    View view;
    std::string reply;  // the command line's last reply, shown until the next key
    bool have_frame = false;
    auto last_input = WallClock::now(), last_frame = WallClock::time_point{};
    while (!Terminal::quit_requested() && !session.ended()) {
        std::string in = term.read_input(POLL_MS);
        std::vector<TerminalKey> keys = decoder.feed(in);
        if (!in.empty()) last_input = WallClock::now();
        else if (decoder.pending() && WallClock::now() - last_input > ESCAPE_WAIT) keys = decoder.flush();
        for (TerminalKey& k : keys) {
            if (k.kind != TerminalKey::MOUSE) reply.clear();
            if (k.kind == TerminalKey::COMMAND_LINE) {
                if (!command_line.run(bottom_row(view, pc_frame, term.rows()))) return 0;
                reply = command_line.message;
                command_line.message.clear();
                have_frame = false;  // the command line drew over the screen
                clock.rebase();
            } else if (k.kind == TerminalKey::MOUSE) {
                if (!pc_cell_at(view, pc_frame, k.row, k.column, k.row, k.column)) continue;
                mouse.push(k);
            } else {
                sim::queue_scan_codes(m, k.bytes);
            }
        }
        mouse.apply(m, pc_frame);
        clock.catch_up();
        if (term.update_size()) have_frame = false;
        if (WallClock::now() - last_frame >= FRAME_INTERVAL) {
            pc_frame = compose_frame(read_screen(m), term.columns(), term.rows());
            std::string bottom = reply.empty() && key_capture_active(session.pc()) ? CAPTURE_HINT : reply;
            Frame f = view_frame(pc_frame, term.columns(), term.rows(), bottom, view);
            if (!have_frame || !(f == shown)) term.write(frame_update(f, have_frame ? &shown : nullptr));
            shown = std::move(f);
            have_frame = true;
            last_frame = WallClock::now();
        }
    }
    return 0;
}

const char* command_line_help() {
    return R"(In a terminal, Ctrl+] opens qmpc's command line at the bottom:
  quit                 leave qmpc
  KEYS                 press a key a terminal cannot send, e.g. lshift+rshift,
                       rctrl+F1, ralt+x, lctrl+lalt+Del, Pause; ctrl+Pause is
                       Ctrl+Break, which offers to end a running batch file
  key KEYS, make HEX, break HEX, type TEXT, wait N ms
                       as in scripts
  screenshot FILE.png  a picture of the PC's screen, as in scripts
  status, errorlevel   what the resident controller holds; the shell's
                       ERRORLEVEL (shown until the next key)
  Tab                  (on the empty line) both Shift keys, which leave the
                       configuration program's key fields
  Esc                  close the command line; Ctrl+] twice does too
Terminals with the kitty keyboard protocol send left and right Shift, Ctrl
and Alt themselves, so both Shift keys can be pressed as on a PC.
)";
}

}  // namespace app
