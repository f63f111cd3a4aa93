// The Windows interface: Windows 3.1 types, constants, records and the KERNEL
// and USER functions the Windows programs and libraries call. Everything
// Windows passes by address is a far pointer (the caller's data segment or
// stack); records below have the exact Win16 layout, so a program can keep one
// in its global record and pass pc::far_of(&record). Declarations only: the
// virtual PC's Windows implements them, and a real Win16 build imports them
// from KERNEL and USER by ordinal.
#pragma once
#include "pc/memory.h"
#include "pc/types.h"

namespace win16 {

// ---- types (Win16: int is 16 bits, LONG 32)
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using INT = int16_t;
using BOOL = int16_t;
using LONG = int32_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using ATOM = uint16_t;
using HANDLE = uint16_t;
using HWND = uint16_t;
using HINSTANCE = uint16_t;  // the instance's data segment
using HMODULE = uint16_t;
using HTASK = uint16_t;
using HDC = uint16_t;
using HMENU = uint16_t;
using HFILE = int16_t;
using HHOOK = uint32_t;      // chain value SetWindowsHook returns
using FARPROC = pc::FarPtr;  // a far entry (pc::make_entry in the module that owns it)
using LPSTR = pc::FarPtr;
using LPCSTR = pc::FarPtr;
using LPVOID = pc::FarPtr;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr HFILE HFILE_ERROR = -1;
constexpr pc::FarPtr NULL_FAR{0, 0};
// An ordinal where a name is expected (GetProcAddress): segment 0, offset the number.
constexpr pc::FarPtr MAKEINTRESOURCE(UINT n) { return pc::FarPtr{n, 0}; }

constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD(v >> 16); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return DWORD(low) | (DWORD(high) << 16); }
constexpr DWORD far_to_dword(pc::FarPtr p) { return MAKELONG(p.off, p.seg); }
constexpr pc::FarPtr dword_to_far(DWORD v) { return pc::FarPtr{LOWORD(v), HIWORD(v)}; }

// ---- messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_REGISTERED_FIRST = 0xC000;  // RegisterWindowMessage numbers: C000h-FFFFh

constexpr HWND HWND_BROADCAST = 0xFFFF;

// WM_ACTIVATE wParam
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// ---- key message lParam bits
constexpr DWORD KF_REPEAT_MASK = 0x0000FFFF;
constexpr DWORD KF_EXTENDED = 1u << 24;
constexpr DWORD KF_ALTDOWN = 1u << 29;
constexpr DWORD KF_PREVDOWN = 1u << 30;
constexpr DWORD KF_UP = 1u << 31;
constexpr int KF_SCAN_SHIFT = 16;

// ---- virtual keys
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// '0'-'9' are 30h-39h, 'A'-'Z' 41h-5Ah.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
// OEM keys of the US layout
constexpr UINT VK_OEM_1 = 0xBA;       // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;    // =+
constexpr UINT VK_OEM_COMMA = 0xBC;   // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;   // -_
constexpr UINT VK_OEM_PERIOD = 0xBE;  // .>
constexpr UINT VK_OEM_2 = 0xBF;       // /?
constexpr UINT VK_OEM_3 = 0xC0;       // `~
constexpr UINT VK_OEM_4 = 0xDB;       // [{
constexpr UINT VK_OEM_5 = 0xDC;       // \|
constexpr UINT VK_OEM_6 = 0xDD;       // ]}
constexpr UINT VK_OEM_7 = 0xDE;       // '"

// ---- hooks
constexpr INT WH_GETMESSAGE = 3;
constexpr INT HC_ACTION = 0;

// ---- PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// ---- ShowWindow
constexpr INT SW_HIDE = 0;
constexpr INT SW_SHOWNORMAL = 1;
constexpr INT SW_NORMAL = 1;
constexpr INT SW_SHOWMINIMIZED = 2;
constexpr INT SW_SHOWMAXIMIZED = 3;
constexpr INT SW_SHOWNOACTIVATE = 4;
constexpr INT SW_SHOW = 5;
constexpr INT SW_MINIMIZE = 6;
constexpr INT SW_SHOWMINNOACTIVE = 7;
constexpr INT SW_SHOWNA = 8;
constexpr INT SW_RESTORE = 9;

// ---- window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr INT CW_USEDEFAULT = INT(0x8000);

// ---- GetWindow
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;

// ---- OpenFile
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_EXIST = 0x4000;

// ---- WEP exit types
constexpr INT WEP_FREE_DLL = 0;
constexpr INT WEP_SYSTEM_EXIT = 1;

// ---- ExitWindows
constexpr DWORD EW_RESTARTWINDOWS = 0x42;
constexpr DWORD EW_REBOOTSYSTEM = 0x43;

// ---- records in guest memory (exact Win16 layout)
#pragma pack(push, 1)
struct POINT {
    INT x, y;
};
struct RECT {
    INT left, top, right, bottom;
};
// The message record: hwnd +0, message +2, wParam +4, lParam +6, time +10, pt +14.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
struct WNDCLASS {
    UINT style;
    FARPROC lpfnWndProc;
    INT cbClsExtra;
    INT cbWndExtra;
    HINSTANCE hInstance;
    HANDLE hIcon;
    HANDLE hCursor;
    HANDLE hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
// cBytes +0, fFixedDisk +1, nErrCode +2, reserved +4, szPathName +8.
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
#pragma pack(pop)
static_assert(sizeof(MSG) == 18);
static_assert(sizeof(WNDCLASS) == 26);
static_assert(sizeof(OFSTRUCT) == 136);
static_assert(sizeof(PAINTSTRUCT) == 32);

constexpr uint16_t MSG_HWND = 0, MSG_MESSAGE = 2, MSG_WPARAM = 4, MSG_LPARAM = 6, MSG_TIME = 10, MSG_PT = 14;
constexpr uint16_t OFS_CBYTES = 0, OFS_NERRCODE = 2, OFS_PATHNAME = 8;

// Reading and writing a message record at a far address.
inline MSG read_msg(pc::FarPtr at) {
    MSG m{};
    pc::far_read(at, &m, sizeof m);
    return m;
}
inline void write_msg(pc::FarPtr at, const MSG& m) { pc::far_write(at, &m, sizeof m); }

// ================================================================ KERNEL

// Finds (OF_EXIST), opens (OF_READ/OF_WRITE/OF_READWRITE) or deletes (OF_DELETE)
// a file. A bare name is searched in the task's current directory, the Windows
// directory, the system directory, the directory of the task's .EXE, then PATH.
// Returns the DOS handle (closed again for OF_EXIST and OF_DELETE) or HFILE_ERROR
// with the DOS error in nErrCode.
HFILE OpenFile(LPCSTR lpFileName, pc::FarPtr lpReOpenBuff, UINT wStyle);
// Starts a program; returns an instance handle (> 31) or an error below 32.
UINT WinExec(LPCSTR lpCmdLine, UINT nCmdShow);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
INT lstrlen(LPCSTR s);
INT lstrcmpi(LPCSTR a, LPCSTR b);
// Segment -1 (0xFFFF) names the caller's data segment.
BOOL UnlockSegment(UINT segment);
DWORD GetTickCount();
DWORD GetCurrentTime();
HINSTANCE LoadLibrary(LPCSTR lpLibFileName);  // < 32: error
void FreeLibrary(HINSTANCE hLibModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);  // a name or MAKEINTRESOURCE(ordinal)
FARPROC GetProcAddress(HMODULE hModule, UINT ordinal);
HMODULE GetModuleHandle(LPCSTR lpModuleName);
INT GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, INT nSize);
BOOL SetMessageQueue(INT cMsg);
void Yield();
HTASK GetCurrentTask();
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);

// ================================================================ USER

HHOOK SetWindowsHook(INT idHook, FARPROC lpfn);  // 0: failed
DWORD DefHookProc(INT code, WPARAM wParam, LPARAM lParam, pc::FarPtr lphhook);
BOOL UnhookWindowsHook(INT idHook, FARPROC lpfn);

HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);  // FALSE for an invalid handle
BOOL EnableWindow(HWND hwnd, BOOL enable);  // the previous state: TRUE when it was disabled
BOOL IsWindow(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
HWND GetParent(HWND hwnd);
// Top-level windows in z-order (topmost first) and a window's children:
// GW_HWNDFIRST/LAST/NEXT/PREV among its siblings, GW_CHILD its first child.
HWND GetWindow(HWND hwnd, UINT wCmd);
HTASK GetWindowTask(HWND hwnd);

void GetKeyboardState(pc::FarPtr lpKeyState);  // 256 bytes
void SetKeyboardState(pc::FarPtr lpKeyState);
INT GetKeyState(INT nVirtKey);
// uMapType 0: virtual key -> scan code; 1: scan code -> virtual key (the US
// layout, keypad keys as cursor keys); 0 for what has no mapping.
UINT MapVirtualKey(UINT uCode, UINT uMapType);

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(LPCSTR lpString);  // 0: failed
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);  // NULL_FAR matches any

ATOM RegisterClass(pc::FarPtr lpWndClass);  // a WNDCLASS
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, INT x, INT y, INT nWidth, INT nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, INT nCmdShow);  // whether it was visible before
void SetWindowText(HWND hwnd, LPCSTR lpString);
INT GetWindowText(HWND hwnd, LPSTR lpString, INT nMaxCount);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(INT nExitCode);
BOOL ExitWindows(DWORD dwReturnCode, UINT reserved);

BOOL GetMessage(pc::FarPtr lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);  // FALSE on WM_QUIT
BOOL PeekMessage(pc::FarPtr lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(pc::FarPtr lpMsg);
LONG DispatchMessage(pc::FarPtr lpMsg);
void WaitMessage();
DWORD GetMessageTime();

void InvalidateRect(HWND hwnd, pc::FarPtr lpRect, BOOL bErase);
void UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, pc::FarPtr lpPaint);  // a PAINTSTRUCT
void EndPaint(HWND hwnd, pc::FarPtr lpPaint);
// Text in character cells of the window's backing grid.
BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR lpString, INT nCount);

// Position and size in character cells.
BOOL MoveWindow(HWND hwnd, INT x, INT y, INT nWidth, INT nHeight, BOOL bRepaint);
void GetWindowRect(HWND hwnd, pc::FarPtr lpRect);  // a RECT
void GetClientRect(HWND hwnd, pc::FarPtr lpRect);

// The one caret of the system, in cells of its window.
void CreateCaret(HWND hwnd, HANDLE hBitmap, INT nWidth, INT nHeight);
void DestroyCaret();
void SetCaretPos(INT x, INT y);
void GetCaretPos(pc::FarPtr lpPoint);  // a POINT
void ShowCaret(HWND hwnd);
void HideCaret(HWND hwnd);

UINT SetTimer(HWND hwnd, UINT nIDEvent, UINT uElapse, FARPROC lpTimerFunc);
BOOL KillTimer(HWND hwnd, UINT nIDEvent);

}  // namespace win16
