// Scenario scripts run on the real Windows programs in Wine: the commands of
// qmpc --script where they apply. `run CMDLINE` starts a program with
// WinExec (the launcher), `expect errorlevel N` waits for the program last
// started to end and checks its exit code (or WinExec's error below 32),
// `key` and `type` go to the window that has the activation, `expect screen`
// and `noscreen` look at the windows' text, `expect file` at drive C:,
// `wait` sleeps, `idle` waits until the windows' text stays the same, and
// `screen` prints it. A line that starts with "wine:" holds only here, one
// with "substitute:" only on the Windows substitute (where the two differ).
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/wine_session.h"

namespace app {

class WineScriptRunner {
public:
    WineScriptRunner(WineSession& session, std::ostream& out) : session_(session), out_(out) {}

    // Runs one line: "" when it held (or was blank or a comment), else why not.
    std::string run_line(std::string_view line);
    // Every line of `in`; stops at the first that fails ("NAME:LINE: why" to `err`). 0 or 1.
    int run_script(std::istream& in, const std::string& name, std::ostream& err);

private:
    std::string run(std::string_view cmdline);
    std::string expect(std::string_view rest);
    std::string expect_errorlevel(std::string_view rest);
    std::string expect_screen(std::string_view text, bool present);
    std::string expect_file(std::string_view dos_path, bool present);
    std::string type(std::string_view text);
    std::string key(std::string_view chord_text);
    std::string idle();
    // The last line about the program last started: "started", "failed" or "ended".
    std::string last_state(int& code);

    WineSession& session_;
    std::ostream& out_;
    std::string last_program_;
    size_t log_seen_ = 0;  // lines of the log before the last run
};

// The name the launcher reports a command line under: its first word without
// folder or extension, in capitals.
std::string wine_program_name(std::string_view cmdline);

}  // namespace app
