// One keyboard byte through the resident controller's INT 09h handler (and on
// to the BIOS): full tables (300 filter entries, 140 reassignments, the key
// matching none) against empty tables, measured alternately in one run.
//
// Instructions per byte: run under callgrind with collection off at start;
// only the bytes themselves are collected, and the benchmark reports how many
// it sent:
//   valgrind --tool=callgrind --collect-atstart=no build/qm_bench \
//     --benchmark_filter='BM_ControllerByte/1' --benchmark_min_time=0.01
//   (callgrind's total Ir / bytes_collected_in_process)
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <vector>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "pc/memory.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard.h"
#include "sim/video/screen.h"
#include "tsr/state.h"
#include "up/qmfkti15.h"

namespace {

constexpr uint8_t KEY = 0x39;  // Space: in no table
constexpr uint16_t LEFT_CTRL_ONLY = 0x4020;

// Bytes sent inside collected sections over the whole process (every run the
// library makes), so that callgrind's total divides by the right count.
uint64_t g_bytes_collected = 0;

enum Tables { EMPTY = 0, OTHER_KEYS = 1, SAME_KEY_OTHER_STATE = 2 };

// A virtual PC with the controller resident and its tables filled; the table
// counts are switched between empty and full without refilling.
class Bench {
public:
    explicit Bench(Tables kind) {
        app::register_deliverables();
        pc_.put_file("C:\\USERS.DAT", std::string(128, 'u'));
        pc_.install_program("C:\\QM_TSR.EXE", "QM_TSR");
        pc_.run("QM_TSR @S C:\\USERS.DAT C:\\OUT.DAT");
        for (auto& inst : pc_.dos().instances)
            if (inst->resident) state_ = reinterpret_cast<tsr::State*>(pc_.machine().mem.at(inst->data_seg, 0));
        pc_.add_program("FILL", [kind] {
            for (int i = 0; i < tsr::FILT_MAX; ++i) up::QMFKTI15(up::FKT_FILTER_ADD, scan_of(kind, i), stat_of(kind));
            for (int i = 0; i < tsr::NEU_MAX; ++i) {
                up::QMFKTI15(up::FKT_NEU_NEW, scan_of(kind, i + 7), stat_of(kind));
                up::QMFKTI15(up::FKT_NEU_APPEND, 0x1E61, 0);
            }
            up::QMFKTI15(up::FKT_CHECK_ON, 0, 0);
            return 0;
        });
        pc_.run("FILL");
    }

    void set_full(bool full) {
        state_->iFiltAnz = full ? tsr::FILT_MAX : 0;
        state_->iNeuAnz = full ? tsr::NEU_MAX : 0;
    }

    // The key's make and release through INT 09h; the BIOS buffer is emptied after.
    void press() {
        byte(KEY);
        byte(uint8_t(KEY | 0x80));
        pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
    }

private:
    static uint16_t scan_of(Tables kind, int i) {
        if (kind == SAME_KEY_OTHER_STATE) return KEY;
        uint16_t s = uint16_t(0x02 + i % 0x50);
        return s >= KEY ? uint16_t(s + 1) : s;  // every key but Space
    }
    static uint16_t stat_of(Tables kind) { return kind == SAME_KEY_OTHER_STATE ? LEFT_CTRL_ONLY : 0; }

    void byte(uint8_t b) {
        sim::Machine& m = pc_.machine();
        m.keyboard->output = b;  // port 60h reads the byte without the 8042's pacing
        pc::Regs r{};
        m.software_interrupt(0x09, r);
    }

    sim::Pc pc_;
    tsr::State* state_ = nullptr;
};

double seconds_for(Bench& b, bool full, int presses) {
    b.set_full(full);
    auto start = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < presses; ++i) b.press();
    CALLGRIND_TOGGLE_COLLECT;
    g_bytes_collected += 2u * unsigned(presses);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both table states in every iteration, so the ratio comes from one run.
void BM_FullAgainstEmpty(benchmark::State& state) {
    Bench b(Tables(state.range(0)));
    const int presses = 256;
    double empty = 0, full = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        double e = seconds_for(b, false, presses), f = seconds_for(b, true, presses);
        empty += e;
        full += f;
        bytes += 2 * presses;
        state.SetIterationTime(e + f);
    }
    double per_mode_bytes = double(bytes);
    state.counters["empty_ns_per_byte"] = empty * 1e9 / per_mode_bytes;
    state.counters["full_ns_per_byte"] = full * 1e9 / per_mode_bytes;
    state.counters["full_over_empty"] = full / empty;
}
BENCHMARK(BM_FullAgainstEmpty)->Arg(OTHER_KEYS)->Arg(SAME_KEY_OTHER_STATE)->UseManualTime();

// One table state only: for instruction counts under callgrind.
void BM_ControllerByte(benchmark::State& state) {
    Bench b(state.range(0) == EMPTY ? OTHER_KEYS : Tables(state.range(0)));
    b.set_full(state.range(0) != EMPTY);
    uint64_t bytes = 0;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        b.press();
        CALLGRIND_TOGGLE_COLLECT;
        bytes += 2;
    }
    g_bytes_collected += bytes;
    state.counters["bytes_collected_in_process"] = double(g_bytes_collected);
    state.counters["bytes_per_s"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ControllerByte)->Arg(EMPTY)->Arg(OTHER_KEYS)->Arg(SAME_KEY_OTHER_STATE);

}  // namespace

namespace {

// The resident controller in the virtual PC with its keyboard locked, over a
// program that waits for a key in `mode`.
class LockedPc {
public:
    explicit LockedPc(uint8_t mode) {
        app::register_deliverables();
        pc_.put_file("C:\\USERS.DAT", std::string(128, 'u'));
        pc_.install_program("C:\\QM_TSR.EXE", "QM_TSR");
        pc_.run("QM_TSR @S C:\\USERS.DAT C:\\OUT.DAT");
        for (auto& inst : pc_.dos().instances) {
            if (!inst->resident) continue;
            state_ = reinterpret_cast<tsr::State*>(pc_.machine().mem.at(inst->data_seg, 0));
            resident_bytes_ = uint32_t(pc_.machine().mem.read16((uint32_t(inst->psp - 1) << 4) + 3)) * 16;
        }
        pc_.add_program("APP", [mode] {
            pc::bios_set_mode(mode);
            for (;;) pc::bios_read_key();
            return 0;
        });
        pc_.start("APP");
        state_->sperre = 1;
    }

    uint32_t resident_bytes() const { return resident_bytes_; }

    // Presses a key and lets virtual time run in 0.1 ms steps until the popup
    // asks for the name (the first prompt is drawn and its input waits).
    sim::Clock clocks_to_window() {
        sim::Machine& m = pc_.machine();
        sim::Clock start = m.now();
        sim::press_key(m, 0x39);
        while (!(state_->bPopAktiv && state_->fkt_lock) && m.now() - start < 60 * sim::SECOND)
            pc_.advance(sim::us_to_clocks(100));
        return m.now() - start;
    }

private:
    sim::Pc pc_;
    tsr::State* state_ = nullptr;
    uint32_t resident_bytes_ = 0;
};

// The memory QM_TSR keeps resident (goal: under 24 KB), and the virtual time
// from the key press on the locked keyboard to the drawn window: text mode 3
// (cells saved in memory) and graphics mode 12h (pixels saved to the file).
void BM_KeyPressToWindow(benchmark::State& state) {
    double clocks = 0;
    uint32_t bytes = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LockedPc pc(uint8_t(state.range(0)));
        state.ResumeTiming();
        clocks += double(pc.clocks_to_window());
        bytes = pc.resident_bytes();
        ++runs;
    }
    state.counters["resident_bytes"] = bytes;
    state.counters["virtual_ticks_to_window"] = clocks / runs / double(sim::CLOCKS_PER_TICK);
    state.counters["virtual_ms_to_window"] = clocks / runs * 1000.0 / double(sim::CLOCKS_PER_SECOND);
}
BENCHMARK(BM_KeyPressToWindow)->Arg(0x03)->Arg(0x12)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
