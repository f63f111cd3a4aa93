// WIN [/S] [program [args]]: runs a Windows session and returns to DOS with
// memory and the real-mode vectors as they were.
#include "win16/win_com.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/dos/dos.h"
#include "up/iswinakt.h"
#include "win16/system.h"
#include "win16/win_ini.h"

namespace win16 {

namespace {

void reset(System& s) {
    s.task_list.clear();
    s.ended_tasks.clear();
    s.history.clear();
    s.current = nullptr;
    s.directed.clear();
    s.round_robin = 0;
    s.window_table.clear();
    s.zorder.clear();
    s.focus_ = s.active_ = 0;
    s.caret_ = CaretInfo{};
    s.classes.clear();
    s.hook_chain.clear();
    s.hook_walks = 0;
    s.hook_tombstones = 0;
    s.atoms.clear();
    s.libraries.clear();
    s.unlocks.clear();
    s.keys.fill(0);
    s.input.clear();
    s.kbd_e0 = false;
    s.kbd_e1_left = 0;
    s.scan_down.fill(false);
    s.requests.clear();
    s.dos_sessions.clear();
    s.exit_requested = false;
    s.dirty_ = true;
    s.diag = Diagnostics{};
}

void set_mode3() {
    pc::Regs r{};
    r.ax = 0x0003;
    pc::int86(0x10, r);
}

void run_dos_session(System& s, const std::string& program, const std::string& tail) {
    remove_protected_mode(s);
    if (desktop_hooks().dos_session) {
        desktop_hooks().dos_session(program, tail);
    } else {
        // The command interpreter runs batch files and the plain DOS prompt.
        bool batch = program.size() > 4 && upper(program.substr(program.size() - 4)) == ".BAT";
        std::string run = program.empty() || batch ? "C:\\COMMAND.COM" : program;
        std::string dos_tail = batch ? " /C " + program : "";
        if (!tail.empty()) dos_tail += " " + tail;
        pc::dos_exec(run.c_str(), dos_tail.c_str());
    }
    install_protected_mode(s);
    key_state_from_bios(s);
    s.dirty_ = true;
}

void serve_requests(System& s) {
    while (!s.requests.empty()) {
        auto fn = std::move(s.requests.front());
        s.requests.erase(s.requests.begin());
        fn();
    }
}

void session_loop(System& s) {
    while (!s.exit_requested) {
        release_ended_tasks(s);
        serve_requests(s);
        if (s.exit_requested) break;
        if (scheduler_turn(s)) continue;
        if (!s.dos_sessions.empty()) {
            auto [program, tail] = s.dos_sessions.front();
            s.dos_sessions.pop_front();
            run_dos_session(s, program, tail);
            continue;
        }
        if (s.dirty_ && desktop_hooks().compose) {
            desktop_hooks().compose();
            s.dirty_ = false;
        }
        s.m.note_key_wait();
        s.m.idle();
    }
}

void end_session(System& s) {
    std::vector<HWND> tops = s.zorder;
    for (HWND h : tops)
        if (find(s, h)) send_to(s, h, WM_ENDSESSION, TRUE, 0);
    kill_tasks(s);
    release_ended_tasks(s);
    free_all_libraries(s);
    s.hook_chain.clear();
    s.hook_tombstones = 0;
    remove_protected_mode(s);
    s.running_ = false;
    s.m.windows_running = false;
    s.m.windows_standard = false;
}

// "[/S] [program [args]]": whether /S (standard mode) is given; `program` gets the rest.
bool parse_command_line(sim::Machine& m, std::string& program) {
    std::string tail = sim::read_asciiz(m, pc::dos_get_psp(), pc::PSP_TAIL, 127);
    tail = tail.substr(0, tail.find('\r'));
    size_t start = tail.find_first_not_of(' ');
    tail = start == std::string::npos ? "" : tail.substr(start);
    bool standard = upper(tail.substr(0, 2)) == "/S" && (tail.size() == 2 || tail[2] == ' ');
    program = standard ? (tail.size() > 3 ? tail.substr(3) : "") : tail;
    return standard;
}

int win_main() {
    if (up::IsWinAkt() != 0) {
        pc::dos_write_string_dollar("Windows is already running.\r\n$");
        return 1;
    }
    sim::Machine& m = sim::Machine::current();
    System& s = system_of(m);
    std::string tail;
    bool standard = parse_command_line(m, tail);

    reset(s);
    set_mode3();
    m.windows_running = true;
    m.windows_standard = standard;
    s.standard_ = standard;
    s.win_psp = pc::dos_get_psp();
    s.start_clock = m.now();
    pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
    key_state_from_bios(s);  // locks switched on at the prompt stay on
    s.running_ = true;
    install_protected_mode(s);

    if (!desktop_hooks().launcher.empty()) win_exec(s, desktop_hooks().launcher, SW_SHOWNORMAL);
    // As on Windows 3.1, run= programs start minimized and inactive.
    for (const std::string& program : read_win_ini().run) win_exec(s, program, SW_SHOWMINNOACTIVE);
    if (!tail.empty()) win_exec(s, tail, SW_SHOWNORMAL);

    session_loop(s);
    end_session(s);
    set_mode3();
    return 0;
}

}  // namespace

// The code size leaves room below WIN's stack for what the session's own calls push.
extern const pc::ProgramImage win_image = {&win_main, 4096, 16};

void register_windows() { sim::programs().add("WIN", win_image); }

}  // namespace win16
