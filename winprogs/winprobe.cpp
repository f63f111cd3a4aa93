// WINPROBE: shows which controllers a Windows program sees (ISQMINST) and
// whether Windows runs (IsWinAkt). "WINPROBE file" loads a settings file into
// the controllers first; "WINPROBE /PLAY" asks for the Windows macro
// (function 55); "WINPROBE /MACRO text" puts the text into the Windows-side
// macro list, starts TEXTWIN and asks for the macro, so that it is typed
// there; "WINPROBE /LOCK" logs off and locks the keyboard (functions 5 and
// 28). Its exit code is the ISQMINST result.
#include "pc/memory.h"
#include "pc/program.h"
#include "rt/string.h"
#include "up/einstell.h"
#include "up/isqminst.h"
#include "up/iswinakt.h"
#include "up/qmfkti15.h"
#include "winprogs/images.h"
#include "winprogs/program.h"

namespace winprogs {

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
    const char* const* sets[] = {rows, shifted};
    for (int r = 0; r < 4; ++r)
        for (const char* const* set : sets)
            for (const char* at = set[r]; *at; ++at)
                if (*at == c) return uint16_t(uint16_t(first_scan[r] + (at - set[r])) << 8 | uint8_t(c));
    return 0;
}

int16_t macro_for_windows(const char* text) {
    up::QMFKTI15(up::FKT_TNI_CLEAR, 0, 0);
    up::QMFKTI15(up::FKT_TNI_REST, 0, 0);
    for (const char* c = text; *c; ++c)
        if (uint16_t w = key_word_of(*c)) up::QMFKTI15(up::FKT_TNI_ADD, w, 0);
    FarString textwin("TEXTWIN");
    WinExec(textwin, SW_SHOWNORMAL);
    return up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
}

// "LABEL VALUE (MEANING)": each number with what it means.
void labelled(char (&line)[40], const char* label, int value, const char* meaning) {
    size_t n = rt::str_copy(line, label, sizeof line);
    rt::int_to_str(value, line + n, sizeof line - n);
    rt::str_append(line, " (", sizeof line);
    rt::str_append(line, meaning, sizeof line);
    rt::str_append(line, ")", sizeof line);
}

const char* controllers_meaning(int installed) {
    static const char* const names[] = {"none", "DOS controller", "QM_WIN", "both"};
    return installed >= 0 && installed <= 3 ? names[installed] : "?";
}

const char* windows_meaning(int win_akt) {
    static const char* const names[] = {"no Windows", "Windows/386 2", "standard mode", "enhanced mode"};
    return win_akt >= 0 && win_akt <= 3 ? names[win_akt] : "?";
}

const char* result_meaning(int result, uint8_t did) {
    if (result == 0) return "done";
    return did == 1 && result == 100 ? "no controller" : "failed";
}

LRESULT probe_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ProbeData& d = data();
    switch (msg) {
        case WM_PAINT: {
            char lines[3][40];
            static const char* const what[] = {"", "Load: ", "Play: ", "Lock: "};
            labelled(lines[0], "ISQMINST: ", d.installed, controllers_meaning(d.installed));
            labelled(lines[1], "IsWinAkt: ", d.win_akt, windows_meaning(d.win_akt));
            labelled(lines[2], what[d.did], d.result, result_meaning(d.result, d.did));
            if (!d.did) lines[2][0] = 0;
            const char* text[] = {lines[0], lines[1], lines[2]};
            paint_lines(hwnd, text, 3, WINDOW_W - 2);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(d.installed); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The command line's option: its first word, in upper case.
void option_of(const char* tail, char (&option)[8]) {
    size_t n = 0;
    while (tail[n] && tail[n] != ' ' && n + 1 < sizeof option) option[n] = rt::to_upper(tail[n]), ++n;
    option[n] = 0;
    if (tail[n] && tail[n] != ' ') option[0] = 0;  // longer than any option
}

int winprobe_main(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, INT nCmdShow) {
    ProbeData& d = data();
    char tail[128];
    INT length = lstrlen(lpszCmdLine);
    if (length > INT(sizeof tail - 1)) length = INT(sizeof tail - 1);
    pc::far_read(lpszCmdLine, tail, uint16_t(length));
    tail[length] = 0;
    char option[8];
    option_of(tail, option);
    if (rt::str_cmp(option, "/PLAY") == 0) {
        d.did = 2;
        d.result = up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0);
    } else if (rt::str_cmp(option, "/LOCK") == 0) {
        d.did = 3;
        up::QMFKTI15(up::FKT_SET_SESSION, 0, 0);
        d.result = up::QMFKTI15(up::FKT_SET_LOCK, 1, 0);
    } else if (rt::str_cmp(option, "/MACRO") == 0) {
        // No window of its own: TEXTWIN stays the active window the keys go to.
        macro_for_windows(length > 7 ? tail + 7 : "");
        return up::ISQMINST();
    } else if (tail[0]) {
        rt::str_copy(d.file, tail, sizeof d.file);
        d.did = 1;
        d.result = int16_t(up::einstell(d.file));
    }
    d.installed = int16_t(up::ISQMINST());
    d.win_akt = int16_t(up::IsWinAkt());
    register_class("WINPROBE", &pascal_thunk<&probe_proc>, hInstance);
    HWND hwnd = create_window("WINPROBE", "WINPROBE", WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H,
                              0, hInstance);
    if (!hwnd) return d.installed;
    ShowWindow(hwnd, nCmdShow);
    return message_loop();
}

}  // namespace

const ModuleImage winprobe_image{
    .name = "WINPROBE",
    .description = "shows which controllers a Windows program sees",
    .kind = ModuleKind::task,
    .win_main = &winprobe_main,
    .data_size = sizeof(ProbeData),
};

}  // namespace winprogs
