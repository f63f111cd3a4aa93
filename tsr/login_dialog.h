// The login dialogs of the popup: name and password in the window or on the
// strip, the check against the user file, and what the user is told. Each
// ends with the keyboard unlocked (sperre = 0) or still locked (1).
#pragma once
#include "tsr/state.h"

namespace tsr {

void window_dialog(State& st);
void strip_dialog(State& st);

}  // namespace tsr
