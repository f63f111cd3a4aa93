#include <gtest/gtest.h>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/harness.h"

using namespace sim;

TEST(Process, ExitCodeReachesParent) {
    Pc pc;
    pc.add_program("SEVEN", [] { return 7; });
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
    EXPECT_EQ(after - before, 182u);
}
