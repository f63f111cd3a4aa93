// The system's own Windows programs, as module images: the Windows-side
// controller QM_WIN, the text program TEXTWIN, the probe WINPROBE, and
// BP_WIN, a double of the companion product's window (not part of the system).
#pragma once
#include "pc/winmodule.h"

namespace winprogs {

extern const win16::ModuleImage qm_win_image;
extern const win16::ModuleImage textwin_image;
extern const win16::ModuleImage winprobe_image;
extern const win16::ModuleImage bp_win_image;

}  // namespace winprogs
