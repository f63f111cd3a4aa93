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

// Registers the six modules with the program catalogue.
void register_modules();

}  // namespace windows
