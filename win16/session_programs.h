// The programs the Windows session brings of its own: the desktop
// (compositor and launcher) and the pieces of a window procedure it uses.
#pragma once
#include <string>

#include "pc/cpu.h"
#include "pc/windows.h"

namespace win16 {

// Registers the desktop (compositor and launcher).
void register_session_programs();
void register_desktop();

using WindowProc = LRESULT (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A window procedure's far Pascal frame: reads the four arguments, calls
// `proc`, returns its result with RETF 10.
void window_proc_frame(pc::Regs& r, WindowProc proc);
// Registers a window class of the running task with the procedure entry `thunk`.
ATOM register_class(const std::string& name, pc::Handler thunk, HINSTANCE hInstance);
// GetMessage, TranslateMessage and DispatchMessage until WM_QUIT; its wParam.
int message_loop();

}  // namespace win16
