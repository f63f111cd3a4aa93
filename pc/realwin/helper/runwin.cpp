// RUNWIN: the Wine runner's launcher, a Windows task of the test set-up. It
// starts the programs a scenario names with WinExec and notes how each ends
// (Wine does not hand a 16-bit program's exit code to the host), and writes
// what the windows show. The host gives it one command at a time in
// C:\RW\NEXT.CMD ("N run CMDLINE", "N screen", "N quit") and reads
// C:\RW\LOG.TXT: "started NAME", "failed NAME CODE", "ended NAME CODE",
// "done N"; "screen" writes C:\RW\SCREEN.TXT.
#include "pc/program.h"
#include "pc/realwin/realwin.h"
#include "pc/windows.h"
#include "pc/winmodule.h"

REALWIN_IMPORT(KERNEL, 81)   // _lclose
REALWIN_IMPORT(KERNEL, 82)   // _lread
REALWIN_IMPORT(KERNEL, 83)   // _lcreat
REALWIN_IMPORT(KERNEL, 84)   // _llseek
REALWIN_IMPORT(KERNEL, 85)   // _lopen
REALWIN_IMPORT(KERNEL, 86)   // _lwrite
REALWIN_IMPORT(USER, 286)    // GetDesktopWindow
REALWIN_IMPORT(USER, 25)     // GetProp
REALWIN_IMPORT(USER, 268)    // GlobalAddAtom
REALWIN_IMPORT(USER, 269)    // GlobalDeleteAtom
REALWIN_IMPORT(USER, 271)    // GlobalGetAtomName
REALWIN_IMPORT(USER, 608)    // GetForegroundWindow

extern "C" {
void runwin_hook_int21();
void runwin_unhook_int21();
extern volatile uint16_t runwin_exits[32][2];
extern volatile uint16_t runwin_exit_count;
}

namespace {

using namespace win16;
using realwin::call_far;
using realwin::far_data;

constexpr uint16_t ORD_TIMERPROC = 1;
constexpr UINT POLL_MS = 100;
constexpr UINT GW_HWNDNEXT = 2, GW_CHILD = 5;
constexpr int MAX_RUNS = 32;

struct Run {
    HINSTANCE instance;
    char name[13];
    WORD ended;
};

struct Runner {
    Run runs[MAX_RUNS];
    WORD run_count;
    WORD exits_seen;
    MSG msg;
    OFSTRUCT of;
    char command[300];
    char line[300];
    char text[160];
    char marker[8];
    char command_path[20];
    char log_path[20];
    char screen_path[20];
};

constexpr Runner AT_START{.marker = "QMROWS",
                          .command_path = "C:\\RW\\NEXT.CMD",
                          .log_path = "C:\\RW\\LOG.TXT",
                          .screen_path = "C:\\RW\\SCREEN.TXT"};

Runner& runner() { return pc::globals_as<Runner>(); }

uint16_t length(const char* s) {
    uint16_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Appends `s` to `out` (of `cap` bytes), kept terminated.
void append(char* out, uint16_t cap, const char* s) {
    uint16_t n = length(out);
    while (*s && n + 1 < cap) out[n++] = *s++;
    out[n] = 0;
}

void append_number(char* out, uint16_t cap, uint16_t v) {
    char digits[6];
    int i = 5;
    digits[i] = 0;
    do digits[--i] = char('0' + v % 10), v = uint16_t(v / 10);
    while (v && i > 0);
    append(out, cap, digits + i);
}

void write_file_line(int16_t handle, const char* s) {
    call_far(SLOT(KERNEL, 86), handle, far_data(s), length(s));
    static const char crlf[] = "\r\n";
    call_far(SLOT(KERNEL, 86), handle, far_data(crlf), uint16_t(2));
}

void log(const char* s) {
    Runner& r = runner();
    auto h = int16_t(call_far(SLOT(KERNEL, 85), far_data(r.log_path), uint16_t(OF_WRITE)));
    if (h < 0) return;
    call_far(SLOT(KERNEL, 84), h, int32_t(0), uint16_t(2));  // to the end
    write_file_line(h, s);
    call_far(SLOT(KERNEL, 81), h);
}

// "NAME CODE" lines, NAME the program's first word without folder or extension, in capitals.
void program_name(const char* cmdline, char* name) {
    const char* start = cmdline;
    for (const char* p = cmdline; *p && *p != ' '; ++p)
        if (*p == '\\' || *p == ':') start = p + 1;
    int n = 0;
    for (const char* p = start; *p && *p != ' ' && *p != '.' && n < 12; ++p)
        name[n++] = *p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p;
    name[n] = 0;
}

void note_exits() {
    Runner& r = runner();
    while (r.exits_seen != runwin_exit_count) {
        uint16_t slot = r.exits_seen & 31;
        HINSTANCE instance = runwin_exits[slot][0];
        uint16_t code = runwin_exits[slot][1] & 0xFF;
        ++r.exits_seen;
        for (int i = 0; i < r.run_count; ++i) {
            Run& run = r.runs[i];
            // The instance handle and its data segment's selector differ in the lowest bit.
            if (run.ended || (run.instance | 1) != (instance | 1)) continue;
            run.ended = 1;
            r.line[0] = 0;
            append(r.line, sizeof r.line, "ended ");
            append(r.line, sizeof r.line, run.name);
            append(r.line, sizeof r.line, " ");
            append_number(r.line, sizeof r.line, code);
            log(r.line);
            break;
        }
    }
}

void start(const char* cmdline) {
    Runner& r = runner();
    char name[13];
    program_name(cmdline, name);
    UINT started = WinExec(far_data(cmdline), SW_SHOWNORMAL);
    r.line[0] = 0;
    if (started < 32) {
        append(r.line, sizeof r.line, "failed ");
        append(r.line, sizeof r.line, name);
        append(r.line, sizeof r.line, " ");
        append_number(r.line, sizeof r.line, started);
    } else {
        if (r.run_count < MAX_RUNS) {
            Run& run = r.runs[r.run_count++];
            run.instance = started;
            for (int i = 0; i < 13; ++i) run.name[i] = name[i];
            run.ended = 0;
        }
        append(r.line, sizeof r.line, "started ");
        append(r.line, sizeof r.line, name);
    }
    log(r.line);
    note_exits();  // a program may have ended inside WinExec
}

HWND get_window(HWND h, UINT relation) { return GetWindow(h, relation); }

// The rows a window drew with TextOut, as the platform keeps them while
// this launcher runs (properties QMROW00 to QMROW99 naming global atoms).
void write_rows(int16_t h, HWND w) {
    Runner& r = runner();
    char prop[8] = {'Q', 'M', 'R', 'O', 'W', '0', '0', 0};
    for (int y = 0; y < 100; ++y) {
        prop[5] = char('0' + y / 10), prop[6] = char('0' + y % 10);
        ATOM atom = ATOM(call_far(SLOT(USER, 25), w, far_data(prop)));
        if (!atom) continue;
        r.text[0] = 0;
        call_far(SLOT(USER, 271), atom, far_data(r.text), uint16_t(sizeof r.text));
        r.line[0] = 0;
        append(r.line, sizeof r.line, "  |");
        append(r.line, sizeof r.line, r.text);
        write_file_line(h, r.line);
    }
}

// Each visible top-level window's text and the rows it drew, then its
// children's text, one a line;
// first the window that has the activation.
void write_screen() {
    Runner& r = runner();
    auto h = int16_t(call_far(SLOT(KERNEL, 83), far_data(r.screen_path), uint16_t(0)));
    if (h < 0) return;
    HWND active = HWND(call_far(SLOT(USER, 608)));
    r.line[0] = 0;
    append(r.line, sizeof r.line, "active: ");
    if (active) GetWindowText(active, far_data(r.text), sizeof r.text), append(r.line, sizeof r.line, r.text);
    write_file_line(h, r.line);
    HWND desktop = HWND(call_far(SLOT(USER, 286)));
    for (HWND w = get_window(desktop, GW_CHILD); w; w = get_window(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        GetWindowText(w, far_data(r.text), sizeof r.text);
        write_file_line(h, r.text);
        write_rows(h, w);
        for (HWND c = get_window(w, GW_CHILD); c; c = get_window(c, GW_HWNDNEXT)) {
            GetWindowText(c, far_data(r.text), sizeof r.text);
            r.line[0] = 0;
            append(r.line, sizeof r.line, "  ");
            append(r.line, sizeof r.line, r.text);
            write_file_line(h, r.line);
        }
    }
    call_far(SLOT(KERNEL, 81), h);
}

// One command, if the host has left one; false after "quit".
bool take_command() {
    Runner& r = runner();
    auto h = int16_t(call_far(SLOT(KERNEL, 85), far_data(r.command_path), uint16_t(OF_READ)));
    if (h < 0) return true;
    auto n = int16_t(call_far(SLOT(KERNEL, 82), h, far_data(r.command), uint16_t(sizeof r.command - 1)));
    call_far(SLOT(KERNEL, 81), h);
    OpenFile(far_data(r.command_path), far_data(&r.of), OF_DELETE);
    r.command[n > 0 ? n : 0] = 0;
    for (char* p = r.command; *p; ++p)
        if (*p == '\r' || *p == '\n') *p = 0;
    char* word = r.command;
    while (*word && *word != ' ') ++word;
    char number[8] = {};
    for (int i = 0; i < 7 && r.command + i < word; ++i) number[i] = r.command[i];
    if (*word) ++word;
    char* rest = word;
    while (*rest && *rest != ' ') ++rest;
    bool more = true;
    if (*rest) *rest++ = 0;
    if (word[0] == 'r') start(rest);
    else if (word[0] == 's') write_screen();
    else if (word[0] == 'q') more = false;
    r.line[0] = 0;
    append(r.line, sizeof r.line, "done ");
    append(r.line, sizeof r.line, number);
    log(r.line);
    return more;
}

// The launcher has no window: no other task's activation ever waits on it.
void TIMERPROC(HWND, UINT, UINT, DWORD) {
    note_exits();
    if (!take_command()) PostQuitMessage(0);
}

int runwin_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    Runner& r = runner();
    runwin_hook_int21();
    auto h = int16_t(call_far(SLOT(KERNEL, 83), far_data(r.log_path), uint16_t(0)));
    if (h >= 0) {
        write_file_line(h, "ready");
        call_far(SLOT(KERNEL, 81), h);
    }
    ATOM marker = ATOM(call_far(SLOT(USER, 268), far_data(r.marker)));  // GlobalAddAtom: TextOut keeps rows
    UINT timer = SetTimer(0, 0, POLL_MS, pc::make_entry(&pascal_thunk<&TIMERPROC>));
    while (GetMessage(far_data(&r.msg), 0, 0, 0)) DispatchMessage(far_data(&r.msg));
    KillTimer(0, timer);
    call_far(SLOT(USER, 269), marker);  // GlobalDeleteAtom
    runwin_unhook_int21();
    return 0;
}

const Export EXPORTS[] = {{"TIMERPROC", ORD_TIMERPROC, &pascal_thunk<&TIMERPROC>}};
const ModuleImage IMAGE{.name = "RUNWIN",
                        .win_main = &runwin_main,
                        .exports = EXPORTS,
                        .data_size = sizeof(Runner),
                        .data_init = &AT_START,
                        .data_init_size = sizeof(Runner)};

}  // namespace

const win16::ModuleImage& realwin::image = IMAGE;
