// Scan-code bytes per host second from the keyboard's queue through the 8042,
// IRQ 1 and the BIOS INT 09h into the keyboard buffer, drained by a program
// that reads every key with INT 16h.
#include <benchmark/benchmark.h>

#include <vector>

#include "pc/bios.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"

namespace {

// Makes and breaks of letters, with Shift around every fourth.
std::vector<uint8_t> sample_bytes(int keys) {
    const uint8_t letters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23};
    std::vector<uint8_t> out;
    for (int i = 0; i < keys; ++i) {
        uint8_t make = letters[i % 8];
        bool shift = i % 4 == 3;
        if (shift) out.push_back(0x2A);
        out.push_back(make);
        out.push_back(uint8_t(make | 0x80));
        if (shift) out.push_back(0xAA);
    }
    return out;
}

void BM_ScanCodesThroughInt09(benchmark::State& state) {
    sim::Pc pc;
    uint64_t keys_read = 0;
    pc.add_program("READER", [&keys_read] {
        for (;;) {
            pc::bios_read_key();
            ++keys_read;
        }
        return 0;
    });
    pc.start("READER");
    const int keys_per_round = 200;
    std::vector<uint8_t> bytes = sample_bytes(keys_per_round);
    uint64_t bytes_sent = 0;
    for (auto _ : state) {
        uint64_t target = keys_read + keys_per_round;
        sim::queue_scan_codes(pc.machine(), bytes);
        while (keys_read < target) pc.advance(sim::CLOCKS_PER_TICK);
        bytes_sent += bytes.size();
    }
    state.counters["bytes_per_host_s"] = benchmark::Counter(double(bytes_sent), benchmark::Counter::kIsRate);
    state.counters["keys_read"] = double(keys_read);
}
BENCHMARK(BM_ScanCodesThroughInt09)->UseRealTime();

}  // namespace
