// The load and unload entries both libraries share.
#pragma once
#include "pc/windows.h"

namespace windows {

// Runs once at the first load; unlocks the data segment when the library has
// a local heap. 1: the load succeeds.
win16::INT LIBMAIN(win16::HINSTANCE hInstance, win16::WORD wDataSeg, win16::WORD cbHeapSize, win16::LPSTR lpszCmdLine);
// Runs when the library is unloaded. 1.
win16::INT WEP(win16::INT nExitType);

}  // namespace windows
