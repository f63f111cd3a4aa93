/*
 * Runs small programs on the simulated PC and checks their exit codes, the BIOS tick count and the
 * table of far entries. Each test builds its own Pc, so no program or tick carries over. Where a
 * program body has more to report than its exit code, it fills variables captured by reference,
 * which the test reads after run has returned.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/harness.h"

using namespace sim;

TEST(Process, ExitCodeReachesParent) {
    Pc pc;
    pc.add_program("SEVEN", [] { return 7; });
    // The body has no return statement, so its int result must be spelled out.
    pc.add_program("EXITER", []() -> int { pc::dos_exit(42); });
    EXPECT_EQ(pc.run("SEVEN"), 7);
    EXPECT_EQ(pc.run("EXITER"), 42);
    EXPECT_EQ(pc.run("MISSING"), -100 - pc::DOSERR_FILE_NOT_FOUND);
}

TEST(Process, TimerTicksAdvanceTheBiosCount) {
    Pc pc;
    uint32_t before = pc.machine().mem.read16(0x46C);
    pc.advance(10 * SECOND);
    uint32_t after = pc.machine().mem.read16(0x46C);
    // The PC timer ticks about 18.2 times a second, so ten seconds give 182 whole ticks.
    EXPECT_EQ(after - before, 182u);
}

namespace {
template <int N>
void numbered_handler(pc::Regs&) {}

template <int... N>
std::vector<pc::FarPtr> entries_of(std::integer_sequence<int, N...>) {
    // A braced list is evaluated from left to right, so handler 0 takes the first entry and
    // handler 3 the one at offset 12.
    return {pc::make_entry(&numbered_handler<N>)...};
}
}  // namespace

TEST(Process, EachProgramHasAFixedNumberOfEntries) {
    Pc pc;
    std::vector<pc::FarPtr> got;
    pc::FarPtr again{}, first{};
    uint16_t code_seg = 0;
    pc.add_program("ENTRIES", [&] {
        code_seg = pc::code_segment();
        got = entries_of(std::make_integer_sequence<int, pc::MAX_ENTRIES + 1>{});
        first = got[0];
        again = pc::make_entry(&numbered_handler<0>);
        return 0;
    }, 16, 1024);
    ASSERT_EQ(pc.run("ENTRIES"), 0);
    ASSERT_EQ(got.size(), size_t(pc::MAX_ENTRIES + 1));
    for (int i = 0; i < pc::MAX_ENTRIES; ++i) EXPECT_EQ(got[size_t(i)], (pc::FarPtr{uint16_t(4 * i), code_seg}));
    EXPECT_TRUE(pc::is_null(got.back()));  // one too many
    EXPECT_EQ(again, first);                // a known handler keeps its address even when the table is full
}
