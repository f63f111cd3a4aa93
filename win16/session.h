// The host's view of a running Windows session, for tests and qmpc: windows,
// z-order, focus, queues, the hook chain, loaded modules, task exit codes,
// diagnostics and fault switches. One Session belongs to each machine and
// lasts as long as it; WIN fills it while it runs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/windows.h"

namespace sim {
class Machine;
}

namespace win16 {

struct WindowInfo {
    HWND hwnd = 0;
    HWND parent = 0;  // 0: top level
    HTASK task = 0;
    std::string class_name;
    std::string title;
    DWORD style = 0;
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    INT x = 0, y = 0, width = 0, height = 0;  // character cells
    std::vector<std::string> lines;  // backing grid of TextOut, one string per row
};

struct CaretInfo {
    HWND hwnd = 0;  // 0: no caret
    INT x = 0, y = 0;
    bool visible = false;
};

struct TaskInfo {
    HTASK task = 0;  // the task's PSP
    std::string module;
    HINSTANCE instance = 0;
    bool alive = true;
    int exit_code = -1;  // once ended
    size_t queued = 0;   // posted messages waiting
    UINT queue_capacity = 8;
};

struct ModuleInfo {
    std::string name;
    HMODULE module = 0;
    bool library = false;
    int usage = 0;           // instances of a task, load count of a library
    uint16_t data_seg = 0;   // libraries: the one data segment
    int unlock_calls = 0;    // UnlockSegment of its data segment
    int wep_calls = 0;
    int last_wep_code = -1;
};

struct HookInfo {
    HHOOK hook = 0;
    FARPROC proc{};
    std::string module;  // owner of the procedure
};

struct Diagnostics {
    int unbalanced_pascal_calls = 0;  // a callee removed other than what was pushed
    int hooks_dropped_at_free = 0;    // hooks whose procedure was in a library being freed
    int refused_posts = 0;            // PostMessage to a full queue
    int discarded_input = 0;          // key events with no enabled target
    int stray_far_calls() const;      // Machine::stray_calls
};

struct Faults {
    int fail_set_windows_hook = 0;   // 1: the next SetWindowsHook fails (counts down)
    bool fail_register_window_message = false;
    UINT queue_capacity = 8;         // for queues created from now on
};

// What the desktop helper provides; each member may stay empty (a placeholder).
struct DesktopHooks {
    // Module name of the launcher task WIN starts first ("" none).
    std::string launcher;
    // Draws the desktop into video memory; called when windows or their text changed.
    std::function<void()> compose;
    // A top-level window of a task other than the launcher was destroyed.
    std::function<void(HWND hwnd)> window_destroyed;
    // A task ended with its exit code.
    std::function<void(const std::string& module, int exit_code)> task_ended;
    // Runs a DOS program full-screen with Windows suspended ("" = the command
    // interpreter); empty: the session's own plain DOS session.
    std::function<void(const std::string& program, const std::string& tail)> dos_session;
};
void set_desktop_hooks(DesktopHooks hooks);
const DesktopHooks& desktop_hooks();

class Session {
public:
    virtual ~Session() = default;

    virtual bool running() const = 0;
    virtual bool standard_mode() const = 0;  // WIN /S

    // Windows, top-level ones in z-order (topmost first), all of them by handle.
    virtual std::vector<HWND> z_order() const = 0;
    virtual std::vector<HWND> windows() const = 0;
    virtual std::optional<WindowInfo> window(HWND hwnd) const = 0;
    virtual HWND find_window(const std::string& class_name, const std::string& title) const = 0;
    virtual HWND focus() const = 0;
    virtual HWND active() const = 0;
    virtual CaretInfo caret() const = 0;

    // The live tasks and the last 64 ended ones, in start order.
    virtual std::vector<TaskInfo> tasks() const = 0;
    // Exit code of the last ended task of `module` among those, -1 when none.
    virtual int exit_code(const std::string& module) const = 0;
    virtual std::vector<MSG> queue(HTASK task) const = 0;  // posted, oldest first

    virtual std::vector<HookInfo> hooks() const = 0;  // WH_GETMESSAGE chain, newest first
    virtual std::vector<ModuleInfo> modules() const = 0;
    virtual std::array<uint8_t, 256> key_state() const = 0;
    virtual DWORD tick_count() const = 0;

    virtual Diagnostics& diagnostics() = 0;
    virtual Faults& faults() = 0;

    // Runs `fn` in the scheduler between tasks ("the system" calling KERNEL or
    // USER, e.g. WinExec); it runs at the next scheduler turn, so let the
    // machine run (run_until_idle) to see its effects.
    virtual void request(std::function<void()> fn) = 0;
    // Whether the desktop needs redrawing (set by window changes, cleared by compose).
    virtual bool dirty() const = 0;
};

Session& session(sim::Machine& m);

}  // namespace win16
