// Installation: hooks the interrupts, records the controller's own context and
// stays resident.
#pragma once
#include "pc/types.h"
#include "tsr/state.h"

namespace tsr {

// Records `popup` as the popup routine (entered as an interrupt handler),
// hooks 08h, 09h, 13h, 15h and 28h in that order and terminates resident.
[[noreturn]] void install(State& st, pc::FarPtr popup);

}  // namespace tsr
