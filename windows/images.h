// The Windows libraries and tools, as module images.
#pragma once
#include "pc/winmodule.h"

namespace windows {

extern const win16::ModuleImage qm_dll_image;
extern const win16::ModuleImage msgh_dll_image;
extern const win16::ModuleImage qmw_set_image;
extern const win16::ModuleImage qmw_mak_image;
extern const win16::ModuleImage qmw_bye_image;
extern const win16::ModuleImage shut_qmw_image;

}  // namespace windows
