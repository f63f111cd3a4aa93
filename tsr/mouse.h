// Switching the mouse driver off while the keyboard is locked and on again.
#pragma once
#include "tsr/state.h"

namespace tsr {

// INT 33h function 1Fh / 20h, each only when byMaus is set.
void mouse_off(const State& st);
void mouse_on(const State& st);

}  // namespace tsr
