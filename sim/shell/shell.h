// The command shell of the virtual PC: a program inside the machine that works
// like COMMAND.COM (prompt, built-in commands, programs along PATH, batch
// files, redirection), and CHOICE, the small batch helper that sets ERRORLEVEL.
#pragma once
#include <string>

namespace sim {

class Machine;

// Registers COMMAND and CHOICE in the program catalogue.
void register_shell();

// The ERRORLEVEL kept by the innermost running shell, or -1 when none runs.
int shell_errorlevel(Machine& m);
// Whether a shell is running (or waiting at its prompt).
bool shell_running(Machine& m);

}  // namespace sim
