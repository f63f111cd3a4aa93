// Locking the keyboard: the lock flag, the mouse driver and a pause the BIOS
// may be waiting out.
#pragma once
#include "tsr/state.h"

namespace tsr {

// The hot key and function 28 with a lock value: sperre = 1 whatever nonzero
// value asked for it, the mouse driver off, a pending pause ended.
void lock_keyboard(State& st);

// The BIOS waits inside its keyboard interrupt while bit 3 of 0040:0018h is
// set, until it sees a make code. Keys the controller swallows never end the
// pause, so whenever it takes the keyboard for itself (locked, or masked by a
// playback that waits for a buffer only the paused program would drain) it
// clears the bit: the BIOS's wait ends and the interrupted program goes on.
void end_bios_pause();

// Whether the BIOS flags hold down the Shift, Ctrl or Alt key that `release`
// (a break code, after an E0h prefix or not) lets go. While the controller is
// out of the chain (the login window) such a key can go down without passing
// it; its release must still reach the BIOS, or the BIOS keeps it down.
bool bios_holds(uint8_t release, bool after_e0);

}  // namespace tsr
