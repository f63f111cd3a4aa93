// The terminal qmpc runs in: raw input, the alternate screen, and putting
// everything back as it was when qmpc ends (also on SIGTERM and SIGHUP).
#pragma once
#include <string>
#include <string_view>

namespace app {

class Terminal {
public:
    Terminal() = default;
    ~Terminal() { leave(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Raw mode, alternate screen, the terminal's modifier reporting on.
    // False when standard input or output is not a terminal.
    bool enter();
    void leave();

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Rereads the size; true when it changed.
    bool update_size();

    // Bytes typed, waiting at most `timeout_ms` for the first.
    std::string read_input(int timeout_ms);
    void write(std::string_view bytes);

    // Standard input and output are a terminal qmpc can run in.
    static bool available();
    // SIGTERM, SIGHUP or SIGINT arrived.
    static bool quit_requested();

private:
    bool active_ = false;
    int columns_ = 80, rows_ = 25;
};

}  // namespace app
