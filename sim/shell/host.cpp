// The shell in the program catalogue, and what the host reads of a running shell.
#include <cstddef>

#include "sim/dos/dos.h"
#include "sim/machine.h"
#include "sim/shell/shell.h"
#include "sim/shell/state.h"

namespace sim {

namespace shell {
int shell_main();  // main.cpp
int choice_main();  // choice.cpp
}  // namespace shell

void register_shell() {
    programs().add(Program{"COMMAND", &shell::shell_main, 1024, uint16_t(sizeof(shell::ShellState))});
    programs().add(Program{"CHOICE", &shell::choice_main, 256, 64});
}

namespace {
const Instance* innermost_shell(Machine& m) {
    if (!m.dos) return nullptr;
    for (auto it = m.dos->instances.rbegin(); it != m.dos->instances.rend(); ++it) {
        const Instance* inst = it->get();
        if (inst->program && inst->program->name == "COMMAND" && !inst->resident) return inst;
    }
    return nullptr;
}
}  // namespace

int shell_errorlevel(Machine& m) {
    const Instance* inst = innermost_shell(m);
    if (!inst) return -1;
    return m.mem.read8((uint32_t(inst->data_seg) << 4) + offsetof(shell::ShellState, errorlevel));
}

bool shell_running(Machine& m) { return innermost_shell(m) != nullptr; }

}  // namespace sim
