// The Windows session: what a hook costs on a message it only passes on
// (QM_DLL, then MSGH_DLL added: BM_HookPassOn collects only the retrievals
// under callgrind, bench/instructions divides), whether a program run costs
// the same memory and time at its 10,000th run as at its first, and how fast
// QM_WIN types a macro into TEXTWIN, in keys per timer tick.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/lib/catalog.h"
#include "pc/memory.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/shell/shell.h"
#include "win16/module.h"
#include "win16/session.h"
#include "win16/win_ini.h"
#include "windows/ordinals.h"

namespace {

using namespace win16;
using WallClock = std::chrono::steady_clock;

// A machine with WIN, a Windows directory and a session without the desktop.
class BareSession {
public:
    BareSession() {
        app::register_deliverables();
        set_desktop_hooks(DesktopHooks{});
        sim::set_root_environment(pc.machine(), {"PATH=C:\\WINDOWS", "COMSPEC=C:\\COMMAND.COM"});
        pc.install_program("C:\\WINDOWS\\WIN.COM", "WIN");
        pc.put_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\nrun=\r\n");
        std::filesystem::create_directories(pc.drive() / "WINDOWS" / "SYSTEM");
        for (const char* lib : {"QM_DLL", "MSGH_DLL"}) pc.install_program(std::string("C:\\WINDOWS\\") + lib + ".DLL", lib);
    }
    void add_program(const std::string& name, WinMainFunction main) {
        add_windows_program(name, std::move(main));
        pc.install_program("C:\\WINDOWS\\" + name + ".EXE", name);
    }
    Session& session() { return win16::session(pc.machine()); }
    sim::Pc pc;
};

// ---------------------------------------------------------------- hooks

constexpr int MESSAGES = 2000;
constexpr UINT PASSED_ON = WM_USER + 1;  // neither library acts on it
uint64_t g_messages_collected = 0;

struct PumpData {
    MSG msg;
    WNDCLASS wc;
    char class_name[8];
};

struct PumpResult {
    int hooks_installed = 0;
    int retrieved = 0;
    double seconds = 0;
};

// Loads the libraries of the first `hooks` hooks, installs their hooks with
// its own window as the target, then posts to itself and takes each message
// out again without yielding: only that retrieval is collected and timed.
int pump(int hooks, PumpResult& out) {
    PumpData& d = pc::globals_as<PumpData>();
    std::memcpy(d.class_name, "PUMP", 5);
    d.wc = WNDCLASS{};
    d.wc.lpszClassName = pc::far_of(d.class_name);
    RegisterClass(pc::far_of(&d.wc));
    HWND h = CreateWindow(pc::far_of(d.class_name), pc::far_of(d.class_name), 0, 0, 0, 10, 2, 0, 0, 0, NULL_FAR);
    if (hooks >= 1) {
        HINSTANCE lib = LoadLibrary(GuestString("QM_DLL"));
        call_pascal(GetProcAddress(lib, windows::ORD_INSTKEYHOOK),
                    {word_arg(h), word_arg(WM_USER + 10), word_arg(WM_USER + 11), word_arg(WM_USER + 12)});
    }
    if (hooks >= 2) {
        HINSTANCE lib = LoadLibrary(GuestString("MSGH_DLL"));
        call_pascal(GetProcAddress(lib, windows::ORD_INSTNIHOOK), {word_arg(h), word_arg(WM_USER + 13)});
    }
    out.hooks_installed = int(session(sim::Machine::current()).hooks().size());
    for (int i = 0; i < MESSAGES; ++i) {
        PostMessage(h, PASSED_ON, WPARAM(i), 0);
        auto start = WallClock::now();
        CALLGRIND_TOGGLE_COLLECT;
        BOOL got = PeekMessage(pc::far_of(&d.msg), 0, 0, 0, PM_REMOVE | PM_NOYIELD);
        CALLGRIND_TOGGLE_COLLECT;
        out.seconds += std::chrono::duration<double>(WallClock::now() - start).count();
        if (got && d.msg.message == PASSED_ON && d.msg.wParam == WPARAM(i)) ++out.retrieved;
    }
    return 0;
}

// hooks: 0 none, 1 QM_DLL's, 2 QM_DLL's and MSGH_DLL's.
void BM_HookPassOn(benchmark::State& state) {
    // Registered programs live as long as the process: their state is global.
    static int hooks;
    static PumpResult result;
    hooks = int(state.range(0));
    g_messages_collected = 0;
    for (auto _ : state) {
        BareSession s;
        result = PumpResult{};
        s.add_program("PUMP", [](HINSTANCE, HINSTANCE, LPSTR, INT) { return pump(hooks, result); });
        s.pc.start("WIN PUMP");
        if (result.hooks_installed != hooks) return state.SkipWithError("the hooks are not installed as the case says");
        if (result.retrieved != MESSAGES) return state.SkipWithError("a message was not retrieved as posted");
        g_messages_collected += uint64_t(result.retrieved);
        state.SetIterationTime(result.seconds / MESSAGES);
    }
    state.counters["messages_collected"] = double(g_messages_collected);
}
BENCHMARK(BM_HookPassOn)->ArgName("hooks")->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->UseManualTime()->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------- program runs

constexpr int RUNS = 10000, BATCH = 1000;

size_t heap_in_use() { return mallinfo2().uordblks; }

// 10,000 runs of a Windows program that ends at once, 1,000 per request of
// the system: the heap the session holds and the time per run, the second
// thousand (the first warms the host's caches and allocator) against the last.
void BM_WindowsProgramRuns(benchmark::State& state) {
    for (auto _ : state) {
        BareSession s;
        s.add_program("NOOP", [](HINSTANCE, HINSTANCE, LPSTR, INT) { return 7; });
        s.add_program("IDLE", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
            for (;;) WaitMessage();
            return 0;
        });
        s.pc.start("WIN IDLE");
        int started = 0;
        double second = 0, last = 0;
        size_t heap_after_first = 0;
        for (int batch = 0; batch < RUNS / BATCH; ++batch) {
            auto start = WallClock::now();
            s.session().request([&] {
                for (int i = 0; i < BATCH; ++i) started += WinExec(GuestString("NOOP"), SW_SHOWNORMAL) > 31;
            });
            s.pc.run_until_idle();
            double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
            if (batch == 0) heap_after_first = heap_in_use();
            if (batch == 1) second = seconds;
            last = seconds;
        }
        size_t heap_after_all = heap_in_use();
        if (started != RUNS || s.session().exit_code("NOOP") != 7)
            return state.SkipWithError("not every run started and ended with its exit code");
        state.SetIterationTime(last);
        state.counters["second_1000_us_per_run"] = second * 1e6 / BATCH;
        state.counters["last_1000_us_per_run"] = last * 1e6 / BATCH;
        state.counters["last_over_second"] = last / second;
        state.counters["heap_bytes_per_run_after_the_first_1000"] =
            (double(heap_after_all) - double(heap_after_first)) / (RUNS - BATCH);
    }
}
BENCHMARK(BM_WindowsProgramRuns)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- QM_WIN typing

// The desktop session as qmpc's drive has it: WINPROBE asks QM_WIN to play a
// macro of 30 letters, which QM_WIN types into TEXTWIN's field; the virtual
// time from its first letter to its last, in timer ticks.
void BM_QmWinTypingKeysPerTick(benchmark::State& state) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzabcd";
    for (auto _ : state) {
        app::register_deliverables();
        sim::register_shell();
        sim::Pc pc;
        sim::Machine& m = pc.machine();
        pc.install_program("C:\\COMMAND.COM", "COMMAND");
        pc.install_program("C:\\WINDOWS\\WIN.COM", "WIN");
        for (const char* name : {"LAUNCHER", "QM_WIN", "TEXTWIN", "WINPROBE"})
            pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
        pc.put_file("C:\\WINDOWS\\WIN.INI", default_win_ini());
        sim::set_root_environment(m, {"PATH=C:\\QM;C:\\WINDOWS", "COMSPEC=C:\\COMMAND.COM"});
        pc.start("WIN");
        Session& s = session(m);
        sim::press_keys(m, "Tab");
        pc.run_until_idle();
        sim::type_text(m, "WINPROBE /MACRO " + letters);
        pc.run_until_idle();
        sim::press_keys(m, "Enter");
        auto typed = [&]() -> size_t {
            HWND field = s.focus();
            auto w = s.window(field);
            if (!w || w->lines.empty()) return 0;
            const std::string& line = w->lines[0];
            size_t n = 0;
            while (n < line.size() && n < letters.size() && line[n] == letters[n]) ++n;
            return n;
        };
        sim::Clock first = 0, last = 0;
        for (int tick = 0; tick < 400 && typed() < letters.size(); ++tick) {
            size_t before = typed();
            pc.advance(sim::CLOCKS_PER_TICK);
            if (before == 0 && typed() > 0) first = m.now();
        }
        last = m.now();
        if (typed() != letters.size() || first == 0) return state.SkipWithError("QM_WIN did not type the macro");
        double ticks = double(last - first) / double(sim::CLOCKS_PER_TICK);
        state.counters["keys_per_tick"] = double(letters.size() - 1) / ticks;
        state.counters["refused_posts"] = s.diagnostics().refused_posts;
    }
}
BENCHMARK(BM_QmWinTypingKeysPerTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
