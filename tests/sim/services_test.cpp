// The answers of the BIOS services without hardware of their own and of the
// multiplex interrupt: what a program sees for known and unknown functions,
// and the Windows installation checks with Windows off and on.
#include <gtest/gtest.h>

#include "pc/cpu.h"
#include "sim/harness.h"

using namespace sim;

namespace {

struct ServiceCase {
    const char* what;
    uint8_t vector;
    uint16_t ax;
    bool windows;
    uint16_t ax_after;
    int carry;  // 1 set, 0 clear, -1 left as it was
};

const ServiceCase CASES[] = {
    {"1600h without Windows: AL 00h", 0x2F, 0x1600, false, 0x1600, -1},
    {"4680h without Windows: AX unchanged", 0x2F, 0x4680, false, 0x4680, -1},
    {"1600h with Windows: version 3.10", 0x2F, 0x1600, true, 0x0A03, -1},
    {"4680h with Windows: answered", 0x2F, 0x4680, true, 0x0000, -1},
    {"unknown multiplex function", 0x2F, 0x1234, false, 0x1234, -1},
    {"INT 15h 4Fh keeps the scan code", 0x15, 0x4F1E, false, 0x4F1E, 1},
    {"INT 15h unknown function", 0x15, 0xE900, false, 0x8600, 1},
    {"INT 13h reset", 0x13, 0x0000, false, 0x0000, 0},
    {"INT 13h unknown function", 0x13, 0x5000, false, 0x0100, 1},
    {"INT 16h unknown function", 0x16, 0x7700, false, 0x7700, -1},
    {"INT 1Ah unknown function", 0x1A, 0x7700, false, 0x7700, 1},
    {"INT 28h", 0x28, 0x1234, false, 0x1234, -1},
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.what; }

class ServiceAnswers : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceAnswers, AsTheBiosAnswers) {
    const ServiceCase& c = GetParam();
    Pc pc;
    pc.machine().windows_running = c.windows;
    pc::Regs before{}, after{};
    pc.add_program("CALL", [&] {
        before.ax = c.ax;
        before.bx = 0x5A5A;
        before.set_carry(c.carry == 1 ? false : true);  // a change shows
        after = before;
        pc::int86(c.vector, after);
        return 0;
    });
    ASSERT_EQ(pc.run("CALL"), 0);
    EXPECT_EQ(after.ax, c.ax_after) << c.what;
    EXPECT_EQ(after.bx, 0x5A5A) << c.what;
    if (c.carry >= 0) EXPECT_EQ(after.carry(), c.carry == 1) << c.what;
    else EXPECT_EQ(after.carry(), before.carry()) << c.what;
    EXPECT_EQ(pc.machine().stray_calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Bios, ServiceAnswers, ::testing::ValuesIn(CASES));

}  // namespace
