// qmfile: shows, builds and changes the system's data files on the host.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lib/qmfile_cli.h"

namespace {

// A line from standard input; on a terminal the prompt goes to standard
// error and the typed characters are not echoed.
std::optional<std::string> read_secret(const std::string& prompt) {
    bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    bool got = bool(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    if (!got) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qmfile::Io io{std::cout, std::cerr, read_secret, bool(isatty(STDIN_FILENO))};
    return qmfile::run(args, io, QM_VERSION);
}
