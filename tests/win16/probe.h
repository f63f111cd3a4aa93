// Probe programs for the substitute's tests: a window whose procedure records
// every message it gets, and a message loop that runs until WM_QUIT.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "pc/memory.h"
#include "pc/program.h"
#include "tests/win16/win_pc.h"

namespace win16::testing {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HTASK task;  // the task the procedure ran in
};

struct ProbeLog {
    std::vector<Received> received;
    // Answers a message before the default handling; return true when handled.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> answer;
    std::vector<MSG> retrieved;  // what GetMessage returned, in order
};

inline ProbeLog& probe_log() {
    static ProbeLog log;
    return log;
}

// The probe's global record: its message and class/title strings live in its DS.
struct ProbeData {
    MSG msg;
    WNDCLASS wc;
    char class_name[16];
    char title[32];
};

inline void probe_wndproc(pc::Regs& r) {
    PascalFrame f(r, 10);
    HWND h = f.word();
    UINT msg = f.word();
    WPARAM wp = f.word();
    LPARAM lp = f.long_value();
    probe_log().received.push_back(Received{h, msg, wp, lp, GetCurrentTask()});
    LRESULT result = 0;
    if (!probe_log().answer || !probe_log().answer(h, msg, wp, lp, result)) {
        if (msg == WM_DESTROY) PostQuitMessage(0);
        result = DefWindowProc(h, msg, wp, lp);
    }
    f.ret(uint32_t(result));
}

inline void copy_into(char* dst, size_t n, const std::string& s) {
    size_t k = s.size() < n - 1 ? s.size() : n - 1;
    for (size_t i = 0; i < k; ++i) dst[i] = s[i];
    dst[k] = 0;
}

// Registers the class (once per task is enough: a second task finds it
// registered) and creates a top-level window shown with `show`.
inline HWND make_probe_window(const std::string& cls, const std::string& title, INT show, DWORD style = 0) {
    ProbeData& d = pc::globals_as<ProbeData>();
    copy_into(d.class_name, sizeof d.class_name, cls);
    copy_into(d.title, sizeof d.title, title);
    d.wc = WNDCLASS{};
    d.wc.lpfnWndProc = pc::make_entry(&probe_wndproc);
    d.wc.lpszClassName = pc::far_of(d.class_name);
    RegisterClass(pc::far_of(&d.wc));
    HWND h = CreateWindow(pc::far_of(d.class_name), pc::far_of(d.title), style, 0, 0, 20, 5, 0, 0, 0, NULL_FAR);
    ShowWindow(h, show);
    return h;
}

// GetMessage / TranslateMessage / DispatchMessage until WM_QUIT.
inline int probe_loop() {
    ProbeData& d = pc::globals_as<ProbeData>();
    while (GetMessage(pc::far_of(&d.msg), 0, 0, 0)) {
        probe_log().retrieved.push_back(d.msg);
        TranslateMessage(pc::far_of(&d.msg));
        DispatchMessage(pc::far_of(&d.msg));
    }
    return d.msg.wParam;
}

// A probe program: one window of class `cls`, titled `title`, then its loop.
inline WinMainFunction probe_program(const std::string& cls, const std::string& title, INT show = SW_SHOWNORMAL) {
    return [cls, title, show](HINSTANCE, HINSTANCE, LPSTR, INT) {
        make_probe_window(cls, title, show);
        return probe_loop();
    };
}

// A session without the desktop, with the probe installed as PROBE ("Probe").
class ProbeSession : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        probe_log() = {};
        add_program("PROBE", probe_program("PROBE", "Probe"));
    }
};

inline std::vector<UINT> messages_to(HWND h) {
    std::vector<UINT> out;
    for (const Received& r : probe_log().received)
        if (r.hwnd == h) out.push_back(r.message);
    return out;
}

}  // namespace win16::testing
