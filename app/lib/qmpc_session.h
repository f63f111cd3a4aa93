// One run of qmpc's virtual PC: the machine on the drive folder, with the
// shell started as the first program.
#pragma once
#include <filesystem>
#include <memory>

#include "sim/harness.h"

namespace app {

// Registers the shell and every deliverable with the program catalogue.
void register_qmpc_programs();

class Session {
public:
    explicit Session(const std::filesystem::path& drive);
    sim::Pc& pc() { return pc_; }
    sim::Machine& machine() { return pc_.machine(); }

    // Starts the shell ("COMMAND /P", which runs AUTOEXEC.BAT) and runs the
    // machine until it waits at the prompt, at most `limit` of virtual time.
    // False when the shell could not be started.
    bool start_shell(sim::Clock limit = 60 * sim::SECOND);
    // The shell has ended (EXIT) and nothing else runs.
    bool ended();

private:
    sim::Pc pc_;
};

}  // namespace app
