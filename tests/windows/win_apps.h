// A Windows session with the Windows libraries and tools installed in C:\QM,
// a probe main program that loads the libraries and calls their exports by
// ordinal, a companion window double (class "BP_WIN", title "BOARD-Plexor"),
// and a Windows-side controller stand-in that answers the driver API from a
// Windows task in the high half of the status byte.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/win16/probe.h"
#include "up/qmfkti15.h"
#include "windows/ordinals.h"

namespace winapps {

using namespace win16;
using win16::testing::probe_log;
using win16::testing::Received;

constexpr UINT MSG_KEY = WM_USER + 1;
constexpr UINT MSG_DISABLED = WM_USER + 2;
constexpr UINT MSG_NOTIFY = WM_USER + 3;
constexpr UINT WM_COMPANION = WM_USER + 12;

constexpr char USER_FILE[] = "C:\\QM\\@QM$USER.DAT";
constexpr char TEXT_FILE[] = "C:\\QM\\@QM$OUT1.DAT";
constexpr char ADAT_FILE[] = "C:\\QM\\@QM$ADAT.DAT";

// What the probe main program set up: its windows and the library it loaded.
struct ProbeSetup {
    HWND main = 0;                 // top level, class "PROBE"
    std::vector<HWND> children;    // WS_CHILD windows of `main`
    HINSTANCE library = 0;
    std::map<UINT, FARPROC> procs; // by ordinal
    std::function<void()> action;  // what in_probe runs next
    LRESULT paint_answer = 1;      // the answer to notification code 1
    // A test's own answers, asked first.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> answer;
};
ProbeSetup& probe();

// One driver-API call as a controller saw it.
struct ApiCall {
    uint8_t fkt;
    uint16_t dx;
    uint16_t di;
};

// The Windows-side controller stand-in's record.
struct WinSide {
    bool hooked = false;
    pc::FarPtr previous{};
    std::map<uint8_t, uint8_t> status;  // high nibble per function; the rest 10h (answered)
    std::vector<ApiCall> calls;
    std::vector<uint8_t> functions() const;
};
WinSide& win_side();

class WinApps : public win16::testing::WinPc {
protected:
    WinApps();

    // ---- the probe main program
    // Starts WIN with the probe: a top-level window with `children` child
    // windows; it loads `library` ("" none) and looks up ordinals 1 to 5.
    void start_probe(const std::string& library, int children = 1);
    // Runs `fn` in the probe's task, from its window procedure.
    void in_probe(std::function<void()> fn);
    // Calls an export of the probe's library by ordinal, from the probe's task.
    uint32_t call(UINT ordinal, std::initializer_list<PascalArg> args);
    // Posts a message to a window from outside the probe (the system's input).
    void post(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // What the probe's windows received, in order, of one message number.
    std::vector<Received> received(UINT msg) const;
    // What the probe's GetMessage returned of the key messages, in order.
    std::vector<MSG> retrieved_keys() const;

    // Starts a program with one window that takes each message first with a
    // PM_NOREMOVE peek, then with GetMessage; it becomes the active window.
    HWND start_peeker();

    // ---- the tools
    // Installs and starts the DOS controller, before WIN.
    void install_dos_controller(bool with_user_file = true);
    // Starts the Windows-side controller stand-in (after WIN started).
    void start_windows_controller();
    // Starts the companion window double (after WIN started).
    HWND start_companion();
    // Runs a command line with WinExec; its result.
    UINT win_exec(const std::string& command_line);
    // Runs a Windows tool and returns its exit code (-1 when it did not end).
    int run_tool(const std::string& command_line);
    // What the companion double received of its message, as wParam values.
    std::vector<WPARAM> companion_posts() const;

    HWND companion = 0;
};

}  // namespace winapps
