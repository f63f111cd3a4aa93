// The desktop: the compositor that draws the session's windows into video
// memory, and the launcher task (program list, DOS prompt, Exit Windows, a
// Run line, and bottom lines with the exit codes of the programs that ended last).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/dos.h"
#include "sim/machine.h"
#include "win16/module.h"
#include "win16/screen.h"
#include "win16/session.h"
#include "win16/session_programs.h"
#include "win16/win_ini.h"
#include "winprogs/program.h"

namespace win16 {

namespace {

constexpr const char* LAUNCHER = "LAUNCHER";
constexpr INT WINDOW_X = 1, WINDOW_Y = 1, WINDOW_W = 36;
constexpr int TEXT_W = WINDOW_W - 2;
constexpr size_t RUN_MAX = 127;  // a Windows command line
constexpr int RUN_COLUMN = 6;     // after the marker and "Run: "
constexpr size_t RUN_FIELD = size_t(TEXT_W - RUN_COLUMN - 1);  // one cell left for the caret
constexpr const char* COMMAND_INTERPRETER = "C:\\COMMAND.COM";

enum class Item { program, dos_prompt, exit_windows, run_line };

// The launcher's state lives with the machine: the session's hooks reach it
// from outside the launcher's task.
struct DesktopState {
    HWND hwnd = 0;
    UINT other_destroyed = 0;  // the registered "OTHERWINDOWDESTROYED"
    std::vector<LauncherEntry> entries;
    size_t selected = 0;
    std::string run;
    bool confirm_exit = false;
    std::vector<std::string> news;  // "NAME ended: N" and other news, the newest last
};

// A tool's code is followed at once by that of a program ending after it
// (QMW_BYE's by QM_WIN's), so the last few stay in sight.
constexpr size_t NEWS_LINES = 3;

void add_news(DesktopState& st, std::string line) {
    st.news.push_back(std::move(line));
    if (st.news.size() > NEWS_LINES) st.news.erase(st.news.begin());
}

std::map<const sim::Machine*, DesktopState>& states() {
    static std::map<const sim::Machine*, DesktopState> s;
    return s;
}
DesktopState& state() { return states()[&sim::Machine::current()]; }

size_t item_count(const DesktopState& st) { return st.entries.size() + 3; }
Item item_at(const DesktopState& st, size_t i) {
    if (i < st.entries.size()) return Item::program;
    if (i == st.entries.size()) return Item::dos_prompt;
    if (i == st.entries.size() + 1) return Item::exit_windows;
    return Item::run_line;
}

// The end of a Run line longer than its field, so that what is typed stays in sight.
std::string run_line_shown(const DesktopState& st) {
    return st.run.size() > RUN_FIELD ? st.run.substr(st.run.size() - RUN_FIELD) : st.run;
}

std::string item_text(const DesktopState& st, size_t i) {
    switch (item_at(st, i)) {
        case Item::program: {
            const LauncherEntry& e = st.entries[i];
            std::string name = e.command.substr(0, e.command.find(' '));
            if (name.size() < 10) name.resize(10, ' ');
            return name + " " + e.description;
        }
        case Item::dos_prompt: return "DOS prompt";
        case Item::exit_windows: return "Exit Windows";
        case Item::run_line: return "Run: " + run_line_shown(st);
    }
    return "";
}

std::vector<std::string> launcher_lines(const DesktopState& st) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < item_count(st); ++i) lines.push_back((i == st.selected ? "\x10" : " ") + item_text(st, i));
    for (size_t i = 0; i < NEWS_LINES; ++i) lines.push_back(i < st.news.size() ? st.news[i] : "");
    if (st.confirm_exit) lines.back() = "Exit Windows? Enter: yes  Esc: no";
    for (auto& l : lines) l.resize(size_t(TEXT_W), ' ');
    return lines;
}

INT window_height(const DesktopState& st) { return INT(item_count(st) + NEWS_LINES + 2); }

// The caret sits at the chosen entry, or after the text of the Run line.
void place_caret(const DesktopState& st) {
    int col = item_at(st, st.selected) == Item::run_line ? RUN_COLUMN + int(run_line_shown(st).size()) : 0;
    SetCaretPos(INT(col), INT(st.selected));
}

void refresh(const DesktopState& st) {
    if (!st.hwnd) return;
    InvalidateRect(st.hwnd, NULL_FAR, TRUE);
    if (GetFocus() == st.hwnd) place_caret(st);
}

void paint(HWND hwnd, const DesktopState& st) {
    std::vector<std::string> lines = launcher_lines(st);
    std::vector<const char*> text;
    for (const std::string& l : lines) text.push_back(l.c_str());
    winprogs::paint_lines(hwnd, text.data(), int(text.size()), TEXT_W);
}

void start(DesktopState& st, const std::string& command_line) {
    if (command_line.empty()) return;
    GuestString cmd(command_line.substr(0, RUN_MAX));
    UINT result = WinExec(cmd, SW_SHOWNORMAL);
    if (result < 32) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s: error %u", command_line.substr(0, command_line.find(' ')).c_str(),
                      unsigned(result));
        add_news(st, buf);
    }
}

void choose(DesktopState& st) {
    switch (item_at(st, st.selected)) {
        case Item::program: start(st, st.entries[st.selected].command); break;
        case Item::dos_prompt: start(st, COMMAND_INTERPRETER); break;
        case Item::exit_windows: ExitWindows(0, 0); break;
        case Item::run_line: {
            std::string line = st.run;
            st.run.clear();
            start(st, line);
            break;
        }
    }
}

void key_down(DesktopState& st, UINT vk) {
    size_t n = item_count(st), run_index = n - 1;
    if (st.confirm_exit) {
        st.confirm_exit = false;
        if (vk == VK_RETURN) ExitWindows(0, 0);
        return;
    }
    switch (vk) {
        case VK_UP: st.selected = (st.selected + n - 1) % n; break;
        case VK_DOWN: st.selected = (st.selected + 1) % n; break;
        case VK_TAB: st.selected = run_index; break;
        case VK_RETURN: choose(st); break;
        default: break;
    }
}

void typed(DesktopState& st, char c) {
    if (item_at(st, st.selected) != Item::run_line || st.confirm_exit) return;
    if (c == '\b') {
        if (!st.run.empty()) st.run.pop_back();
    } else if (uint8_t(c) >= ' ' && st.run.size() < RUN_MAX) {
        st.run += c;
    }
}

LRESULT launcher_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesktopState& st = state();
    switch (msg) {
        case WM_KEYDOWN: key_down(st, wParam); break;
        case WM_CHAR: typed(st, char(wParam)); break;
        case WM_CLOSE: st.confirm_exit = true; break;  // Alt+F4: asks first
        case WM_SETFOCUS:
            CreateCaret(hwnd, 0, 1, 1);
            place_caret(st);
            ShowCaret(hwnd);
            return 0;
        case WM_KILLFOCUS: DestroyCaret(); return 0;
        case WM_PAINT: paint(hwnd, st); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    refresh(st);
    return 0;
}

int launcher_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT) {
    DesktopState& st = state();
    st = DesktopState{};
    st.entries = read_win_ini().programs;
    {
        GuestString name("OTHERWINDOWDESTROYED");
        st.other_destroyed = RegisterWindowMessage(name);
    }
    winprogs::register_class(LAUNCHER, &pascal_thunk<&launcher_proc>, hInstance);
    st.hwnd = winprogs::create_window(LAUNCHER, "Programs", WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W,
                                      window_height(st), 0, hInstance);
    if (!st.hwnd) return 1;
    ShowWindow(st.hwnd, SW_SHOWNORMAL);
    int code = winprogs::message_loop();
    st.hwnd = 0;
    return code;
}

// ---------------------------------------------------------------- the session's hooks

void compose() {
    sim::Machine& m = sim::Machine::current();
    Session& s = session(m);
    DesktopView view = view_of(s);
    std::optional<Caret> cursor;
    ScreenPicture picture = draw_desktop(view, cursor);
    show_picture(picture, cursor);
}

void window_destroyed(HWND) {
    const DesktopState& st = state();
    if (st.hwnd && st.other_destroyed) PostMessage(st.hwnd, st.other_destroyed, 0, 0);
}

void task_ended(const std::string& module, int exit_code) {
    if (module == LAUNCHER) return;
    DesktopState& st = state();
    add_news(st, module + " ended: " + std::to_string(exit_code));
    refresh(st);
}

// A full-screen DOS box: a clear text screen, the program (or the command
// interpreter) run with Windows suspended; the desktop is redrawn afterwards.
void dos_session(const std::string& program, const std::string& tail) {
    pc::bios_set_mode(3);
    std::string path = program.empty() ? COMMAND_INTERPRETER : program;
    std::string dos_tail = tail.empty() ? "" : " " + tail;
    pc::dos_exec(path.c_str(), dos_tail.c_str());
}

}  // namespace

void register_desktop() {
    add_windows_program(LAUNCHER, &launcher_main);
    DesktopHooks hooks;
    hooks.launcher = LAUNCHER;
    hooks.compose = &compose;
    hooks.window_destroyed = &window_destroyed;
    hooks.task_ended = &task_ended;
    hooks.dos_session = &dos_session;
    set_desktop_hooks(std::move(hooks));
}

}  // namespace win16
