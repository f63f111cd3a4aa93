// The login popup routine: the dispatcher calls it, in the controller's own
// context, when a key was pressed on the locked keyboard.
#pragma once
#include "pc/types.h"
#include "tsr/state.h"

namespace tsr {

// Entered like an interrupt handler (the dispatcher calls it through its far address).
void popup_routine(pc::Regs& r);

// After a new login: merges the user's settings file into the active-settings
// file and loads the result; the user's own file when the merge or that load fails.
void load_user_settings(State& st);

}  // namespace tsr
