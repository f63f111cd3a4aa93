// WINPROBE: shows which controllers a Windows program sees (ISQMINST) and
// whether Windows runs (IsWinAkt). "WINPROBE file" loads a settings file into
// the controllers first; "WINPROBE /PLAY" asks for the Windows macro
// (function 55); "WINPROBE /MACRO text" puts the text into the Windows-side
// macro list, starts TEXTWIN and asks for the macro, so that it is typed
// there; "WINPROBE /LOCK" logs off and locks the keyboard (functions 5 and
// 28). Its exit code is the ISQMINST result.
#include <cstdio>
#include <cstring>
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
    uint8_t did;     // 0 nothing, 1 load, 2 play, 3 lock
    char file[80];
};

ProbeData& data() { return pc::globals_as<ProbeData>(); }

// The BIOS key word of a character on the US layout (0: none).
uint16_t key_word_of(char c) {
    static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return 0x3920;
    for (int r = 0; r < 4; ++r)
        for (const char* const* set : {rows, shifted})
            if (const char* at = std::strchr(set[r], c); at && c)
                return uint16_t(uint16_t(first_scan[r] + (at - set[r])) << 8 | uint8_t(c));
    return 0;
}

int16_t macro_for_windows(const std::string& text) {
    up::QMFKTI15(up::FKT_TNI_CLEAR, 0, 0);
    up::QMFKTI15(up::FKT_TNI_REST, 0, 0);
    for (char c : text)
        if (uint16_t w = key_word_of(c)) up::QMFKTI15(up::FKT_TNI_ADD, w, 0);
    GuestString textwin("TEXTWIN");
    WinExec(textwin, SW_SHOWNORMAL);
    return up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
}

LRESULT probe_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ProbeData& d = data();
    switch (msg) {
        case WM_PAINT: {
            char lines[3][40];
            std::snprintf(lines[0], sizeof lines[0], "ISQMINST: %d", d.installed);
            std::snprintf(lines[1], sizeof lines[1], "IsWinAkt: %d", d.win_akt);
            static const char* const what[] = {"", "Load: ", "Play: ", "Lock: "};
            std::snprintf(lines[2], sizeof lines[2], "%s%d", what[d.did], d.result);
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
    std::string option = tail.substr(0, tail.find(' '));
    if (option == "/PLAY" || option == "/play") {
        d.did = 2;
        d.result = up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
    } else if (option == "/LOCK" || option == "/lock") {
        d.did = 3;
        up::QMFKTI15(up::FKT_SET_SESSION, 0, 0);
        d.result = up::QMFKTI15(up::FKT_SET_LOCK, 1, 0);
    } else if (option == "/MACRO" || option == "/macro") {
        // No window of its own: TEXTWIN stays the active window the keys go to.
        macro_for_windows(tail.size() > 7 ? tail.substr(7) : "");
        return up::ISQMINST();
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
