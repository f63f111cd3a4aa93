// Popup scheduling: the request from the locked keyboard, opening it when DOS
// and the disk are idle, the dispatcher that runs the popup routine in the
// controller's own context, and the keyboard vectors around the popup.
#pragma once
#include "pc/types.h"
#include "tsr/state.h"

namespace tsr {

// A make code on the locked keyboard asks for the popup; it opens at once when
// DOS and the disk are idle, else the timer and DOS-idle handlers open it.
void request_popup(State& st);

// Cancels playback and runs the popup routine through the dispatcher.
void open_popup(State& st);

// Whether the popup may open from the timer: InDOS clear, no disk call running.
bool dos_and_disk_idle(const State& st);

// The popup routine calls these: take the controller's keyboard handler and
// driver API (and everything hooked after them) out of the chain, and put
// them back.
void keyboard_out_of_chain(State& st);
void keyboard_into_chain(const State& st);

}  // namespace tsr
