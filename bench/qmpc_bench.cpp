// How long qmpc takes from being started with a script to its first prompt,
// as a ratio to starting a plain process; and the same boot without the
// process, inside this one.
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

}  // namespace
