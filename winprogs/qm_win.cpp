// QM_WIN: the Windows-side controller the Windows parts of the system talk
// to. It answers the driver API for Windows programs, installs the two hook
// libraries, shows what it learns in its window, types keys for Windows,
// locks the keyboard with a login of its own and shuts down on request.
#include "winprogs/qm_win.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "rt/string.h"
#include "up/aktueins.h"
#include "up/pr_user.h"
#include "up/qmfkti15.h"
#include "up/userdat.h"
#include "winprogs/images.h"
#include "winprogs/program.h"

namespace winprogs {

namespace {

using namespace up;

constexpr INT WINDOW_X = 38, WINDOW_Y = 1, WINDOW_W = 41, WINDOW_H = 14;
constexpr int TEXT_W = WINDOW_W - 2;
constexpr const char* DEFAULT_USER_FILE = "C:\\QM\\@QM$USER.DAT";  // the one QM_DOS gives the DOS controller
constexpr UINT ORD_INSTALL = 3, ORD_REMOVE = 4;  // both libraries: install and remove their hook
constexpr UINT TYPING_PERIOD_MS = 55;

QmWinData& data() { return pc::globals_as<QmWinData>(); }

// One line of the window, built from pieces.
struct Line {
    char text[TEXT_W + 1];
    size_t n;
};

void put(Line& l, const char* s) { l.n += rt::str_copy(l.text + l.n, s, sizeof l.text - l.n); }
void put_number(Line& l, int v) {
    char digits[8];
    rt::int_to_str(v, digits, sizeof digits);
    put(l, digits);
}
void put_hex2(Line& l, unsigned v) {
    const char* hex = "0123456789ABCDEF";
    char digits[3] = {hex[(v >> 4) & 15], hex[v & 15], 0};
    put(l, digits);
}

// The window's lines, one fact each; returns how many.
int status_lines(const QmWinData& d, Line (&lines)[WINDOW_H - 2]) {
    int n = 0;
    auto next = [&]() -> Line& {
        Line& l = lines[n++];
        l.text[0] = 0;
        l.n = 0;
        return l;
    };
    put(next(), d.dos_present ? "DOS controller: present" : "DOS controller: absent");
    // Without a user file nobody could log in again: nothing locks.
    put(next(), d.nouser ? "Locking off: no user file" : d.sperre ? "Keyboard: locked" : "Keyboard: free");
    Line& user = next();
    put(user, "User: ");
    put(user, d.user[0] ? d.user : d.session ? "logged in" : "nobody");
    Line& loads = next();
    put(loads, "Settings loads: ");
    put_number(loads, d.loads);
    Line& tables = next();
    put(tables, "Filter "), put_number(tables, d.iFiltAnz);
    put(tables, "  Reassign "), put_number(tables, d.iNeuAnz);
    put(tables, "  Macro "), put_number(tables, d.iTnIAnz);
    put(tables, "  Login "), put_number(tables, d.iTnAAnz);
    Line& keys = next();
    put(keys, "Last key: "), put_hex2(keys, d.last_key), put(keys, "h   keys reported: "), put_number(keys, d.keys_reported);
    Line& notices = next();
    put(notices, "Focus notices: "), put_number(notices, d.focus_notices);
    put(notices, "  Disabled: "), put_number(notices, d.disabled_notices);
    Line& closed = next();
    put(closed, "Windows closed: "), put_number(closed, d.windows_closed);
    if (d.confirm_stop) put(next(), "Stop QM_WIN? Enter: yes  Esc: no");
    if (d.sperre) {
        put(next(), "Log in to unlock the keyboard:");
        Line& name = next();
        put(name, "User name: "), put(name, d.typed_name);
        put(next(), d.login_field == 1 ? "Password: " : "");
        put(next(), d.login_failed ? "Unknown user or wrong password" : "");
    }
    return n;
}

void paint(HWND hwnd) {
    Line lines[WINDOW_H - 2];
    int n = status_lines(data(), lines);
    const char* text[WINDOW_H - 2] = {};
    for (int i = 0; i < n; ++i) text[i] = lines[i].text;
    paint_lines(hwnd, text, WINDOW_H - 2, TEXT_W);
}

void refresh() { InvalidateRect(data().hwnd, NULL_FAR, TRUE); }

// ---------------------------------------------------------------- hooks and libraries

template <size_t N>
void load_library(const char* name, HINSTANCE& lib, FARPROC& remove, const PascalArg (&install_args)[N]) {
    FarString file(name);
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
    rt::mem_move(d.type_words, words, size_t(n) * sizeof(uint16_t));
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
    FarString name(up::ADAT_NAME);
    FarLocal of(sizeof(OFSTRUCT));
    if (OpenFile(name, of.ptr(), OF_EXIST) == HFILE_ERROR) return;
    char path[sizeof(OFSTRUCT::szPathName)];
    pc::far_read(pc::FarPtr{uint16_t(of.ptr().off + OFS_PATHNAME), of.ptr().seg}, path, sizeof path);
    path[sizeof path - 1] = 0;
    int16_t n = 0, rest = 0;
    if (read_played_list(path, kind, d.type_words, QW_TNI_MAX, n, rest) != 0) return;
    if (rest != int16_t(held_back) || rest > n) return;
    rt::mem_move(d.type_words, d.type_words + (n - rest), size_t(rest) * sizeof(uint16_t));
    start_typing(d, d.type_words, rest);
}

// Function 55: the held-back tail of its macro list, or the whole list when it has none.
void play_macro(QmWinData& d) {
    int n = d.iTnIAnz, from = 0;
    if (d.iTnIRest > 0 && d.iTnIRest <= n) from = n - d.iTnIRest;
    start_typing(d, d.wTnI + from, n - from);
}

// ---------------------------------------------------------------- lock and login

// An empty login; a user logged in at QM_WIN is asked for the password only.
void clear_login(QmWinData& d) {
    rt::mem_set(d.typed_name, 0, sizeof d.typed_name);
    rt::mem_set(d.typed_pass, 0, sizeof d.typed_pass);
    d.login_field = 0;
    if (d.session && d.user[0]) {
        rt::str_copy(d.typed_name, d.user, sizeof d.typed_name);
        d.login_field = 1;
    }
}

// Also run again whenever another window took the activation while locked
// (a program started meanwhile): what it brought up is disabled too.
void lock_windows(QmWinData& d) {
    if (!d.windows_locked) clear_login(d), d.login_failed = 0;
    d.windows_locked = 1;
    d.confirm_stop = 0;
    // Keys still to be typed would go to the login now.
    d.type_next = d.type_count = d.key_next = d.key_count = 0;
    stop_timer(d);
    ShowWindow(d.hwnd, SW_SHOWNORMAL);
    SetActiveWindow(d.hwnd);
    SetFocus(d.hwnd);
    int16_t kept = 0;  // windows gone since the last lock make room
    for (int16_t i = 0; i < d.disabled_count; ++i)
        if (IsWindow(d.disabled[i])) d.disabled[kept++] = d.disabled[i];
    d.disabled_count = kept;
    constexpr int16_t capacity = int16_t(sizeof d.disabled / sizeof d.disabled[0]);
    for (HWND h = GetWindow(d.hwnd, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == d.hwnd || !IsWindowEnabled(h) || d.disabled_count >= capacity) continue;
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
    int name_len = int(rt::str_len(d.typed_name)), pass_len = int(rt::str_len(d.typed_pass));
    int code = Pr_User(d.user_file, name_len, pass_len, d.typed_name, d.typed_pass, rec, result);
    if (code != 0 || result != OK) {
        d.login_failed = 1;
        clear_login(d);
        refresh();
        return;
    }
    rt::mem_copy(d.user, d.typed_name, sizeof d.user);
    d.login_failed = 0;
    d.sperre = 0;
    d.session = 1;
    unlock_windows(d);
    QMFKTI15(FKT_SET_LOCK, 0x0100, 0);  // DL 0, DH 1: forced, so the DOS controller unlocks too
    QMFKTI15(FKT_SET_SESSION, 1, 0);
}

void login_char(QmWinData& d, char c) {
    char* field = d.login_field == 0 ? d.typed_name : d.typed_pass;
    size_t len = rt::str_len(field);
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
    if (work & QW_WORK_SHUTDOWN && !d.sperre) {  // a lock that came meanwhile stands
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
        // The disabled-window check only for a last focus window that still
        // exists: IsWindowEnabled of a closed one is FALSE too.
        case 1: return wParam != 0 && IsWindow(HWND(wParam)) ? 1 : 0;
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
            // Locks both controllers, as the hot key does at the DOS prompt; the user stays logged in.
            if (is_lock_hot_key(d, wParam)) QMFKTI15(FKT_SET_LOCK, 1, 0);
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

// ---------------------------------------------------------------- start-up

// The user file is the first word of the command line, or the one QM_DOS gives the DOS controller.
void read_settings_of_start(QmWinData& d, LPSTR lpszCmdLine) {
    char tail[128];
    INT n = lstrlen(lpszCmdLine);
    if (n > INT(sizeof tail - 1)) n = INT(sizeof tail - 1);
    pc::far_read(lpszCmdLine, tail, uint16_t(n));
    tail[n] = 0;
    size_t word = 0;
    while (tail[word] && tail[word] != ' ') ++word;
    tail[word] = 0;
    rt::str_copy(d.user_file, word ? tail : DEFAULT_USER_FILE, sizeof d.user_file);
    uint16_t handle = 0;
    d.nouser = pc::dos_open(d.user_file, 0, handle) != 0;
    if (!d.nouser) pc::dos_close(handle);
    d.bySperrScan = tsr::NO_HOTKEY;
}

HWND create_main_window(HINSTANCE hInstance) {
    register_class("QM_WIN", &pascal_thunk<&window_proc>, hInstance);
    return create_window("QM_WIN", "QM_WIN", WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0,
                         hInstance);
}

int qm_win_main(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, INT) {
    if (hPrevInstance) return 1;  // one Windows-side controller: a second one would answer twice
    QmWinData& d = data();
    read_settings_of_start(d, lpszCmdLine);
    SetMessageQueue(64);
    d.hwnd = create_main_window(hInstance);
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

const ModuleImage qm_win_image{
    .name = "QM_WIN",
    .description = "the Windows-side controller",
    .kind = ModuleKind::task,
    .win_main = &qm_win_main,
    .data_size = sizeof(QmWinData),
};

}  // namespace winprogs
