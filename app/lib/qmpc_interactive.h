// qmpc in a terminal: the PC's screen drawn full screen, keys typed on it,
// virtual time in step with the wall clock, and qmpc's own command line.
#pragma once

#include "app/lib/qmpc_session.h"

namespace app {

// Runs until the shell ends or `quit` is given on the command line. Returns
// the exit code for qmpc: 0, or 2 when there is no terminal.
int run_interactive(Session& session);

const char* command_line_help();

}  // namespace app
