// The keystroke filter on the keyboard interrupt: latches, the held and
// passed key lists, the hot key and the locked keyboard.
#pragma once
#include "tsr/state.h"

namespace tsr {

// Called when the keyboard is unlocked: a filter or reassigned key held when
// the lock came (its release may never have reached the controller) must not
// leave every key swallowed afterwards.
void forget_held_keys(State& st);

}  // namespace tsr
