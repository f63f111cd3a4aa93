// The controller's interrupt handlers, as the installation hooks them.
#pragma once
#include "pc/types.h"

namespace tsr {

void timer_handler(pc::Regs& r);     // INT 08h: popup request, then playback
void keyboard_handler(pc::Regs& r);  // INT 09h: the keystroke filter
void disk_handler(pc::Regs& r);      // INT 13h: counts disk calls in progress
void api_handler(pc::Regs& r);       // INT 15h: the driver API
void idle_handler(pc::Regs& r);      // INT 28h: DOS is idle

}  // namespace tsr
