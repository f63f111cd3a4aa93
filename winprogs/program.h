// What the system's own Windows programs share: strings and records made on
// the stack for the Windows functions that take them by far address, the
// window class and window of a program, and its message loop. Windows
// interface only (pc/windows.h, pc/winmodule.h), like the deliverables.
#pragma once
#include "pc/windows.h"
#include "pc/winmodule.h"

namespace winprogs {

using namespace win16;

// A zero-terminated copy of `text` on the stack, for the lifetime of the object.
class FarString {
public:
    explicit FarString(const char* text);
    operator pc::FarPtr() const { return local_.ptr(); }

private:
    FarLocal local_;
};

// Registers the window class `name` of the running task with the procedure
// entry `proc` (pascal_thunk of a window procedure).
ATOM register_class(const char* name, pc::Handler proc, HINSTANCE hInstance);
// A window of class `name` titled `title`, in character cells.
HWND create_window(const char* name, const char* title, DWORD style, INT x, INT y, INT width, INT height, HWND parent,
                   HINSTANCE hInstance);
// Paints `rows` lines of `text` into `hwnd`, each padded with blanks to `width` cells.
void paint_lines(HWND hwnd, const char* const* text, int rows, int width);
// GetMessage, TranslateMessage and DispatchMessage until WM_QUIT; its wParam.
int message_loop();

}  // namespace winprogs
