// BP_WIN: a double of the companion product's window (class "BP_WIN", title
// "BOARD-Plexor") for sessions in qmpc. It lists the wParam of each message
// 040Ch it receives, in order, so that what QMW_SET posts can be seen.
#include "pc/program.h"
#include "rt/string.h"
#include "winprogs/images.h"
#include "winprogs/program.h"

namespace winprogs {

namespace {

constexpr INT WINDOW_X = 44, WINDOW_Y = 16, WINDOW_W = 34, WINDOW_H = 4;
constexpr UINT WM_COMPANION = WM_USER + 12;
constexpr int KEPT = 8;

struct BpWin {
    WNDCLASS wc;
    MSG msg;
    char szClass[7];
    char szTitle[13];
    WORD received[KEPT];
    INT count;
};

constexpr BpWin AT_START{.szClass = "BP_WIN", .szTitle = "BOARD-Plexor"};

BpWin& data() { return pc::globals_as<BpWin>(); }

void paint(HWND hwnd) {
    const BpWin& d = data();
    char line[WINDOW_W - 2 + 1];
    size_t n = rt::str_copy(line, "040Ch received:", sizeof line);
    for (INT i = 0; i < d.count && i < KEPT; ++i) {
        n += rt::str_copy(line + n, " ", sizeof line - n);
        n += rt::uint_to_str(d.received[i], line + n, sizeof line - n);
    }
    FarLocal ps(sizeof(PAINTSTRUCT));
    FarString text(line);
    HDC hdc = BeginPaint(hwnd, ps.ptr());
    TextOut(hdc, 0, 0, text, INT(n));
    EndPaint(hwnd, ps.ptr());
}

LRESULT bp_win_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BpWin& d = data();
    switch (msg) {
        case WM_COMPANION:
            if (d.count < KEPT) d.received[d.count] = wParam;
            ++d.count;
            InvalidateRect(hwnd, NULL_FAR, TRUE);
            return 0;
        case WM_PAINT: paint(hwnd); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// A product apart from the system: it comes up without taking the activation.
int bp_win_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    BpWin& d = data();
    d.wc.lpfnWndProc = pc::make_entry(&pascal_thunk<&bp_win_proc>);
    d.wc.hInstance = hInstance;
    d.wc.lpszClassName = pc::far_of(d.szClass);
    RegisterClass(pc::far_of(&d.wc));
    HWND hwnd = CreateWindow(pc::far_of(d.szClass), pc::far_of(d.szTitle), WS_OVERLAPPED | WS_CAPTION, WINDOW_X,
                             WINDOW_Y, WINDOW_W, WINDOW_H, 0, 0, hInstance, NULL_FAR);
    if (!hwnd) return 1;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    while (GetMessage(pc::far_of(&d.msg), 0, 0, 0)) {
        TranslateMessage(pc::far_of(&d.msg));
        DispatchMessage(pc::far_of(&d.msg));
    }
    return d.msg.wParam;
}

}  // namespace

const ModuleImage bp_win_image{
    .name = "BP_WIN",
    .description = "double of the companion product's window",
    .kind = ModuleKind::task,
    .win_main = &bp_win_main,
    .data_size = sizeof(BpWin),
    .data_init = &AT_START,
    .data_init_size = sizeof(BpWin),
};

}  // namespace winprogs
