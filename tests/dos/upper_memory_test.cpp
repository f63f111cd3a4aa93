// Upper memory and the allocation strategy (58h) as DOS 5 offers them: the
// link of the upper memory chain, fits, "upper only" and "upper first", and
// a machine without upper memory.
#include "tests/dos/dos_test.h"
#include "sim/dos/dos.h"

using namespace sim;
using namespace dostest;

namespace {

constexpr uint16_t UPPER = 0xA000;

pc::Regs call(uint16_t ax, uint16_t bx) {
    pc::Regs r{};
    r.bx = bx;
    return dos_ax(ax, r);
}

// 48h under a strategy, put back afterwards: the segment, or 0 and the error and largest block.
struct Got {
    uint16_t segment = 0, largest = 0;
    int error = 0;
};
Got allocate_by(uint16_t strategy, uint16_t paragraphs) {
    call(0x5801, strategy);
    pc::Regs r = call(0x4800, paragraphs);
    call(0x5801, 0);
    Got g;
    g.error = error_of(r);
    if (g.error) g.largest = r.bx;
    else g.segment = r.ax;
    return g;
}

TEST(UpperMemory, WithoutItTheLinkIsRefusedAndTheStrategyStillKept) {
    Pc pc;
    run_body(pc, [] {
        EXPECT_EQ(call(0x5802, 0).al(), 0);
        EXPECT_EQ(error_of(call(0x5803, 1)), pc::DOSERR_FUNCTION);
        EXPECT_EQ(error_of(call(0x5801, 0x41)), 0);
        EXPECT_EQ(call(0x5800, 0).ax, 0x41);
        for (uint16_t bad : {0x03, 0xC0, 0x100, 0x44})
            EXPECT_EQ(error_of(call(0x5801, bad)), pc::DOSERR_FUNCTION) << bad;
        EXPECT_EQ(call(0x5800, 0).ax, 0x41) << "a refused strategy changes nothing";
        EXPECT_EQ(error_of(call(0x5804, 0)), pc::DOSERR_FUNCTION);
        // Upper memory asked for on a machine without it: conventional memory serves.
        Got g = allocate_by(0x80, 0x10);
        EXPECT_EQ(g.error, 0);
        EXPECT_LT(g.segment, UPPER);
        EXPECT_EQ(allocate_by(0x40, 0x10).segment, g.segment + 0x11) << "no upper memory: low as ever";
        call(0x5801, 0);
        return 0;
    });
}

TEST(UpperMemory, StrategiesAndTheLink) {
    Pc pc;
    add_upper_memory(pc.machine());
    const uint16_t low_free = mcb_largest_free(pc.machine());
    run_body(pc, [&] {
        // Upper only: a block there, best fit; too big: error 8 and the largest there.
        Got a = allocate_by(0x41, 0x100);
        EXPECT_EQ(a.error, 0);
        EXPECT_GE(a.segment, UPPER);
        Got too_big = allocate_by(0x40, 0x2000);
        EXPECT_EQ(too_big.error, pc::DOSERR_NO_MEMORY);
        EXPECT_EQ(too_big.largest, UPPER_TOP - a.segment - 0x100 - 1);
        // Upper first: there when it fits, else low.
        EXPECT_GE(allocate_by(0x80, 0x10).segment, UPPER);
        Got low = allocate_by(0x80, 0x2000);
        EXPECT_EQ(low.error, 0);
        EXPECT_LT(low.segment, UPPER);
        // Last fit: the top of conventional memory (below the system block at 9FFFh).
        Got top = allocate_by(0x02, 0x10);
        EXPECT_EQ(top.segment, UPPER_COVER_MCB - 0x10);
        EXPECT_EQ(pc::dos_free(low.segment), 0);
        EXPECT_EQ(pc::dos_free(top.segment), 0);
        // Freeing an upper block works with the chain not linked.
        EXPECT_EQ(pc::dos_free(a.segment), 0);
        EXPECT_EQ(allocate_by(0x41, 0x100).segment, a.segment);

        // Linked, a first fit low-first search goes on into upper memory.
        EXPECT_EQ(error_of(call(0x5803, 1)), 0);
        EXPECT_EQ(call(0x5802, 0).al(), 1);
        Got big = allocate_by(0x00, mcb_largest_free(Machine::current()) + 1);
        EXPECT_EQ(big.error, pc::DOSERR_NO_MEMORY) << "no block holds more than the largest";
        EXPECT_EQ(error_of(call(0x5803, 0)), 0);
        EXPECT_EQ(call(0x5802, 0).al(), 0);
        EXPECT_EQ(error_of(call(0x5803, 2)), pc::DOSERR_FUNCTION);
        return 0;
    });
    // Its blocks, the upper ones too, went with the program.
    EXPECT_EQ(mcb_largest_free(pc.machine()), low_free);
    run_body(pc, [] {
        EXPECT_EQ(allocate_by(0x40, 0xFFFF).largest, UPPER_TOP - UPPER_FIRST_MCB - 1);
        return 0;
    });
}

TEST(UpperMemory, LinkingMarksTheLastConventionalBlock) {
    Pc pc;
    Machine& m = pc.machine();
    add_upper_memory(m);
    auto mark_before_upper = [&] {
        uint16_t seg = FIRST_MCB;
        while (seg + m.mem.read16((uint32_t(seg) << 4) + 3) + 1 != UPPER_COVER_MCB)
            seg = uint16_t(seg + m.mem.read16((uint32_t(seg) << 4) + 3) + 1);
        return m.mem.read8(uint32_t(seg) << 4);
    };
    EXPECT_EQ(mark_before_upper(), 'Z');
    EXPECT_EQ(m.mem.read8(uint32_t(UPPER_COVER_MCB) << 4), 'M');
    EXPECT_EQ(m.mem.read16((uint32_t(UPPER_COVER_MCB) << 4) + 1), 8) << "the system block is DOS's";
    EXPECT_EQ(m.mem.read8(uint32_t(UPPER_FIRST_MCB) << 4), 'Z');
    EXPECT_TRUE(link_upper_memory(m, true));
    EXPECT_EQ(mark_before_upper(), 'M');
    EXPECT_TRUE(link_upper_memory(m, false));
    EXPECT_EQ(mark_before_upper(), 'Z');
}

}  // namespace
