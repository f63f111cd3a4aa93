// Helpers of the robustness tests: a seeded random source that gives the same
// numbers everywhere, a drive folder inside a sandbox whose outside is
// watched, an independent walk of the MCB chain, and the checks that the
// machine still works after a batch of calls.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/dos/dos.h"
#include "sim/harness.h"
#include "sim/machine.h"

namespace robust {

// splitmix64: fixed output for a fixed seed, whatever the standard library.
struct Rng {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return n ? uint32_t(next() % n) : 0; }
    bool percent(uint32_t p) { return below(100) < p; }
    uint16_t word() { return uint16_t(next()); }
    uint8_t byte() { return uint8_t(next()); }
    template <class T, size_t N>
    const T& pick(const T (&items)[N]) { return items[below(N)]; }
};

// A parent folder that holds the drive folder C: and, beside it, folders and
// files the virtual PC must never touch.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& drive() const { return drive_; }
    // Every entry under the root but outside the drive folder: its kind, size,
    // modification time and contents.
    std::map<std::string, std::string> outside() const;

private:
    std::filesystem::path root_;
    std::filesystem::path drive_;
};

// One MCB as the independent walk saw it.
struct McbView {
    uint16_t seg;
    uint8_t type;
    uint16_t owner;
    uint16_t size;
};

// Walks the chain from the first MCB to the top of conventional memory.
// False (and `why`) when a block is not 'M'/'Z', runs past the top, or the
// last block does not end exactly there.
bool walk_mcbs(const sim::Machine& m, std::vector<McbView>* blocks = nullptr, std::string* why = nullptr);

// A byte range of the 1 MB, `length` bytes from `start`, wrapping at the top.
struct Range {
    uint32_t start;
    uint32_t length;
    bool contains(uint32_t linear) const {
        return ((linear - start) & (sim::MEMORY_SIZE - 1)) < length;
    }
};

// Restores the boot state of what the calls of a batch may legitimately have
// left in disorder: the vector table, the BIOS data area, the video mode,
// the interrupt controller and the keyboard controller. Host code, between
// programs.
struct BootState {
    std::vector<uint8_t> low;  // 0000:0000 to 0050:0000
    uint8_t pic_mask = 0;
    void take(sim::Machine& m);
    void restore(sim::Machine& m) const;
};

// Lets the keyboard deliver a key: the interrupt controller, the keyboard
// controller and the BIOS keyboard fields back at their boot values, then
// Enter typed `delay` from now. For calls that wait for a key.
void make_enter_arrive(sim::Machine& m, const BootState& boot, sim::Clock delay);

// The machine still works: a DOS create, write, seek, read, close and delete
// round trip in a fresh program, the timer ticks, and the MCB chain holds.
// Adds a gtest failure naming `context` otherwise.
void expect_healthy(sim::Pc& pc, const std::string& context);

// The test program that does the round trip; registered once.
constexpr const char* CHECK_PROGRAM = "RCHECK";
void register_check_program();

}  // namespace robust
