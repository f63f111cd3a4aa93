// WINPROBE: shows which controllers a Windows program sees (ISQMINST) and
// whether Windows runs (IsWinAkt). "WINPROBE file" loads a settings file into
// the controllers first; "WINPROBE /PLAY" asks for the Windows macro
// (function 55). Its exit code is the ISQMINST result.
#include <cstdio>
#include <string>

#include "pc/program.h"
#include "up/einstell.h"
#include "up/isqminst.h"
#include "up/iswinakt.h"
#include "up/qmfkti15.h"
#include "win16/module.h"
#include "win16/session_programs.h"

namespace win16 {

namespace {

constexpr INT WINDOW_X = 44, WINDOW_Y = 16, WINDOW_W = 34, WINDOW_H = 6;

struct ProbeData {
    int16_t installed;
    int16_t win_akt;
    int16_t result;  // of the load or of function 55
    uint8_t did;     // 0 nothing, 1 load, 2 play
    char file[80];
};

ProbeData& data() { return pc::globals_as<ProbeData>(); }

LRESULT probe_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ProbeData& d = data();
    switch (msg) {
        case WM_PAINT: {
            char lines[3][40];
            std::snprintf(lines[0], sizeof lines[0], "ISQMINST: %d", d.installed);
            std::snprintf(lines[1], sizeof lines[1], "IsWinAkt: %d", d.win_akt);
            std::snprintf(lines[2], sizeof lines[2], "%s%d", d.did == 1 ? "Load: " : d.did == 2 ? "Play: " : "",
                          d.result);
            if (!d.did) lines[2][0] = 0;
            GuestLocal ps(sizeof(PAINTSTRUCT));
            HDC hdc = BeginPaint(hwnd, ps.ptr());
            for (int i = 0; i < 3; ++i) {
                GuestString text(lines[i]);
                TextOut(hdc, 0, INT(i), text, INT(std::string(lines[i]).size()));
            }
            EndPaint(hwnd, ps.ptr());
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(d.installed); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void probe_thunk(pc::Regs& r) { window_proc_frame(r, &probe_proc); }

int winprobe_main(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, INT nCmdShow) {
    ProbeData& d = data();
    std::string tail = read_far_string(lpszCmdLine, 127);
    if (tail == "/PLAY" || tail == "/play") {
        d.did = 2;
        d.result = up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
    } else if (!tail.empty()) {
        std::snprintf(d.file, sizeof d.file, "%s", tail.c_str());
        d.did = 1;
        d.result = int16_t(up::einstell(d.file));
    }
    d.installed = int16_t(up::ISQMINST());
    d.win_akt = int16_t(up::IsWinAkt());
    register_class("WINPROBE", &probe_thunk, hInstance);
    GuestString name("WINPROBE");
    HWND hwnd = CreateWindow(name, name, WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0, 0,
                             hInstance, NULL_FAR);
    if (!hwnd) return d.installed;
    ShowWindow(hwnd, nCmdShow);
    return message_loop();
}

}  // namespace

void register_winprobe() { add_windows_program("WINPROBE", &winprobe_main, uint16_t(sizeof(ProbeData))); }

}  // namespace win16
