// QM_WIN: the Windows-side controller the Windows parts of the system talk
// to. It answers the driver API for Windows programs, installs the two hook
// libraries, shows what it learns in its window, types keys for Windows,
// locks the keyboard with a login of its own and shuts down on request.
#include "win16/qm_win.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/program.h"
#include "sim/machine.h"
#include "up/pr_user.h"
#include "up/aktueins.h"
#include "up/qmfkti15.h"
#include "up/userdat.h"
#include "win16/module.h"
#include "win16/session.h"
#include "win16/session_programs.h"

namespace win16 {

namespace {

using namespace up;

constexpr INT WINDOW_X = 38, WINDOW_Y = 1, WINDOW_W = 41, WINDOW_H = 14;
constexpr int TEXT_W = WINDOW_W - 2;
constexpr const char* DEFAULT_USER_FILE = "C:\\QM\\@QM$USER.DAT";  // the one QM_DOS gives the DOS controller
constexpr UINT ORD_INSTALL = 3, ORD_REMOVE = 4;  // both libraries: install and remove their hook
constexpr UINT TYPING_PERIOD_MS = 55;

QmWinData& data() { return pc::globals_as<QmWinData>(); }

std::string pad(std::string s) {
    s.resize(size_t(TEXT_W), ' ');
    return s;
}

std::string format(const char* fmt, int a, int b = 0, int c = 0, int d = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}

std::vector<std::string> status_lines(const QmWinData& d) {
    std::vector<std::string> lines;
    lines.push_back(d.dos_present ? "DOS controller: present" : "DOS controller: absent");
    lines.push_back(d.sperre ? "Keyboard: locked" : "Keyboard: free");
    lines.push_back(std::string("User: ") + (d.user[0] ? d.user : d.session ? "logged in" : "nobody"));
    lines.push_back(format("Settings loads: %d", d.loads));
    lines.push_back(format("Filter %d  Reassign %d  Macro %d  Login %d", d.iFiltAnz, d.iNeuAnz, d.iTnIAnz, d.iTnAAnz));
    lines.push_back(format("Last key: %02Xh   keys reported: %d", d.last_key, d.keys_reported));
    lines.push_back(format("Focus notices: %d  Disabled: %d", d.focus_notices, d.disabled_notices));
    lines.push_back(format("Windows closed: %d", d.windows_closed));
    if (d.confirm_stop) lines.push_back("Stop QM_WIN? Enter: yes  Esc: no");
    if (d.sperre) {
        lines.push_back(d.nouser ? "" : "Log in to unlock the keyboard:");
        lines.push_back(std::string("User name: ") + d.typed_name);
        lines.push_back(d.login_field == 1 ? "Password: " : "");
        lines.push_back(d.login_failed ? "Unknown user or wrong password" : "");
    }
    return lines;
}

void paint(HWND hwnd) {
    QmWinData& d = data();
    GuestLocal ps(sizeof(PAINTSTRUCT));
    HDC hdc = BeginPaint(hwnd, ps.ptr());
    std::vector<std::string> lines = status_lines(d);
    lines.resize(size_t(WINDOW_H - 2));
    for (size_t i = 0; i < lines.size(); ++i) {
        GuestString text(pad(lines[i]));
        TextOut(hdc, 0, INT(i), text, INT(TEXT_W));
    }
    EndPaint(hwnd, ps.ptr());
}

void refresh() { InvalidateRect(data().hwnd, NULL_FAR, TRUE); }

// ---------------------------------------------------------------- hooks and libraries

void load_library(const char* name, HINSTANCE& lib, FARPROC& remove, std::initializer_list<PascalArg> install_args) {
    GuestString file(name);
    HINSTANCE h = LoadLibrary(file);
    if (h < 32) return;  // not there: run without it
    FARPROC install = GetProcAddress(h, ORD_INSTALL);
    remove = GetProcAddress(h, ORD_REMOVE);
    if (install.seg == 0 && install.off == 0) {
        FreeLibrary(h);
        return;
    }
    lib = h;
    call_pascal(install, install_args);
}

void load_libraries(QmWinData& d) {
    load_library("QM_DLL.DLL", d.qm_dll, d.uninst_key_hook,
                 {word_arg(d.hwnd), word_arg(QW_MSG_KEY), word_arg(QW_MSG_DISABLED), word_arg(QW_MSG_NOTIFY)});
    load_library("MSGH_DLL.DLL", d.msgh_dll, d.uninst_ni_hook, {word_arg(d.hwnd), word_arg(QW_MSG_NOTIFY)});
}

void remove_hooks(QmWinData& d) {
    if (d.qm_dll) call_pascal(d.uninst_key_hook, {word_arg(0)});
    if (d.msgh_dll) call_pascal(d.uninst_ni_hook, {word_arg(d.hwnd)});
}

void free_libraries(QmWinData& d) {
    if (d.qm_dll) FreeLibrary(d.qm_dll);
    if (d.msgh_dll) FreeLibrary(d.msgh_dll);
    d.qm_dll = d.msgh_dll = 0;
}

void hook_int15(QmWinData& d) {
    d.int15_previous = pc::dos_get_vector(0x15);
    pc::dos_set_vector(0x15, pc::make_entry(&qm_win_int15));
    d.hooked = 1;
}

// Gives the vector back when nobody hooked it after QM_WIN; otherwise its
// handler stays in the chain and only passes calls on.
void unhook_int15(QmWinData& d) {
    if (!d.hooked) return;
    d.hooked = 0;
    pc::FarPtr mine = pc::make_entry(&qm_win_int15);
    pc::FarPtr now = pc::dos_get_vector(0x15);
    if (now.seg == mine.seg && now.off == mine.off) pc::dos_set_vector(0x15, d.int15_previous);
}

void end_session_cleanup(QmWinData& d) {
    remove_hooks(d);
    unhook_int15(d);
}

// ---------------------------------------------------------------- typing

void stop_timer(QmWinData& d) {
    if (d.timer_on) KillTimer(d.hwnd, QW_TIMER_TYPING);
    d.timer_on = 0;
}

// Posts the messages of the next key to the active window; a post its queue
// refuses is tried again at the next tick.
void type_next_key(QmWinData& d) {
    if (d.key_next >= d.key_count) {
        d.key_next = d.key_count = 0;
        while (d.key_count == 0 && d.type_next < d.type_count)
            d.key_count = int16_t(key_messages(d.type_words[d.type_next++], d.key));
    }
    HWND target = GetActiveWindow();
    while (d.key_next < d.key_count) {
        const QwKeyMessage& k = d.key[d.key_next];
        if (target && !PostMessage(target, k.message, WPARAM(k.vk), k.lparam)) return;
        ++d.key_next;
    }
    if (d.type_next >= d.type_count) {
        d.type_next = d.type_count = d.key_next = d.key_count = 0;
        stop_timer(d);
    } else if (!d.timer_on) {
        PostMessage(d.hwnd, QW_MSG_WORK, QW_WORK_TYPE, 0);  // one key per loop turn
    }
}

void start_typing(QmWinData& d, const uint16_t* words, int n) {
    d.type_next = d.key_next = d.key_count = 0;
    d.type_count = int16_t(n);
    std::memmove(d.type_words, words, size_t(n) * sizeof(uint16_t));
    if (n == 0) return;
    // The first key goes at the first tick, to the window active then.
    if (!d.timer_on) d.timer_on = SetTimer(d.hwnd, QW_TIMER_TYPING, TYPING_PERIOD_MS, NULL_FAR) != 0;
    if (!d.timer_on) type_next_key(d);
}

// At start: the words the DOS controller held back of the list it played
// last, when the active-settings file's list agrees; otherwise they belong to
// the DOS playback and nothing is typed.
void type_held_back_tail(QmWinData& d, uint8_t kind, uint16_t held_back) {
    if ((kind != PLAY_KIND_MACRO && kind != PLAY_KIND_AFTER_LOGIN) || held_back == 0) return;
    GuestString name(up::ADAT_NAME);
    GuestLocal of(sizeof(OFSTRUCT));
    if (OpenFile(name, of.ptr(), OF_EXIST) == HFILE_ERROR) return;
    std::string path = read_far_string(pc::FarPtr{uint16_t(of.ptr().off + OFS_PATHNAME), of.ptr().seg}, 128);
    int16_t n = 0, rest = 0;
    if (read_played_list(path.c_str(), kind, d.type_words, QW_TNI_MAX, n, rest) != 0) return;
    if (rest != int16_t(held_back) || rest > n) return;
    std::memmove(d.type_words, d.type_words + (n - rest), size_t(rest) * sizeof(uint16_t));
    start_typing(d, d.type_words, rest);
}

// Function 55: the held-back tail of its macro list, or the whole list when it has none.
void play_macro(QmWinData& d) {
    int n = d.iTnIAnz, from = 0;
    if (d.iTnIRest > 0 && d.iTnIRest <= n) from = n - d.iTnIRest;
    start_typing(d, d.wTnI + from, n - from);
}

// ---------------------------------------------------------------- lock and login

std::vector<HWND> top_level_windows() { return session(sim::Machine::current()).z_order(); }

void clear_login(QmWinData& d) {
    std::memset(d.typed_name, 0, sizeof d.typed_name);
    std::memset(d.typed_pass, 0, sizeof d.typed_pass);
    d.login_field = 0;
}

// Also run again whenever another window took the activation while locked
// (a program started meanwhile): what it brought up is disabled too.
void lock_windows(QmWinData& d) {
    if (!d.windows_locked) clear_login(d), d.login_failed = 0;
    d.windows_locked = 1;
    d.confirm_stop = 0;
    ShowWindow(d.hwnd, SW_SHOWNORMAL);
    SetActiveWindow(d.hwnd);
    SetFocus(d.hwnd);
    int16_t kept = 0;  // windows gone since the last lock make room
    for (int16_t i = 0; i < d.disabled_count; ++i)
        if (IsWindow(d.disabled[i])) d.disabled[kept++] = d.disabled[i];
    d.disabled_count = kept;
    for (HWND h : top_level_windows()) {
        if (h == d.hwnd || !IsWindowEnabled(h) || d.disabled_count >= int16_t(std::size(d.disabled))) continue;
        EnableWindow(h, FALSE);
        d.disabled[d.disabled_count++] = h;
    }
    refresh();
}

void unlock_windows(QmWinData& d) {
    for (int i = 0; i < d.disabled_count; ++i)
        if (IsWindow(d.disabled[i])) EnableWindow(d.disabled[i], TRUE);
    d.disabled_count = 0;
    d.windows_locked = 0;
    clear_login(d);
    refresh();
}

void check_login(QmWinData& d) {
    int16_t rec = 0, result = FEHLT;
    int name_len = int(std::strlen(d.typed_name)), pass_len = int(std::strlen(d.typed_pass));
    int code = Pr_User(d.user_file, name_len, pass_len, d.typed_name, d.typed_pass, rec, result);
    if (code != 0 || result != OK) {
        d.login_failed = 1;
        clear_login(d);
        refresh();
        return;
    }
    std::memcpy(d.user, d.typed_name, sizeof d.user);
    d.login_failed = 0;
    d.sperre = 0;
    d.session = 1;
    unlock_windows(d);
    QMFKTI15(FKT_SET_LOCK, 0x0100, 0);  // DL 0, DH 1: forced, so the DOS controller unlocks too
    QMFKTI15(FKT_SET_SESSION, 1, 0);
}

void login_char(QmWinData& d, char c) {
    char* field = d.login_field == 0 ? d.typed_name : d.typed_pass;
    size_t len = std::strlen(field);
    if (c == '\b') {
        if (len > 0) field[len - 1] = 0;
    } else if (c == '\r') {
        if (d.login_field == 0 && len > 0) d.login_field = 1;
        else if (d.login_field == 1) check_login(d);
    } else if (c == 27) {
        clear_login(d);
    } else if (uint8_t(c) >= ' ' && len < size_t(QW_NAME_MAX)) {
        field[len] = c;
    }
    refresh();
}

// Enter stops QM_WIN, Esc keeps it running.
void answer_stop(QmWinData& d, WPARAM vk) {
    if (vk != VK_RETURN && vk != VK_ESCAPE) return;
    d.confirm_stop = 0;
    refresh();
    if (vk == VK_RETURN) PostMessage(d.hwnd, QW_MSG_WORK, QW_WORK_SHUTDOWN, 0);
}

// ---------------------------------------------------------------- work from the INT 15h handler

void do_work(QmWinData& d) {
    uint8_t work = d.work;
    d.work = 0;
    if (work & QW_WORK_SHUTDOWN) {
        DestroyWindow(d.hwnd);
        return;
    }
    if (work & QW_WORK_LOCK && d.sperre) lock_windows(d);
    if (work & QW_WORK_UNLOCK && !d.sperre) unlock_windows(d);
    if (work & QW_WORK_PLAY) play_macro(d);
    if (work & QW_WORK_TYPE) type_next_key(d);
    refresh();
}

LRESULT notify(QmWinData& d, WPARAM wParam, LPARAM code) {
    switch (code) {
        case 1: return wParam != 0 ? 1 : 0;  // the disabled-window check only for a real last focus
        case 2: ++d.focus_notices; break;
        case 3: ++d.disabled_failed; break;
        case 4: ++d.windows_closed; break;
        default: break;
    }
    refresh();
    return 0;
}

LRESULT window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    QmWinData& d = data();
    switch (msg) {
        case QW_MSG_KEY:
            ++d.keys_reported;
            d.last_key = wParam;
            refresh();
            return 0;
        case QW_MSG_DISABLED:
            ++d.disabled_notices;
            refresh();
            return 0;
        case QW_MSG_NOTIFY: return notify(d, wParam, lParam);
        case QW_MSG_WORK:
            d.work = uint8_t(d.work | wParam);
            do_work(d);
            return 0;
        case WM_TIMER:
            if (wParam == QW_TIMER_TYPING) type_next_key(d);
            return 0;
        case WM_CHAR:
            if (d.sperre) login_char(d, char(wParam));
            return 0;
        case WM_KEYDOWN:
            if (d.sperre) return 0;  // Ctrl+Esc and the like stay with the login
            if (d.confirm_stop) answer_stop(d, wParam);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SYSKEYDOWN:
            if (d.sperre) return 0;  // no Alt+Tab, Alt+Esc or Alt+F4 away from the login
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_ACTIVATE:
            // Something took the activation from the login: take it back.
            if (wParam == WA_INACTIVE && d.sperre) PostMessage(hwnd, QW_MSG_WORK, QW_WORK_LOCK, 0);
            return 0;
        case WM_CLOSE:
            if (!d.sperre) d.confirm_stop = 1, refresh();
            return 0;
        case WM_QUERYENDSESSION: return d.sperre ? FALSE : TRUE;
        case WM_PAINT: paint(hwnd); return 0;
        case WM_ENDSESSION:
            if (wParam) end_session_cleanup(d);
            return 0;
        case WM_DESTROY:
            stop_timer(d);
            unlock_windows(d);  // windows it disabled must not stay so without it
            end_session_cleanup(d);
            free_libraries(d);
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void window_proc_thunk(pc::Regs& r) { window_proc_frame(r, &window_proc); }

// ---------------------------------------------------------------- start-up

void read_settings_of_start(QmWinData& d, const std::string& tail) {
    std::string file = tail.empty() ? DEFAULT_USER_FILE : tail.substr(0, tail.find(' '));
    std::snprintf(d.user_file, sizeof d.user_file, "%s", file.c_str());
    uint16_t handle = 0;
    d.nouser = pc::dos_open(d.user_file, 0, handle) != 0;
    if (!d.nouser) pc::dos_close(handle);
    d.bySperrScan = tsr::NO_HOTKEY;
}

HWND create_window(HINSTANCE hInstance) {
    register_class("QM_WIN", &window_proc_thunk, hInstance);
    GuestString name("QM_WIN");
    return CreateWindow(name, name, WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0, 0,
                        hInstance, NULL_FAR);
}

int qm_win_main(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, INT) {
    if (hPrevInstance) return 1;  // one Windows-side controller: a second one would answer twice
    QmWinData& d = data();
    read_settings_of_start(d, read_far_string(lpszCmdLine, 127));
    SetMessageQueue(64);
    d.hwnd = create_window(hInstance);
    if (!d.hwnd) return 1;
    ShowWindow(d.hwnd, SW_SHOWNOACTIVATE);
    // Asked before its own handler is in the chain, so only the DOS controller answers.
    pc::Regs last = qm_int15(FKT_LAST_PLAY);
    d.dos_present = (last.ch() & ST_TSR_ANSWERED) != 0;
    hook_int15(d);
    load_libraries(d);
    if (d.dos_present) type_held_back_tail(d, last.dl(), last.di);
    refresh();
    int code = message_loop();
    unhook_int15(d);
    return code;
}

}  // namespace

void register_qm_win() {
    add_windows_program("QM_WIN", &qm_win_main, uint16_t(sizeof(QmWinData)), 8192);
}

}  // namespace win16
