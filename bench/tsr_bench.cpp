// The resident controller's popup on a locked keyboard: the memory it keeps
// resident and the virtual time from a key press to the drawn window.
#include <benchmark/benchmark.h>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "tsr/state.h"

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
