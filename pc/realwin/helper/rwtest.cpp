// RWTEST: the probe library's task. It loads RWPROBE as QM_WIN loads its
// libraries (LoadLibrary, GetProcAddress by ordinal), has it hook its own
// messages, and posts itself the trigger; its window procedure, called by
// the library's SendMessage, records its stack and retrieves a message, so
// that the hook is entered again. The exit code reports (rwprobe::FAIL_...).
#include "pc/program.h"
#include "pc/realwin/helper/rwprobe.h"
#include "pc/realwin/realwin.h"
#include "pc/windows.h"
#include "pc/winmodule.h"
#include "winprogs/program.h"

namespace {

using namespace win16;

constexpr UINT MSG_TRIGGER = WM_USER + 1, MSG_NOTICE = WM_USER + 2, MSG_INNER = WM_USER + 3;
constexpr uint16_t ORD_WNDPROC = 1;

struct Test {
    WORD data_segment;  // this task's DS and SS
    HINSTANCE library;
    WORD stack_right;  // the window procedure ran on this task's stack
    WORD notices;
    MSG msg, inner;
    char library_name[12];
    char class_name[8];
};

constexpr Test AT_START{.library_name = "RWPROBE.DLL", .class_name = "RWTEST"};

Test& test() { return pc::globals_as<Test>(); }

uint16_t stack_segment() {
    uint16_t ss;
    asm volatile("movw %%ss, %0" : "=r"(ss));
    return ss;
}

FARPROC library_entry(uint16_t ordinal) { return GetProcAddress(test().library, ordinal); }

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Test& t = test();
    if (msg == MSG_NOTICE) {
        ++t.notices;
        t.stack_right = stack_segment() == t.data_segment;
        PostMessage(hwnd, MSG_INNER, 0, 0);
        PeekMessage(realwin::far_data(&t.inner), 0, MSG_INNER, MSG_INNER, PM_REMOVE);
        return 0;
    }
    if (msg == MSG_TRIGGER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

WORD result(uint16_t which) { return WORD(call_pascal(library_entry(rwprobe::ORD_PROBERES), {word_arg(which)})); }

int verdict() {
    Test& t = test();
    int fails = 0;
    if (!result(rwprobe::RESULT_LOADED)) fails |= rwprobe::FAIL_LOAD;
    if (result(rwprobe::RESULT_MAX_DEPTH) < 2) fails |= rwprobe::FAIL_DEPTH;
    if (!result(rwprobe::RESULT_FRAME_WHOLE)) fails |= rwprobe::FAIL_FRAME;
    if (result(rwprobe::RESULT_INNER_SP) >= result(rwprobe::RESULT_OUTER_SP)) fails |= rwprobe::FAIL_BELOW;
    if (!t.stack_right || t.notices == 0) fails |= rwprobe::FAIL_CALLER_STACK;
    return fails;
}

int rwtest_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    Test& t = test();
    t.data_segment = stack_segment();
    t.library = LoadLibrary(realwin::far_data(t.library_name));
    if (t.library < 32) return rwprobe::FAIL_LOAD;
    winprogs::register_class(t.class_name, &pascal_thunk<&WNDPROC>, hInstance);
    HWND hwnd = winprogs::create_window(t.class_name, t.class_name, WS_OVERLAPPEDWINDOW, 1, 1, 25, 6, 0, hInstance);
    if (!call_pascal(library_entry(rwprobe::ORD_INSTPROBE), {word_arg(hwnd), word_arg(MSG_TRIGGER), word_arg(MSG_NOTICE)})) {
        FreeLibrary(t.library);
        return rwprobe::FAIL_INSTALL;
    }
    PostMessage(hwnd, MSG_TRIGGER, 0, 0);
    while (GetMessage(realwin::far_data(&t.msg), 0, 0, 0)) {
        TranslateMessage(realwin::far_data(&t.msg));
        DispatchMessage(realwin::far_data(&t.msg));
    }
    int fails = verdict();
    call_pascal(library_entry(rwprobe::ORD_UNINSTPROBE));
    DestroyWindow(hwnd);
    FreeLibrary(t.library);
    return fails;
}

const Export EXPORTS[] = {{"WNDPROC", ORD_WNDPROC, &pascal_thunk<&WNDPROC>}};
const ModuleImage IMAGE{.name = "RWTEST",
                        .win_main = &rwtest_main,
                        .exports = EXPORTS,
                        .data_size = sizeof(Test),
                        .data_init = &AT_START,
                        .data_init_size = sizeof(Test)};

}  // namespace

const win16::ModuleImage& realwin::image = IMAGE;
