// Standard input and output moved to files for the duration of one command.
#pragma once
#include <cstdint>

#include "sim/shell/parse.h"

namespace sim::shell {

struct SavedHandles {
    int output = -1;  // the duplicate of the handle it replaced, -1 when not moved
    int input = -1;
};

// Opens the files and moves handles 1 and 0 onto them; false (with a message)
// when a file cannot be opened, and nothing is moved then.
bool apply_redirection(const Redirection& r, SavedHandles& saved);
void undo_redirection(SavedHandles& saved);

}  // namespace sim::shell
