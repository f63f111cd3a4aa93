// The Windows libraries and tools, as module images for the Windows session.
#pragma once
#include "win16/module.h"

namespace windows {

extern const win16::ModuleImage qm_dll_image;
extern const win16::ModuleImage msgh_dll_image;
extern const win16::ModuleImage qmw_set_image;
extern const win16::ModuleImage qmw_mak_image;
extern const win16::ModuleImage qmw_bye_image;
extern const win16::ModuleImage shut_qmw_image;
// Not part of the system: a double of the companion product's window.
extern const win16::ModuleImage bp_win_image;

// Registers the six modules and the companion double with the program catalogue.
void register_modules();

}  // namespace windows
