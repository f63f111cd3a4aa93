// Scenario scripts: one command per line that types on the virtual PC, lets
// virtual time pass and checks the screen, files and ERRORLEVEL.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "sim/harness.h"

namespace app {

class ScriptRunner {
public:
    ScriptRunner(sim::Pc& pc, std::ostream& out) : pc_(pc), out_(out) {}
    sim::Pc& pc() { return pc_; }

    // Runs one line. Returns "" when it held (or was blank or a comment), else
    // why it failed.
    std::string run_line(std::string_view line);
    // Runs every line of `in`; stops at the first that fails and writes
    // "NAME:LINE: why" to `err`. Returns 0 when all held, else 1.
    int run_script(std::istream& in, const std::string& name, std::ostream& err);

    // How long `run` and `idle` wait for the machine to become idle.
    sim::Clock idle_limit = 60 * sim::SECOND;

private:
    std::string run_command(const std::string& command, std::string_view rest);
    bool stopped();
    std::string expect(std::string_view rest);
    std::string expect_screen(std::string_view text, bool present);
    std::string type(std::string_view text);
    std::string key(std::string_view keys);
    std::string scan_codes(std::string_view hex, bool release);
    std::string wait(std::string_view amount);
    std::string idle();
    void settle_input();
    void settle_bios_buffer();
    void print_screen();

    sim::Pc& pc_;
    std::ostream& out_;
};

// The help text of the script commands, for --help.
const char* script_help();

}  // namespace app
