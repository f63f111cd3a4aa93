// RWKEYS: QM_DLL's hook in the task that installs it, which is all a hook
// sees in Wine. The task posts itself key messages and counts what the hook
// reports: a new key-down (reported), the same key-down again with the same
// key data (seen already: not reported), and a key-down for a window without
// the focus (moved to the focus window, with a focus notice). The exit code
// reports what did not hold (rwprobe::KEYS_...).
#include "pc/program.h"
#include "pc/realwin/helper/rwprobe.h"
#include "pc/realwin/realwin.h"
#include "pc/windows.h"
#include "pc/winmodule.h"
#include "winprogs/program.h"

namespace {

using namespace win16;

constexpr UINT MSG_KEY = WM_USER + 20, MSG_DISABLED = WM_USER + 21, MSG_NOTIFY = WM_USER + 22;
constexpr UINT ORD_INSTKEYHOOK = 3, ORD_UNINSTKEYHOOK = 4;  // QM_DLL's
constexpr LPARAM NOTIFY_FOCUS = 2;
constexpr LPARAM A_DOWN = 0x001E0001, B_DOWN = 0x00300001, C_DOWN = 0x002E0001;

struct Keys {
    HINSTANCE library;
    HWND main, other;
    WORD reports, focus_notices, c_reached_main;
    WORD last_report;
    MSG msg;
    char library_name[12];
    char class_name[8];
};

constexpr Keys AT_START{.library_name = "QM_DLL.DLL", .class_name = "RWKEYS"};

Keys& keys() { return pc::globals_as<Keys>(); }

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Keys& k = keys();
    if (msg == MSG_KEY) return ++k.reports, k.last_report = wParam, 0;
    if (msg == MSG_NOTIFY) {
        if (lParam == NOTIFY_FOCUS) ++k.focus_notices;
        return 0;
    }
    if (msg == WM_KEYDOWN && wParam == 'C' && hwnd == k.main) ++k.c_reached_main;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Handles what the queue holds now.
void pump() {
    Keys& k = keys();
    while (PeekMessage(pc::far_of(&k.msg), 0, 0, 0, PM_REMOVE)) DispatchMessage(pc::far_of(&k.msg));
}

int rwkeys_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    Keys& k = keys();
    k.library = LoadLibrary(pc::far_of(k.library_name));
    if (k.library < 32) return rwprobe::KEYS_LOAD;
    winprogs::register_class(k.class_name, &pascal_thunk<&WNDPROC>, hInstance);
    k.main = winprogs::create_window(k.class_name, k.class_name, WS_OVERLAPPEDWINDOW, 1, 1, 20, 5, 0, hInstance);
    k.other = winprogs::create_window(k.class_name, k.class_name, WS_OVERLAPPED, 1, 1, 10, 3, 0, hInstance);
    SetFocus(k.main);
    call_pascal(GetProcAddress(k.library, ORD_INSTKEYHOOK),
                {word_arg(k.main), word_arg(MSG_KEY), word_arg(MSG_DISABLED), word_arg(MSG_NOTIFY)});
    int fails = 0;
    PostMessage(k.main, WM_KEYDOWN, 'A', A_DOWN);
    pump();
    if (k.reports != 1 || k.last_report != 'A') fails |= rwprobe::KEYS_NEW;
    PostMessage(k.main, WM_KEYDOWN, 'B', B_DOWN);
    PostMessage(k.main, WM_KEYDOWN, 'B', B_DOWN);
    pump();
    if (k.reports != 2 || k.last_report != 'B') fails |= rwprobe::KEYS_REPEAT;
    bool focus_here = GetFocus() == k.main;
    PostMessage(k.other, WM_KEYDOWN, 'C', C_DOWN);
    pump();
    if (!focus_here || k.focus_notices != 1 || k.c_reached_main != 1) fails |= rwprobe::KEYS_FOCUS;
    call_pascal(GetProcAddress(k.library, ORD_UNINSTKEYHOOK), {word_arg(0)});
    DestroyWindow(k.other);
    DestroyWindow(k.main);
    FreeLibrary(k.library);
    return fails;
}

const Export EXPORTS[] = {{"WNDPROC", 1, &pascal_thunk<&WNDPROC>}};
const ModuleImage IMAGE{.name = "RWKEYS",
                        .win_main = &rwkeys_main,
                        .exports = EXPORTS,
                        .data_size = sizeof(Keys),
                        .data_init = &AT_START,
                        .data_init_size = sizeof(Keys)};

}  // namespace

const win16::ModuleImage& realwin::image = IMAGE;
