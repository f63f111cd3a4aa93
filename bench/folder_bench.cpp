// Folders with many files on drive C:, in whole qmpc runs: DIR of a folder of
// 1,000 and of 10,000 files (the cost per file should not grow with the
// folder), and qmpc's start with 10,000 files in C:\ against 10. The files
// are older than 2 s, so that the folder listings may be kept. Each run is
// checked to have listed every file before it is timed; runs alternate.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/old_drive.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path qmpc_path() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "qmpc";
}

// Runs qmpc with `script` on `drive`; the processor seconds it took (user
// and system: on a machine shared with other work the wall clock says more
// about the others), or -1 when the script failed (an expectation not met).
double run_qmpc(const fs::path& script, const fs::path& drive) {
    std::string qmpc = qmpc_path().string(), s = script.string(), d = drive.string();
    std::vector<char*> args{qmpc.data(), const_cast<char*>("--script"), s.data(), const_cast<char*>("--drive"),
                            d.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    struct rusage used{};
    wait4(pid, &status, 0, &used);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    double cpu = seconds(used.ru_utime) + seconds(used.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cpu : -1;
}

struct Scratch {
    fs::path path = fs::temp_directory_path() / ("qm-folder-bench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path script(const std::string& name, const std::string& text) const {
        fs::path p = path / name;
        std::ofstream(p) << text;
        return p;
    }
};

// `count` files F000000.TXT ... in `dir`; it and the folder around it last
// changed an hour ago.
void fill_folder(const fs::path& dir, int count) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        std::ofstream(dir / ("F" + std::string(6 - n.size(), '0') + n + ".TXT")) << "x";
    }
    auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(dir, an_hour_ago);
    fs::last_write_time(dir.parent_path(), an_hour_ago);
}

// Seconds per file of DIR C:\BIG: a run that lists the folder less a run
// that only boots, in turns, for folders of 1,000 and 10,000 files.
void BM_DirCostPerFile(benchmark::State& state) {
    if (!fs::exists(qmpc_path())) return state.SkipWithError("qmpc is not built next to qm_bench");
    Scratch s;
    const int sizes[] = {1000, 10000};
    fs::path drives[2];
    fs::path boot = s.script("boot.qms", "expect screen C:\\>\n"), dir[2];
    for (int k = 0; k < 2; ++k) {
        drives[k] = s.path / ("c" + std::to_string(sizes[k]));
        if (!bench::old_drive(drives[k])) return state.SkipWithError("no drive");
        fill_folder(drives[k] / "BIG", sizes[k]);
        // The listing ends with the count of every entry, . and .. among them.
        dir[k] = s.script("dir" + std::to_string(k) + ".qms",
                          "run DIR C:\\BIG\nexpect screen \"" + std::to_string(sizes[k] + 2) + " file(s)\"\n");
        if (run_qmpc(dir[k], drives[k]) < 0) return state.SkipWithError("DIR did not list every file");
    }
    double per_file[2] = {0, 0};
    for (auto _ : state) {
        double round[2];
        for (int k = 0; k < 2; ++k) {
            double listed = run_qmpc(dir[k], drives[k]), booted = run_qmpc(boot, drives[k]);
            if (listed < 0 || booted < 0) return state.SkipWithError("a qmpc run failed");
            round[k] = (listed - booted) / sizes[k];
            per_file[k] += round[k];
        }
        state.SetIterationTime(round[1] * sizes[1]);
    }
    double n = double(state.iterations());
    state.counters["us_per_file_1000"] = per_file[0] / n * 1e6;
    state.counters["us_per_file_10000"] = per_file[1] / n * 1e6;
    state.counters["per_file_10000_over_1000"] = per_file[1] / per_file[0];
}
BENCHMARK(BM_DirCostPerFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// qmpc to its first prompt with 10,000 files in C:\ against 10, in turns.
void BM_StartWithManyFilesInTheRoot(benchmark::State& state) {
    if (!fs::exists(qmpc_path())) return state.SkipWithError("qmpc is not built next to qm_bench");
    Scratch s;
    const int sizes[] = {10, 10000};
    fs::path drives[2], boot = s.script("boot.qms", "expect screen C:\\>\n");
    for (int k = 0; k < 2; ++k) {
        drives[k] = s.path / ("c" + std::to_string(sizes[k]));
        if (!bench::old_drive(drives[k])) return state.SkipWithError("no drive");
        fill_folder(drives[k], sizes[k]);
        fs::path check = s.script("check.qms", "run DIR C:\\F*.TXT\nexpect screen \"" + std::to_string(sizes[k]) +
                                                   " file(s)\"\n");
        if (run_qmpc(check, drives[k]) < 0) return state.SkipWithError("C:\\ does not hold the files");
    }
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        double round[2];
        for (int k = 0; k < 2; ++k) {
            if ((round[k] = run_qmpc(boot, drives[k])) < 0) return state.SkipWithError("qmpc did not reach the prompt");
            seconds[k] += round[k];
        }
        state.SetIterationTime(round[1]);
    }
    state.counters["start_10000_over_10"] = seconds[1] / seconds[0];
}
BENCHMARK(BM_StartWithManyFilesInTheRoot)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
