// Placeholders of the KERNEL and USER functions not built yet.
#include "win16/windows.h"

namespace win16 {

HFILE OpenFile(LPCSTR, pc::FarPtr, UINT) { return 0; }
UINT WinExec(LPCSTR, UINT) { return 0; }
LPSTR lstrcpy(LPSTR, LPCSTR) { return NULL_FAR; }
LPSTR lstrcat(LPSTR, LPCSTR) { return NULL_FAR; }
INT lstrlen(LPCSTR) { return 0; }
INT lstrcmpi(LPCSTR, LPCSTR) { return 0; }
BOOL UnlockSegment(UINT) { return 0; }
DWORD GetTickCount() { return 0; }
DWORD GetCurrentTime() { return 0; }
HINSTANCE LoadLibrary(LPCSTR) { return 0; }
void FreeLibrary(HINSTANCE) {}
FARPROC GetProcAddress(HMODULE, LPCSTR) { return NULL_FAR; }
FARPROC GetProcAddress(HMODULE, UINT) { return NULL_FAR; }
HMODULE GetModuleHandle(LPCSTR) { return 0; }
INT GetModuleFileName(HINSTANCE, LPSTR, INT) { return 0; }
BOOL SetMessageQueue(INT) { return 0; }
void Yield() {}
HTASK GetCurrentTask() { return 0; }
UINT GetWindowsDirectory(LPSTR, UINT) { return 0; }
UINT GetSystemDirectory(LPSTR, UINT) { return 0; }
HHOOK SetWindowsHook(INT, FARPROC) { return 0; }
DWORD DefHookProc(INT, WPARAM, LPARAM, pc::FarPtr) { return 0; }
BOOL UnhookWindowsHook(INT, FARPROC) { return 0; }
HWND GetFocus() { return 0; }
HWND SetFocus(HWND) { return 0; }
HWND GetActiveWindow() { return 0; }
HWND SetActiveWindow(HWND) { return 0; }
BOOL IsWindowEnabled(HWND) { return 0; }
BOOL EnableWindow(HWND, BOOL) { return 0; }
BOOL IsWindow(HWND) { return 0; }
BOOL IsIconic(HWND) { return 0; }
BOOL IsWindowVisible(HWND) { return 0; }
HWND GetParent(HWND) { return 0; }
HTASK GetWindowTask(HWND) { return 0; }
void GetKeyboardState(pc::FarPtr) {}
void SetKeyboardState(pc::FarPtr) {}
INT GetKeyState(INT) { return 0; }
LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL PostMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT RegisterWindowMessage(LPCSTR) { return 0; }
HWND FindWindow(LPCSTR, LPCSTR) { return 0; }
ATOM RegisterClass(pc::FarPtr) { return 0; }
HWND CreateWindow(LPCSTR, LPCSTR, DWORD, INT, INT, INT, INT, HWND, HMENU, HINSTANCE, LPVOID) { return 0; }
BOOL DestroyWindow(HWND) { return 0; }
BOOL ShowWindow(HWND, INT) { return 0; }
void SetWindowText(HWND, LPCSTR) {}
INT GetWindowText(HWND, LPSTR, INT) { return 0; }
LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void PostQuitMessage(INT) {}
BOOL ExitWindows(DWORD, UINT) { return 0; }
BOOL GetMessage(pc::FarPtr, HWND, UINT, UINT) { return 0; }
BOOL PeekMessage(pc::FarPtr, HWND, UINT, UINT, UINT) { return 0; }
BOOL TranslateMessage(pc::FarPtr) { return 0; }
LONG DispatchMessage(pc::FarPtr) { return 0; }
void WaitMessage() {}
DWORD GetMessageTime() { return 0; }
void InvalidateRect(HWND, pc::FarPtr, BOOL) {}
void UpdateWindow(HWND) {}
HDC BeginPaint(HWND, pc::FarPtr) { return 0; }
void EndPaint(HWND, pc::FarPtr) {}
BOOL TextOut(HDC, INT, INT, LPCSTR, INT) { return 0; }
UINT SetTimer(HWND, UINT, UINT, FARPROC) { return 0; }
BOOL KillTimer(HWND, UINT) { return 0; }

}  // namespace win16
