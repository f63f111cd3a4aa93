// TVDEMO: a small program on the kit, to see it work in the virtual PC. A menu,
// a status line, a dialog with the usual controls, message boxes and help
// (TVDEMO.HLP, found along PATH).
#pragma once
#include "pc/program.h"

namespace tv {

extern const pc::ProgramImage tvdemo_image;

// Adds TVDEMO to the virtual PC's program catalogue.
void register_demo();

}  // namespace tv
