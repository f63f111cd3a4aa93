// Finding a resident copy of the controller and removing it again.
#pragma once
#include "tsr/state.h"

namespace tsr {

// Exit codes of QM_TSR.
constexpr int EXIT_DONE = 0;            // installed and resident, or removed
constexpr int EXIT_USAGE = 1;           // no command, or too few arguments
constexpr int EXIT_ALREADY_RESIDENT = 2;
constexpr int EXIT_VECTOR_TAKEN = 3;    // another program hooked one of the controller's vectors
constexpr int EXIT_NOT_RESIDENT = 4;
constexpr int EXIT_UNKNOWN_COMMAND = 5;

// Driver functions 1 and 11: true when a resident DOS controller answers;
// its code segment is then in wResSeg. A Windows-side controller alone does not count.
bool find_resident(State& st);

// "@e": the exit code. Restores the vectors the resident copy hooked and
// releases its environment and its program segment prefix; nothing is
// changed when another program has taken over one of its vectors.
int remove_resident(State& st);

}  // namespace tsr
