// WIN (C:\WINDOWS\WIN.COM): the DOS program that runs a Windows session.
#pragma once
#include "pc/program.h"

namespace win16 {

extern const pc::ProgramImage win_image;

// Registers WIN and the substitute's own modules with the program catalogue.
void register_windows();

}  // namespace win16
