// How fast virtual time runs on an idle machine: the 18.2 Hz timer ticks
// through INT 08h and INT 1Ch, nothing else happens. The goal is at least
// 1,000,000 virtual seconds per host second (800,000 with the resident
// controller on the timer); the counter reports the ratio. Under callgrind
// only the slices are collected (bench/instructions: instructions per tick).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "sim/harness.h"

namespace {

constexpr sim::Clock SLICE = 10 * sim::SECOND;

void report(benchmark::State& state, uint64_t slices) {
    state.counters["virtual_s_per_host_s"] =
        benchmark::Counter(double(slices * SLICE) / double(sim::CLOCKS_PER_SECOND), benchmark::Counter::kIsRate);
}

// Virtual time collected over the whole process, for callgrind's total.
sim::Clock g_clocks_collected = 0;

// Lets virtual time run in slices for as long as the library asks.
void run_slices(benchmark::State& state, sim::Pc& pc) {
    uint64_t slices = 0;
    sim::Clock start = pc.machine().now();
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        pc.advance(SLICE);
        CALLGRIND_TOGGLE_COLLECT;
        ++slices;
    }
    g_clocks_collected += pc.machine().now() - start;
    state.counters["ticks_collected_in_process"] = double(g_clocks_collected / sim::CLOCKS_PER_TICK);
    report(state, slices);
}

// No program: the CPU waits in the machine's own idle loop.
void BM_IdleMachine(benchmark::State& state) {
    sim::Pc pc;
    run_slices(state, pc);
}
BENCHMARK(BM_IdleMachine)->UseRealTime();

// A program waits for a key in INT 16h, as a prompt does.
void BM_IdleProgramWaitingForAKey(benchmark::State& state) {
    sim::Pc pc;
    pc.add_program("WAITKEY", [] { return int(pc::bios_read_key() & 0xFF); });
    pc.start("WAITKEY");
    if (pc.finished()) return state.SkipWithError("the program does not wait for a key");
    run_slices(state, pc);
}
BENCHMARK(BM_IdleProgramWaitingForAKey)->UseRealTime();

// A program polls INT 16h 01h in a loop, as a program with work between keys does.
void BM_IdleProgramPollingForAKey(benchmark::State& state) {
    sim::Pc pc;
    pc.add_program("POLLKEY", [] {
        uint16_t key;
        while (!pc::bios_key_ready(key)) {
        }
        return 0;
    });
    pc.start("POLLKEY");
    if (pc.finished()) return state.SkipWithError("the program does not wait for a key");
    run_slices(state, pc);
}
BENCHMARK(BM_IdleProgramPollingForAKey)->UseRealTime();

// The same wait with QM_TSR resident: its timer and idle hooks run on every tick.
void BM_IdleWithController(benchmark::State& state) {
    app::register_deliverables();
    sim::Pc pc;
    pc.put_file("C:\\USERS.DAT", std::string(128, 'u'));
    pc.install_program("C:\\QM_TSR.EXE", "QM_TSR");
    pc.run("QM_TSR @S C:\\USERS.DAT C:\\OUT.DAT");
    bool resident = false;
    for (auto& inst : pc.dos().instances) resident = resident || inst->resident;
    if (!resident) return state.SkipWithError("QM_TSR did not stay resident");
    pc.add_program("WAITKEY", [] { return int(pc::bios_read_key() & 0xFF); });
    pc.start("WAITKEY");
    if (pc.finished()) return state.SkipWithError("the program does not wait for a key");
    run_slices(state, pc);
}
BENCHMARK(BM_IdleWithController)->UseRealTime();

}  // namespace
