// Calls the virtual DOS does not carry out in full still answer as DOS does,
// and calls that wait return once what they wait for has come.
#include "sim/keyboard/bios_buffer.h"
#include "sim/keyboard/input.h"
#include "tests/robustness/robustness.h"

using sim::Machine;
using sim::Pc;

namespace {

pc::Regs dos(uint16_t ax, pc::Regs r = pc::Regs{}) {
    r.ax = ax;
    pc::int86(0x21, r);
    return r;
}

// The FCB functions fail with their own codes: AL = FFh (no such file) for
// the directory calls, AL = 01h (no data, or a full disk) for the transfers.
TEST(DosAnswers, FcbCallsFailRatherThanSucceed) {
    Pc pc;
    std::vector<int> got;
    pc.add_program("FCB", [&] {
        for (uint16_t ax : {0x0F00, 0x1000, 0x1100, 0x1200, 0x1300, 0x1600, 0x1700, 0x2300, 0x1400, 0x1500, 0x2100,
                            0x2200})
            got.push_back(dos(ax).al());
        pc::Regs r{};
        r.cx = 5;
        r = dos(0x2700, r);  // random block read: no records
        got.push_back(r.al());
        got.push_back(r.cx);
        got.push_back(dos(0xEE00).al());  // a function DOS does not know
        return 0;
    });
    EXPECT_EQ(pc.run("FCB"), 0);
    EXPECT_EQ(got, (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1, 1, 1, 0, 0}));
}

TEST(DosAnswers, FunctionZeroEndsTheProgram) {
    Pc pc;
    pc.add_program("OLDEXIT", [] {
        dos(0x0000);
        return 9;  // not reached
    });
    EXPECT_EQ(pc.run("OLDEXIT"), 0);
}

// 0Ch flushes the keys typed so far, not one typed a moment later.
TEST(DosAnswers, FlushTakesOnlyTheKeysAlreadyTyped) {
    Pc pc;
    int got = -1;
    pc.add_program("FLUSH", [&] {
        Machine& m = Machine::current();
        sim::bios_buffer_store(m, 0x1E61);  // 'a', already typed
        sim::type_text(m, "\r", m.now() + sim::ms_to_clocks(5));
        got = dos(0x0C08).al();
        return 0;
    });
    EXPECT_EQ(pc.run("FLUSH", 10 * sim::SECOND), 0);
    EXPECT_EQ(got, '\r');
}

}  // namespace
