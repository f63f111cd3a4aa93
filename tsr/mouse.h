// Switching the mouse driver off while the keyboard is locked and on again,
// and the mouse cursor around the popup.
#pragma once
#include "tsr/state.h"

namespace tsr {

// INT 33h function 1Fh / 20h, each only when byMaus is set.
void mouse_off(const State& st);
void mouse_on(const State& st);
// INT 33h function 20h, whatever the settings.
void mouse_driver_on();

// INT 33h function 2 / 1. The driver counts hides, so the popup hides the
// cursor at most once and shows it only after it hid it: however its steps
// meet, the program gets its cursor back as it was.
void mouse_cursor_hide(State& st);
void mouse_cursor_show(State& st);

}  // namespace tsr
