// RWMSGH: MSGH_DLL on its own. Two windows of this task register; the task
// posts itself the registered message "OTHERWINDOWDESTROYED", and when it
// retrieves it, the hook posts each registered window its own message with
// lParam 4. After both are unregistered, nothing more is announced. The
// exit code reports what did not hold (rwprobe::MSGH_...).
#include "pc/program.h"
#include "pc/realwin/helper/rwprobe.h"
#include "pc/realwin/realwin.h"
#include "pc/windows.h"
#include "pc/winmodule.h"
#include "winprogs/program.h"

namespace {

using namespace win16;

constexpr UINT MSG_FIRST = WM_USER + 30, MSG_SECOND = WM_USER + 31;
constexpr UINT ORD_INSTNIHOOK = 3, ORD_UNINSTNIHOOK = 4;  // MSGH_DLL's
constexpr LPARAM NOTIFY_OTHER_DESTROYED = 4;

struct Msgh {
    HINSTANCE library;
    HWND first, second;
    WORD first_told, second_told, wrong;
    MSG msg;
    char library_name[13];
    char class_name[8];
    char destroyed[21];
};

constexpr Msgh AT_START{.library_name = "MSGH_DLL.DLL", .class_name = "RWMSGH", .destroyed = "OTHERWINDOWDESTROYED"};

Msgh& msgh() { return pc::globals_as<Msgh>(); }

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Msgh& m = msgh();
    if (msg == MSG_FIRST || msg == MSG_SECOND) {
        if (lParam != NOTIFY_OTHER_DESTROYED) ++m.wrong;
        else if (msg == MSG_FIRST && hwnd == m.first) ++m.first_told;
        else if (msg == MSG_SECOND && hwnd == m.second) ++m.second_told;
        else ++m.wrong;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void pump() {
    Msgh& m = msgh();
    while (PeekMessage(pc::far_of(&m.msg), 0, 0, 0, PM_REMOVE)) DispatchMessage(pc::far_of(&m.msg));
}

HWND window(HINSTANCE hInstance) {
    Msgh& m = msgh();
    return winprogs::create_window(m.class_name, m.class_name, WS_OVERLAPPED, 1, 1, 10, 3, 0, hInstance);
}

int rwmsgh_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    Msgh& m = msgh();
    m.library = LoadLibrary(pc::far_of(m.library_name));
    if (m.library < 32) return rwprobe::MSGH_LOAD;
    winprogs::register_class(m.class_name, &pascal_thunk<&WNDPROC>, hInstance);
    m.first = window(hInstance);
    m.second = window(hInstance);
    FARPROC install = GetProcAddress(m.library, ORD_INSTNIHOOK), remove = GetProcAddress(m.library, ORD_UNINSTNIHOOK);
    int fails = 0;
    if (call_pascal(install, {word_arg(m.first), word_arg(MSG_FIRST)}) != 0 ||
        call_pascal(install, {word_arg(m.second), word_arg(MSG_SECOND)}) != 0)
        fails |= rwprobe::MSGH_REGISTER;
    UINT destroyed = RegisterWindowMessage(pc::far_of(m.destroyed));
    PostMessage(m.first, destroyed, 0, 0);
    pump();
    if (m.first_told != 1 || m.second_told != 1 || m.wrong) fails |= rwprobe::MSGH_ANNOUNCE;
    call_pascal(remove, {word_arg(m.second)});
    call_pascal(remove, {word_arg(m.first)});
    PostMessage(m.first, destroyed, 0, 0);
    pump();
    if (m.first_told != 1 || m.second_told != 1) fails |= rwprobe::MSGH_AFTER;
    DestroyWindow(m.second);
    DestroyWindow(m.first);
    FreeLibrary(m.library);
    return fails;
}

const Export EXPORTS[] = {{"WNDPROC", 1, &pascal_thunk<&WNDPROC>}};
const ModuleImage IMAGE{.name = "RWMSGH",
                        .win_main = &rwmsgh_main,
                        .exports = EXPORTS,
                        .data_size = sizeof(Msgh),
                        .data_init = &AT_START,
                        .data_init_size = sizeof(Msgh)};

}  // namespace

const win16::ModuleImage& realwin::image = IMAGE;
