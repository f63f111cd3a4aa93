// The functions of the Windows interface on real Windows: far Pascal calls by
// ordinal through import far pointers the loader fills (qmne makes a fixup of
// each realwin_import_MODULE_ORDINAL). All are KERNEL's and USER's but two
// that only the system's own programs use: TextOut (GDI) and MapVirtualKey
// (the keyboard driver).
#include "pc/realwin/realwin.h"
#include "pc/memory.h"
#include "pc/windows.h"
#include "pc/winmodule.h"

namespace win16 {

namespace {

template <class R, class... A> R call(uint32_t slot, A... args) {
    uint32_t v = realwin::call_far(slot, args...);
    if constexpr (__is_same(R, pc::FarPtr)) return dword_to_far(v);
    else return R(v);
}

}  // namespace

// ================================================================ KERNEL

REALWIN_IMPORT(KERNEL, 24)
BOOL UnlockSegment(UINT segment) { return call<BOOL>(SLOT(KERNEL, 24), segment); }
REALWIN_IMPORT(KERNEL, 29)
void Yield() { call<UINT>(SLOT(KERNEL, 29)); }
REALWIN_IMPORT(KERNEL, 36)
HTASK GetCurrentTask() { return call<HTASK>(SLOT(KERNEL, 36)); }
REALWIN_IMPORT(KERNEL, 47)
HMODULE GetModuleHandle(LPCSTR name) { return call<HMODULE>(SLOT(KERNEL, 47), name); }
REALWIN_IMPORT(KERNEL, 49)
INT GetModuleFileName(HINSTANCE h, LPSTR out, INT size) { return call<INT>(SLOT(KERNEL, 49), h, out, size); }
REALWIN_IMPORT(KERNEL, 50)
FARPROC GetProcAddress(HMODULE h, LPCSTR name) { return call<FARPROC>(SLOT(KERNEL, 50), h, name); }
FARPROC GetProcAddress(HMODULE h, UINT ordinal) { return GetProcAddress(h, MAKEINTRESOURCE(ordinal)); }
REALWIN_IMPORT(KERNEL, 74)
HFILE OpenFile(LPCSTR name, pc::FarPtr buf, UINT style) { return call<HFILE>(SLOT(KERNEL, 74), name, buf, style); }
REALWIN_IMPORT(KERNEL, 88)
LPSTR lstrcpy(LPSTR dst, LPCSTR src) { return call<LPSTR>(SLOT(KERNEL, 88), dst, src); }
REALWIN_IMPORT(KERNEL, 89)
LPSTR lstrcat(LPSTR dst, LPCSTR src) { return call<LPSTR>(SLOT(KERNEL, 89), dst, src); }
REALWIN_IMPORT(KERNEL, 90)
INT lstrlen(LPCSTR s) { return call<INT>(SLOT(KERNEL, 90), s); }
REALWIN_IMPORT(KERNEL, 95)
HINSTANCE LoadLibrary(LPCSTR name) { return call<HINSTANCE>(SLOT(KERNEL, 95), name); }
REALWIN_IMPORT(KERNEL, 96)
void FreeLibrary(HINSTANCE h) { call<UINT>(SLOT(KERNEL, 96), h); }
REALWIN_IMPORT(KERNEL, 134)
UINT GetWindowsDirectory(LPSTR buf, UINT size) { return call<UINT>(SLOT(KERNEL, 134), buf, size); }
REALWIN_IMPORT(KERNEL, 135)
UINT GetSystemDirectory(LPSTR buf, UINT size) { return call<UINT>(SLOT(KERNEL, 135), buf, size); }
REALWIN_IMPORT(KERNEL, 166)
UINT WinExec(LPCSTR cmd, UINT show) { return call<UINT>(SLOT(KERNEL, 166), cmd, show); }

// ================================================================ USER

namespace {

// Windows places and sizes windows in pixels; the interface in character
// cells of the system font (8 by 16 pixels on VGA).
constexpr INT CELL_W = 8, CELL_H = 16;
INT to_x(INT cells) { return cells == CW_USEDEFAULT ? cells : INT(cells * CELL_W); }
INT to_y(INT cells) { return cells == CW_USEDEFAULT ? cells : INT(cells * CELL_H); }

void rect_to_cells(pc::FarPtr r) {
    for (uint16_t i = 0; i < 4; ++i) {
        auto at = uint16_t(r.off + 2 * i);
        auto v = int16_t(pc::peekw(r.seg, at));
        pc::pokew(r.seg, at, uint16_t(i % 2 == 0 ? v / CELL_W : v / CELL_H));
    }
}

}  // namespace


REALWIN_IMPORT(USER, 6)
void PostQuitMessage(INT code) { call<UINT>(SLOT(USER, 6), code); }
REALWIN_IMPORT(USER, 7)
BOOL ExitWindows(DWORD code, UINT reserved) { return call<BOOL>(SLOT(USER, 7), code, reserved); }
REALWIN_IMPORT(USER, 10)
UINT SetTimer(HWND h, UINT id, UINT ms, FARPROC fn) { return call<UINT>(SLOT(USER, 10), h, id, ms, fn); }
REALWIN_IMPORT(USER, 12)
BOOL KillTimer(HWND h, UINT id) { return call<BOOL>(SLOT(USER, 12), h, id); }
REALWIN_IMPORT(USER, 13)
DWORD GetTickCount() { return call<DWORD>(SLOT(USER, 13)); }
REALWIN_IMPORT(USER, 15)
DWORD GetCurrentTime() { return call<DWORD>(SLOT(USER, 15)); }
REALWIN_IMPORT(USER, 22)
HWND SetFocus(HWND h) { return call<HWND>(SLOT(USER, 22), h); }
REALWIN_IMPORT(USER, 23)
HWND GetFocus() { return call<HWND>(SLOT(USER, 23)); }
REALWIN_IMPORT(USER, 31)
BOOL IsIconic(HWND h) { return call<BOOL>(SLOT(USER, 31), h); }
REALWIN_IMPORT(USER, 32)
void GetWindowRect(HWND h, pc::FarPtr r) {
    call<UINT>(SLOT(USER, 32), h, r);
    rect_to_cells(r);
}
REALWIN_IMPORT(USER, 33)
void GetClientRect(HWND h, pc::FarPtr r) {
    call<UINT>(SLOT(USER, 33), h, r);
    rect_to_cells(r);
}
REALWIN_IMPORT(USER, 34)
BOOL EnableWindow(HWND h, BOOL enable) { return call<BOOL>(SLOT(USER, 34), h, enable); }
REALWIN_IMPORT(USER, 35)
BOOL IsWindowEnabled(HWND h) { return call<BOOL>(SLOT(USER, 35), h); }
REALWIN_IMPORT(USER, 36)
INT GetWindowText(HWND h, LPSTR s, INT n) { return call<INT>(SLOT(USER, 36), h, s, n); }
REALWIN_IMPORT(USER, 37)
void SetWindowText(HWND h, LPCSTR s) { call<UINT>(SLOT(USER, 37), h, s); }
REALWIN_IMPORT(USER, 39)
HDC BeginPaint(HWND h, pc::FarPtr ps) { return call<HDC>(SLOT(USER, 39), h, ps); }
REALWIN_IMPORT(USER, 40)
void EndPaint(HWND h, pc::FarPtr ps) { call<UINT>(SLOT(USER, 40), h, ps); }
REALWIN_IMPORT(USER, 41)
HWND CreateWindow(LPCSTR cls, LPCSTR title, DWORD style, INT x, INT y, INT w, INT hgt, HWND parent, HMENU menu,
                  HINSTANCE inst, LPVOID param) {
    return call<HWND>(SLOT(USER, 41), cls, title, style, to_x(x), to_y(y), to_x(w), to_y(hgt), parent, menu, inst,
                      param);
}
REALWIN_IMPORT(USER, 42)
BOOL ShowWindow(HWND h, INT show) { return call<BOOL>(SLOT(USER, 42), h, show); }
REALWIN_IMPORT(USER, 46)
HWND GetParent(HWND h) { return call<HWND>(SLOT(USER, 46), h); }
REALWIN_IMPORT(USER, 47)
BOOL IsWindow(HWND h) { return call<BOOL>(SLOT(USER, 47), h); }
REALWIN_IMPORT(USER, 49)
BOOL IsWindowVisible(HWND h) { return call<BOOL>(SLOT(USER, 49), h); }
REALWIN_IMPORT(USER, 50)
HWND FindWindow(LPCSTR cls, LPCSTR title) { return call<HWND>(SLOT(USER, 50), cls, title); }
REALWIN_IMPORT(USER, 53)
BOOL DestroyWindow(HWND h) { return call<BOOL>(SLOT(USER, 53), h); }
REALWIN_IMPORT(USER, 56)
BOOL MoveWindow(HWND h, INT x, INT y, INT w, INT hgt, BOOL repaint) {
    return call<BOOL>(SLOT(USER, 56), h, to_x(x), to_y(y), to_x(w), to_y(hgt), repaint);
}
REALWIN_IMPORT(USER, 57)
ATOM RegisterClass(pc::FarPtr wc) { return call<ATOM>(SLOT(USER, 57), wc); }
REALWIN_IMPORT(USER, 59)
HWND SetActiveWindow(HWND h) { return call<HWND>(SLOT(USER, 59), h); }
REALWIN_IMPORT(USER, 60)
HWND GetActiveWindow() { return call<HWND>(SLOT(USER, 60)); }
REALWIN_IMPORT(USER, 106)
INT GetKeyState(INT vk) { return call<INT>(SLOT(USER, 106), vk); }
REALWIN_IMPORT(USER, 107)
LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return call<LRESULT>(SLOT(USER, 107), h, m, w, l); }
REALWIN_IMPORT(USER, 108)
BOOL GetMessage(pc::FarPtr msg, HWND h, UINT lo, UINT hi) { return call<BOOL>(SLOT(USER, 108), msg, h, lo, hi); }
REALWIN_IMPORT(USER, 109)
BOOL PeekMessage(pc::FarPtr msg, HWND h, UINT lo, UINT hi, UINT remove) {
    return call<BOOL>(SLOT(USER, 109), msg, h, lo, hi, remove);
}
REALWIN_IMPORT(USER, 110)
BOOL PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return call<BOOL>(SLOT(USER, 110), h, m, w, l); }
REALWIN_IMPORT(USER, 111)
LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return call<LRESULT>(SLOT(USER, 111), h, m, w, l); }
REALWIN_IMPORT(USER, 112)
void WaitMessage() { call<UINT>(SLOT(USER, 112)); }
REALWIN_IMPORT(USER, 113)
BOOL TranslateMessage(pc::FarPtr msg) { return call<BOOL>(SLOT(USER, 113), msg); }
REALWIN_IMPORT(USER, 114)
LONG DispatchMessage(pc::FarPtr msg) { return call<LONG>(SLOT(USER, 114), msg); }
REALWIN_IMPORT(USER, 118)
UINT RegisterWindowMessage(LPCSTR s) { return call<UINT>(SLOT(USER, 118), s); }
REALWIN_IMPORT(USER, 120)
DWORD GetMessageTime() { return call<DWORD>(SLOT(USER, 120)); }
REALWIN_IMPORT(USER, 121)
HHOOK SetWindowsHook(INT id, FARPROC fn) { return call<HHOOK>(SLOT(USER, 121), id, fn); }
REALWIN_IMPORT(USER, 124)
void UpdateWindow(HWND h) { call<UINT>(SLOT(USER, 124), h); }
REALWIN_IMPORT(USER, 125)
void InvalidateRect(HWND h, pc::FarPtr r, BOOL erase) { call<UINT>(SLOT(USER, 125), h, r, erase); }
REALWIN_IMPORT(USER, 163)
void CreateCaret(HWND h, HANDLE bmp, INT w, INT hgt) { call<UINT>(SLOT(USER, 163), h, bmp, w, hgt); }
REALWIN_IMPORT(USER, 164)
void DestroyCaret() { call<UINT>(SLOT(USER, 164)); }
REALWIN_IMPORT(USER, 165)
void SetCaretPos(INT x, INT y) { call<UINT>(SLOT(USER, 165), x, y); }
REALWIN_IMPORT(USER, 166)
void HideCaret(HWND h) { call<UINT>(SLOT(USER, 166), h); }
REALWIN_IMPORT(USER, 167)
void ShowCaret(HWND h) { call<UINT>(SLOT(USER, 167), h); }
REALWIN_IMPORT(USER, 183)
void GetCaretPos(pc::FarPtr p) { call<UINT>(SLOT(USER, 183), p); }
REALWIN_IMPORT(USER, 222)
void GetKeyboardState(pc::FarPtr s) { call<UINT>(SLOT(USER, 222), s); }
REALWIN_IMPORT(USER, 223)
void SetKeyboardState(pc::FarPtr s) { call<UINT>(SLOT(USER, 223), s); }
REALWIN_IMPORT(USER, 224)
HTASK GetWindowTask(HWND h) { return call<HTASK>(SLOT(USER, 224), h); }
REALWIN_IMPORT(USER, 234)
BOOL UnhookWindowsHook(INT id, FARPROC fn) { return call<BOOL>(SLOT(USER, 234), id, fn); }
REALWIN_IMPORT(USER, 235)
DWORD DefHookProc(INT code, WPARAM w, LPARAM l, pc::FarPtr hook) { return call<DWORD>(SLOT(USER, 235), code, w, l, hook); }
REALWIN_IMPORT(USER, 262)
HWND GetWindow(HWND h, UINT cmd) { return call<HWND>(SLOT(USER, 262), h, cmd); }
REALWIN_IMPORT(USER, 266)
BOOL SetMessageQueue(INT n) { return call<BOOL>(SLOT(USER, 266), n); }
REALWIN_IMPORT(USER, 471)
INT lstrcmpi(LPCSTR a, LPCSTR b) { return call<INT>(SLOT(USER, 471), a, b); }

// ================================================================ GDI, KEYBOARD

REALWIN_IMPORT(GDI, 93)
REALWIN_IMPORT(GDI, 33)
REALWIN_IMPORT(USER, 117)  // WindowFromDC
REALWIN_IMPORT(USER, 25)   // GetProp
REALWIN_IMPORT(USER, 26)   // SetProp
REALWIN_IMPORT(USER, 268)  // GlobalAddAtom
REALWIN_IMPORT(USER, 269)  // GlobalDeleteAtom
REALWIN_IMPORT(USER, 270)  // GlobalFindAtom
REALWIN_IMPORT(USER, 271)  // GlobalGetAtomName

namespace {

constexpr uint16_t ROW_BYTES = 160;

// While the test launcher runs (it holds the global atom QMROWS), what
// TextOut draws is kept as text too: row Y of a window as the global atom in
// its property QMROWY, so that the launcher can read back what windows show.
void keep_row(HDC hdc, INT x, INT y, LPCSTR s, INT n) {
    static const char launcher[] = "QMROWS";
    if (x < 0 || y < 0 || y > 99 || n <= 0 || !call<ATOM>(SLOT(USER, 270), realwin::far_data(launcher))) return;
    HWND hwnd = call<HWND>(SLOT(USER, 117), hdc);
    if (!hwnd) return;
    char prop[8] = {'Q', 'M', 'R', 'O', 'W', char('0' + y / 10), char('0' + y % 10), 0};
    char row[ROW_BYTES];
    uint16_t len = 0;
    ATOM old = call<ATOM>(SLOT(USER, 25), hwnd, realwin::far_data(prop));
    if (old) {
        len = call<uint16_t>(SLOT(USER, 271), old, realwin::far_data(row), uint16_t(sizeof row));
        call<ATOM>(SLOT(USER, 269), old);
    }
    while (len < x && len < ROW_BYTES - 1) row[len++] = ' ';
    for (INT i = 0; i < n && x + i < ROW_BYTES - 1; ++i) {
        row[x + i] = char(pc::peekb(s.seg, uint16_t(s.off + i)));
        if (x + i >= len) len = uint16_t(x + i + 1);
    }
    row[len] = 0;
    ATOM atom = call<ATOM>(SLOT(USER, 268), realwin::far_data(row));
    call<BOOL>(SLOT(USER, 26), hwnd, realwin::far_data(prop), atom);
}

}  // namespace

// The interface counts in character cells; GDI in pixels of the font.
BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR s, INT n) {
    constexpr uint16_t TEXTMETRIC_BYTES = 31, AVE_CHAR_WIDTH = 10;
    FarLocal tm(TEXTMETRIC_BYTES);
    INT height = 16, width = 8;
    if (call<BOOL>(SLOT(GDI, 93), hdc, tm.ptr())) {
        height = INT(pc::peekw(tm.ptr().seg, tm.ptr().off));
        width = INT(pc::peekw(tm.ptr().seg, uint16_t(tm.ptr().off + AVE_CHAR_WIDTH)));
    }
    keep_row(hdc, x, y, s, n);
    return call<BOOL>(SLOT(GDI, 33), hdc, INT(x * width), INT(y * height), s, n);
}

REALWIN_IMPORT(KEYBOARD, 131)
UINT MapVirtualKey(UINT code, UINT type) { return call<UINT>(SLOT(KEYBOARD, 131), code, type); }

}  // namespace win16
