// The substitute's own state: tasks, windows, queues, hooks, libraries, input.
// Internal to win16/; other code uses windows.h, module.h and session.h.
#pragma once
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/dos/programs.h"
#include "sim/fiber.h"
#include "sim/machine.h"
#include "win16/module.h"
#include "win16/session.h"

namespace win16 {

std::string upper(std::string s);

struct RegisteredModule {
    std::string name;
    ModuleImage image;
    WinMainFunction main;  // host WinMain of test probes and stand-ins
};
const RegisteredModule* find_module(const std::string& name);
// Writes the module's initialised data into a new instance's data segment.
void initialise_data(sim::Machine& m, const sim::Instance& inst, const ModuleImage& img);

// Thrown at a yield point of a task the session unwinds at its end.
struct TaskKilled {};

struct Task;

struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Task* sender = nullptr;  // null: the scheduler
    bool done = false;
    LRESULT result = 0;
    SentMessage* outer = nullptr;  // what the receiver was serving when it took this one
    bool abandoned = false;        // its receiver called ExitWindows while serving it
};

struct Timer {
    HWND hwnd;
    UINT id;
    sim::Clock period;
    sim::Clock due;
    FARPROC proc;
};

enum class Wait { none, yield, message, reply, child };

struct Task {
    HTASK htask = 0;  // its PSP
    uint64_t seq = 0;  // start order
    const RegisteredModule* module = nullptr;
    sim::Instance* instance = nullptr;
    HINSTANCE prev = 0;
    std::string path;  // DOS path of its .EXE
    std::string tail;
    INT show = SW_SHOWNORMAL;
    std::unique_ptr<sim::Fiber> fiber;
    // What a task switch saves and restores.
    sim::Machine::CpuState cpu{};
    pc::FarPtr dta{};
    std::string cwd;
    uint8_t drive = 2;
    // Its queue.
    std::deque<MSG> posted;
    UINT capacity = 8;
    std::deque<SentMessage*> sent;
    SentMessage* serving = nullptr;  // the innermost sent message its window procedure is in
    bool quit = false;
    INT quit_code = 0;
    std::vector<Timer> timers;
    // Scheduling.
    Wait wait = Wait::none;
    DWORD last_time = 0;   // GetMessageTime
    HWND filter_hwnd = 0;  // what its GetMessage waits for
    UINT filter_min = 0, filter_max = 0;
    SentMessage* awaiting = nullptr;  // its own SendMessage to another task
    Task* starter = nullptr;          // WinExec caller waiting for this task's first yield
    bool has_yielded = false;
    bool child_started = false;       // its WinExec child has yielded once
    bool killed = false;
    bool ended = false;
    int exit_code = -1;
    int pinned = 0;  // host frames of other tasks that hold it across a yield
};

// Keeps a task's record while a frame waits on it (it may end meanwhile).
class TaskPin {
public:
    explicit TaskPin(Task* t) : t_(t) {
        if (t_) ++t_->pinned;
    }
    ~TaskPin() {
        if (t_) --t_->pinned;
    }
    TaskPin(const TaskPin&) = delete;
    TaskPin& operator=(const TaskPin&) = delete;

private:
    Task* t_;
};

struct WindowClass {
    std::string name;  // upper case
    FARPROC proc{};
    HINSTANCE instance = 0;
    UINT style = 0;
};

struct Window {
    HWND hwnd = 0;
    HWND parent = 0;
    Task* task = nullptr;  // null: created by the system
    std::string class_name;
    std::string title;
    DWORD style = 0;
    FARPROC proc{};
    bool visible = false;
    bool iconic = false;
    bool invalid = false;  // needs WM_PAINT
    bool in_paint = false;
    INT x = 0, y = 0, width = 0, height = 0;
    std::vector<std::string> lines;
    HWND child_focus = 0;  // top level: the child that had the focus when it was deactivated
};

struct Hook {
    HHOOK id = 0;
    FARPROC proc{};
    sim::Instance* owner = nullptr;
    bool removed = false;  // a tombstone while a walk may still stand on it
};

struct Library {
    const RegisteredModule* module = nullptr;
    sim::Instance* instance = nullptr;
    HMODULE hmodule = 0;
    int usage = 0;
    int unlock_calls = 0;
    int wep_calls = 0;
    int last_wep_code = -1;
};

// A key event of the system input queue, as the keyboard driver made it.
struct KeyEvent {
    UINT message;  // WM_KEYDOWN or WM_KEYUP (WM_SYS* decided at retrieval)
    UINT vk;
    DWORD lparam;
    DWORD time;
};

constexpr size_t INPUT_QUEUE_CAPACITY = 120;

// What stays of an ended task: its exit code, for the host's view.
struct EndedTask {
    uint64_t seq = 0;
    HTASK htask = 0;
    std::string module;
    int exit_code = -1;
};
constexpr size_t ENDED_TASKS_KEPT = 64;

class System final : public Session {
public:
    explicit System(sim::Machine& m) : m(m) {}

    // ---- Session
    bool running() const override { return running_; }
    bool standard_mode() const override { return standard_; }
    std::vector<HWND> z_order() const override { return zorder; }
    std::vector<HWND> windows() const override;
    std::optional<WindowInfo> window(HWND hwnd) const override;
    HWND find_window(const std::string& class_name, const std::string& title) const override;
    HWND focus() const override { return focus_; }
    HWND active() const override { return active_; }
    CaretInfo caret() const override { return caret_; }
    std::vector<TaskInfo> tasks() const override;
    int exit_code(const std::string& module) const override;
    std::vector<MSG> queue(HTASK task) const override;
    std::vector<HookInfo> hooks() const override;
    std::vector<ModuleInfo> modules() const override;
    std::array<uint8_t, 256> key_state() const override { return keys; }
    DWORD tick_count() const override;
    Diagnostics& diagnostics() override { return diag; }
    Faults& faults() override { return faults_; }
    void request(std::function<void()> fn) override { requests.push_back(std::move(fn)); }
    bool dirty() const override { return dirty_; }

    // ---- state
    sim::Machine& m;
    bool running_ = false;
    bool standard_ = false;
    bool exit_requested = false;
    bool dirty_ = true;
    sim::Clock start_clock = 0;
    uint16_t win_psp = 0;  // WIN's own process: parent of every task

    std::vector<std::unique_ptr<Task>> task_list;  // the live tasks, in start order
    // Ended tasks not yet released: the scheduler's own frames or a pin may
    // still hold them. The history keeps the last ones' exit codes.
    std::vector<std::unique_ptr<Task>> ended_tasks;
    std::deque<EndedTask> history;
    uint64_t next_task_seq = 1;
    Task* current = nullptr;                       // the task running now; null: the scheduler
    std::deque<Task*> directed;                    // to run next, before round robin
    size_t round_robin = 0;

    std::map<HWND, Window> window_table;
    std::vector<HWND> zorder;  // top-level windows, topmost first
    HWND focus_ = 0;
    HWND active_ = 0;
    HWND next_hwnd = 0x0100;
    CaretInfo caret_;
    std::vector<WindowClass> classes;

    std::vector<Hook> hook_chain;  // newest first
    int hook_walks = 0;
    int hook_tombstones = 0;  // removed hooks still in the chain
    HHOOK next_hook_id = 0x48480001;
    std::vector<std::string> atoms;  // RegisterWindowMessage: C000h + index

    std::vector<std::unique_ptr<Library>> libraries;
    std::map<uint16_t, int> unlocks;  // UnlockSegment by segment

    std::array<uint8_t, 256> keys{};
    std::deque<KeyEvent> input;
    bool kbd_e0 = false;
    int kbd_e1_left = 0;
    std::array<bool, 256> scan_down{};  // make codes held (E0 keys at +80h)

    sim::ProtectedModeTable pm{};
    std::vector<std::function<void()>> requests;
    std::deque<std::pair<std::string, std::string>> dos_sessions;

    Diagnostics diag;
    Faults faults_;
};

// The machine's session, made on first use (out of line); found inline, as
// every call of the substitute asks for it.
System& new_system(sim::Machine& m);
inline System& system_of(sim::Machine& m) {
    if (void* s = m.windows_session.get()) return *static_cast<System*>(s);
    return new_system(m);
}
inline System& sys() { return system_of(sim::Machine::current()); }

// ---- tasks and the scheduler (tasks.cpp)
// 0, or an error below 32 (0 out of memory, 11 not a Windows program).
int create_task(System& s, const RegisteredModule& mod, const std::string& path, const std::string& tail, INT show,
                Task*& out);
void run_task(System& s, Task& t);  // on the CPU fiber: until it yields or ends
void end_task(System& s, Task& t);
void release_ended_tasks(System& s);  // only where no host frame holds a task
bool scheduler_turn(System& s);     // runs one runnable task; false when none is
// A yield point of the running task (or one scheduler turn when the scheduler itself waits).
void wait_point(System& s, Wait w);
void first_yield(System& s, Task& t);
void kill_tasks(System& s);         // unwinds every task still alive

// ---- files and module search (files.cpp)
// The Windows search order for a bare name; a name with a drive or directory as
// given. Returns the canonical DOS path, or "" with `err` the DOS error.
std::string search_file(System& s, const std::string& name, int& err);
std::string program_name_of_file(System& s, const std::string& dos_path);
bool has_extension(const std::string& name);

// ---- libraries (library.cpp)
void free_all_libraries(System& s);  // WEP(1) for those still loaded

// ---- windows (user.cpp)
Window* find(System& s, HWND hwnd);  // live windows only
void destroy_windows_of(System& s, Task& t);
Task* input_owner(System& s);  // the task the head input event goes to, discarding what has no target
LRESULT send_to(System& s, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The window procedure of `hwnd` called directly (DefWindowProc for system windows).
LRESULT call_proc(System& s, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- queues (queue.cpp)
bool paint_pending(System& s, Task& t);
bool timer_due(System& s, Task& t);
bool has_message_for(System& s, Task& t);  // what its GetMessage waits for is there
void serve_sent(System& s, Task& t);
void answer(System& s, SentMessage& sm, LRESULT result);  // its sender may go on

// ---- hooks (hooks.cpp)
// wParam: the PM_* flags of the retrieval (PM_REMOVE for GetMessage).
void call_getmessage_hooks(System& s, pc::FarPtr msg, UINT flags);
void drop_hooks_of(System& s, sim::Instance* owner, bool count);
void purge_hooks(System& s);

// ---- protected mode (vectors.cpp)
void install_protected_mode(System& s);
void remove_protected_mode(System& s);

// ---- starting programs (files.cpp): WinExec on a host string
UINT win_exec(System& s, const std::string& command_line, INT show);

// ---- keyboard (keyboard.cpp)
void keyboard_interrupt(pc::Regs& r);  // the protected-mode INT 09h handler
void update_key_state(System& s, const KeyEvent& e);
// At the start and after a DOS session: the key state as the BIOS shift flags
// say, nothing else held.
void key_state_from_bios(System& s);
bool translate_key(System& s, UINT vk, bool sys_key, MSG& out);

}  // namespace win16
