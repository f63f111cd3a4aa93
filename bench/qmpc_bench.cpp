// How long qmpc takes from being started with a script to its first prompt,
// as a ratio to starting a plain process; the same boot without the process,
// inside this one; qmpc up to QM_DIA's drawn screen against qmpc up to the
// prompt; and qmpc's memory with QM_DIA open for a virtual minute and hour.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lib/qmpc_drive.h"
#include "app/lib/qmpc_session.h"
#include "bench/old_drive.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

fs::path qmpc_path() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "qmpc";
}

// Starts `argv`, waits for it to end; returns the seconds it took, or -1.
double time_process(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = WallClock::now();
    pid_t pid = 0;
    int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("qmpc-bench-" + std::to_string(::getpid()));
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// qmpc --script: boot, the shell runs AUTOEXEC.BAT and waits at its prompt,
// the script checks the prompt and qmpc ends. The drive is filled before the
// first round, as it is on every run but the first.
void BM_QmpcScriptToFirstPrompt(benchmark::State& state) {
    fs::path qmpc = qmpc_path();
    if (!fs::exists(qmpc)) {
        state.SkipWithError("qmpc is not built next to qm_bench");
        return;
    }
    ScratchFolder scratch;
    fs::path script = scratch.path / "prompt.qms";
    std::ofstream(script) << "expect screen C:\\>\n";
    std::vector<std::string> qmpc_run{qmpc.string(), "--script", script.string(), "--drive",
                                      (scratch.path / "c").string()};
    if (time_process(qmpc_run) < 0) {
        state.SkipWithError("qmpc --script did not reach the prompt");
        return;
    }
    double qmpc_total = 0, plain_total = 0;
    for (auto _ : state) {
        double qmpc_seconds = time_process(qmpc_run);
        double plain_seconds = time_process({"/bin/true"});
        if (qmpc_seconds < 0 || plain_seconds < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(qmpc_seconds);
        qmpc_total += qmpc_seconds;
        plain_total += plain_seconds;
    }
    state.counters["ratio_to_process_start"] = qmpc_total / plain_total;
}
BENCHMARK(BM_QmpcScriptToFirstPrompt)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same boot inside this process: a machine on a filled drive, the shell
// started and idle at its prompt.
void BM_ShellBootToPrompt(benchmark::State& state) {
    ScratchFolder scratch;
    app::register_qmpc_programs();
    fs::path drive = scratch.path / "c";
    if (!app::prepare_drive({drive, {}, false}).empty()) {
        state.SkipWithError("no drive");
        return;
    }
    for (auto _ : state) {
        app::Session session(drive);
        if (!session.start_shell()) state.SkipWithError("the shell did not start");
    }
}
BENCHMARK(BM_ShellBootToPrompt)->Unit(benchmark::kMillisecond);


// qmpc started with a script that waits for QM_DIA's drawn screen, against
// qmpc started with one that waits for the prompt (the yardstick), in turns
// whose order alternates, so that neither always runs with the caches the
// other left warm.
void BM_QmDiaAgainstBoot(benchmark::State& state) {
    fs::path qmpc = qmpc_path();
    if (!fs::exists(qmpc)) return state.SkipWithError("qmpc is not built next to qm_bench");
    ScratchFolder scratch;
    fs::path drive = scratch.path / "c";
    if (!bench::old_drive(drive)) return state.SkipWithError("no drive");
    fs::path boot_script = scratch.path / "boot.qms", dia_script = scratch.path / "dia.qms";
    std::ofstream(boot_script) << "expect screen C:\\>\n";
    std::ofstream(dia_script) << "run QM_DIA\nexpect screen Alt-X Exit\n";
    auto run = [&](const fs::path& script) {
        return time_process({qmpc.string(), "--script", script.string(), "--drive", drive.string()});
    };
    double boot = 0, dia = 0;
    bool boot_first = true;
    for (auto _ : state) {
        double b = 0, d = 0;
        if (boot_first) b = run(boot_script), d = run(dia_script);
        else d = run(dia_script), b = run(boot_script);
        boot_first = !boot_first;
        if (b < 0 || d < 0) return state.SkipWithError("a qmpc script failed");
        boot += b;
        dia += d;
        state.SetIterationTime(d);
    }
    state.counters["qm_dia_over_boot"] = dia / boot;
}
BENCHMARK(BM_QmDiaAgainstBoot)->UseManualTime()->Unit(benchmark::kMillisecond);

// qmpc's most memory with QM_DIA open for a virtual minute and for a virtual
// hour: the two are the same when nothing grows.
void BM_QmpcMemoryWithQmDiaOpen(benchmark::State& state) {
    fs::path qmpc = qmpc_path();
    if (!fs::exists(qmpc)) return state.SkipWithError("qmpc is not built next to qm_bench");
    ScratchFolder scratch;
    if (!bench::old_drive(scratch.path / "c")) return state.SkipWithError("no drive");
    // GNU time reports qmpc's own peak: a child spawned from here would count
    // this process's memory, which it shares until it starts qmpc.
    if (!fs::exists("/usr/bin/time")) return state.SkipWithError("no /usr/bin/time (scripts/setup)");
    auto run_for = [&](const char* wait, long& kb) {
        fs::path script = scratch.path / "open.qms", peak = scratch.path / "peak";
        std::ofstream(script) << "run QM_DIA\nwait " << wait << "\nexpect screen Alt-X Exit\n";
        if (time_process({"/usr/bin/time", "-f", "%M", "-o", peak.string(), qmpc.string(), "--script",
                          script.string(), "--drive", (scratch.path / "c").string()}) < 0)
            return false;
        std::ifstream(peak) >> kb;
        return kb > 0;
    };
    long minute_kb = 0, hour_kb = 0;
    for (auto _ : state) {
        if (!run_for("60 s", minute_kb) || !run_for("3600 s", hour_kb))
            return state.SkipWithError("qmpc did not run the script");
    }
    state.counters["max_rss_mb_minute"] = double(minute_kb) / 1024;
    state.counters["max_rss_mb_hour"] = double(hour_kb) / 1024;
    state.counters["hour_over_minute"] = double(hour_kb) / double(minute_kb);
}
BENCHMARK(BM_QmpcMemoryWithQmDiaOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace bench {

bool old_drive(const std::filesystem::path& drive) {
    fs::path data = app::find_data_folder(qmpc_path());
    if (data.empty() || !app::prepare_drive({drive, data, false}).empty()) return false;
    auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ec;
    fs::last_write_time(drive, an_hour_ago, ec);
    for (auto it = fs::recursive_directory_iterator(drive, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory()) fs::last_write_time(it->path(), an_hour_ago, ec);
    return !ec;
}

}  // namespace bench
