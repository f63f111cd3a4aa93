// The shell's global record: everything it keeps between commands lives here,
// in the shell's own data segment, so each shell copy has its own.
#pragma once
#include <cstdint>

#include "pc/program.h"

namespace sim::shell {

constexpr int LINE_CAPACITY = 128;  // a DOS command line: 127 characters and the terminator
constexpr int PATH_CAPACITY = 80;
constexpr int MAX_BATCH_DEPTH = 8;  // batch files started with CALL from batch files
constexpr uint16_t ENVIRONMENT_BYTES = 1024;

// One batch file being run: where it is and how far it got.
struct BatchFrame {
    char path[PATH_CAPACITY];  // full DOS path
    char args[LINE_CAPACITY];  // its name as typed (%0) and the arguments
    uint32_t position;         // file offset of the next line
    uint8_t shift;             // arguments dropped by SHIFT
    uint8_t echo_before;       // ECHO state to restore when it ends
};

struct ShellState {
    uint8_t errorlevel;
    uint8_t echo_on;
    uint8_t exit_requested;
    uint8_t single_command;  // started with /C
    uint8_t blank_before_prompt;
    uint8_t break_pending;  // a pause read Ctrl+C or Ctrl+Break inside a batch file
    uint8_t batch_depth;
    BatchFrame batch[MAX_BATCH_DEPTH];
};

inline ShellState& state() { return pc::globals_as<ShellState>(); }

}  // namespace sim::shell
