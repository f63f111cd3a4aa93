#include "app/lib/qmpc_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace app {

namespace {

// What leaving writes: mouse reports off, kitty keyboard flags popped,
// modifyOtherKeys reset, the numeric keypad back to numbers, colours reset,
// autowrap and cursor on, the normal screen back. Entering asks for the
// opposite, mouse reports with buttons and drags in the SGR form included, the
// application keypad mode, in which the keypad's keys are told apart, and the
// kitty keyboard flags 1, 2 and 8 (every key as a sequence, with its press and
// release), under which terminals that know them report each Shift, Ctrl and
// Alt key apart.
constexpr std::string_view LEAVE_SEQUENCE = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[<u\x1b[>4m\x1b>\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view ENTER_SEQUENCE = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J\x1b[>4;1m\x1b[>11u\x1b=\x1b[?1000h\x1b[?1002h\x1b[?1006h";

// The terminal state to restore, kept for the signal handler and atexit.
termios g_saved;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_quit = 0;

void write_all(std::string_view s) {
    while (!s.empty()) {
        ssize_t n = ::write(STDOUT_FILENO, s.data(), s.size());
        if (n <= 0) return;
        s.remove_prefix(size_t(n));
    }
}

void restore_terminal() {
    if (!g_active) return;
    g_active = 0;
    write_all(LEAVE_SEQUENCE);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

void on_quit_signal(int) { g_quit = 1; }

void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restore_terminal);
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

}  // namespace

bool Terminal::available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool Terminal::enter() {
    if (active_) return true;
    if (!available()) return false;
    if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return false;
    install_handlers();
    termios raw = g_saved;
    raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;
    g_active = 1;
    active_ = true;
    write_all(ENTER_SEQUENCE);
    update_size();
    return true;
}

void Terminal::leave() {
    if (!active_) return;
    active_ = false;
    restore_terminal();
}

bool Terminal::update_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    bool changed = ws.ws_col != columns_ || ws.ws_row != rows_;
    columns_ = ws.ws_col;
    rows_ = ws.ws_row;
    return changed;
}

std::string Terminal::read_input(int timeout_ms) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    std::string bytes;
    if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return bytes;
    char buf[4096];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) bytes.assign(buf, size_t(n));
    else if (n == 0) g_quit = 1;  // the terminal went away
    return bytes;
}

void Terminal::write(std::string_view bytes) { write_all(bytes); }

bool Terminal::quit_requested() { return g_quit != 0; }

}  // namespace app
