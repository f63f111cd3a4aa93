/*
 * Registers the programs, starts the shell on the drive folder if COMMAND.COM exists there, and
 * reports a session as ended once the PC has finished and no shell runs.
 */
#include "app/lib/qmpc_session.h"

#include "app/lib/catalog.h"
#include "sim/shell/shell.h"

namespace app {

void register_qmpc_programs() {
    sim::register_shell();
    register_deliverables();
}

Session::Session(const std::filesystem::path& drive) : pc_(drive, sim::BiosSetup{}) {}

bool Session::start_shell(sim::Clock limit) {
    if (!pc_.exists("C:\\COMMAND.COM")) return false;
    pc_.start("C:\\COMMAND.COM /P", limit);
    return !pc_.finished() || pc_.exit_code() > -100;
}

bool Session::ended() { return pc_.finished() && !sim::shell_running(machine()); }

}  // namespace app
