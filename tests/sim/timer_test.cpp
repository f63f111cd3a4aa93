// The timer: INT 08h counts ticks at 0040:006Ch and calls INT 1Ch on each,
// the count wraps at midnight, and IRQ 0 waits while it is masked.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/program.h"
#include "sim/harness.h"

using namespace sim;

namespace {

// Joins the low word at 46Ch and the high word at 46Eh: 00AFh and 0018h make 1800AFh.
uint32_t bios_count(Pc& pc) { return pc.machine().mem.read16(0x46C) | (uint32_t(pc.machine().mem.read16(0x46E)) << 16); }

// Lives in the resident program's data segment, where the hook finds it again through globals_as.
struct UserTick {
    pc::FarPtr previous;
    uint32_t calls;
    uint32_t count_seen;  // 006Ch as INT 1Ch saw it on its last call
};

// Ends by jumping to the handler that was there before, so the chain on INT 1Ch stays whole. The
// count is read before that jump.
void user_tick_hook(pc::Regs& r) {
    UserTick& s = pc::globals_as<UserTick>();
    ++s.calls;
    s.count_seen = pc::peekw(pc::BDA_SEG, 0x6C);
    pc::jump_to(s.previous, r);
}

}  // namespace

TEST(Timer, EveryTickCallsInt1CAfterCounting) {
    Pc pc;
    // Static, so the lambda can set it without a capture. It is cleared first because a static
    // keeps its value if the test runs again in the same process.
    static UserTick* state;
    state = nullptr;
    pc.add_program("TICKER", []() -> int {
        UserTick& s = pc::globals_as<UserTick>();
        state = &s;
        s.previous = pc::dos_get_vector(0x1C);
        pc::dos_set_vector(0x1C, pc::make_entry(&user_tick_hook));
        // The resident size counts 16-byte paragraphs from the PSP: the distance to the data
        // segment plus the globals rounded up. Globals of 12 bytes take (12 + 15) / 16 = 1
        // paragraph; without the rounding they would take none.
        pc::dos_keep_resident(0, uint16_t(pc::data_segment() - pc::dos_get_psp() + (sizeof(UserTick) + 15) / 16));
    }, sizeof(UserTick));
    ASSERT_EQ(pc.run("TICKER") & 0xFF, 0);
    ASSERT_NE(state, nullptr);
    // Ticks may have passed since the hook was set, so both counters are compared by how far they
    // move from here.
    uint32_t calls = state->calls, before = bios_count(pc);
    pc.advance(10 * SECOND);
    EXPECT_EQ(bios_count(pc) - before, 182u);
    EXPECT_EQ(state->calls - calls, 182u);
    EXPECT_EQ(state->count_seen, bios_count(pc) & 0xFFFF) << "INT 1Ch runs after the count moved";
}

TEST(Timer, CountWrapsAtMidnightAndInt1AReportsItOnce) {
    Pc pc;
    std::vector<uint32_t> got;
    pc.add_program("MIDNIGHT", [&] {
        pc::Regs r{};
        r.ax = 0x0100;  // set the count one tick before midnight
        r.cx = 0x0018;
        // CX:DX is 0018:00AF, or 1800AFh; a day has 1800B0h ticks, so the next tick wraps the
        // count to 0.
        r.dx = 0x00AF;
        pc::int86(0x1A, r);
        pc::bios_wait(120000);  // two ticks
        for (int i = 0; i < 2; ++i) {
            // Cleared on each pass, since the call before left its answer in the registers; AH = 0
            // asks for the count.
            r = pc::Regs{};
            pc::int86(0x1A, r);
            got.push_back(r.al());
            got.push_back((uint32_t(r.cx) << 16) | r.dx);
        }
        return 0;
    });
    ASSERT_EQ(pc.run("MIDNIGHT"), 0);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NE(got[0], 0u) << "the first read sees midnight";
    EXPECT_LT(got[1], 4u) << "and a count that started again";
    EXPECT_EQ(got[2], 0u) << "the second read does not";
    EXPECT_EQ(pc.machine().mem.read8(0x470), 0);
}

TEST(Timer, MaskedIrq0WaitsAndComesOnceWhenUnmasked) {
    Pc pc;
    uint32_t at_mask = 0, while_masked = 0, at_unmask = 0, later = 0;
    pc.add_program("MASKER", [&] {
        pc::mask_irq(pc::IRQ0_TIMER_BIT);
        at_mask = pc::bios_ticks();
        pc::bios_wait(1000000);  // about 18 ticks' time
        while_masked = pc::bios_ticks();
        pc::unmask_irq(pc::IRQ0_TIMER_BIT);
        // Read straight after unmasking, with no wait between, so the one extra tick can't come
        // from time passing.
        at_unmask = pc::bios_ticks();
        pc::bios_wait(1000000);
        later = pc::bios_ticks();
        return 0;
    });
    ASSERT_EQ(pc.run("MASKER"), 0);
    EXPECT_EQ(while_masked, at_mask) << "no tick while masked";
    EXPECT_EQ(at_unmask, at_mask + 1) << "the one request the controller held";
    // One second is about 18.2 ticks; the margin allows for where in a tick the wait begins and
    // ends.
    EXPECT_GE(later - at_unmask, 17u);
    EXPECT_LE(later - at_unmask, 19u);
}

TEST(Timer, DisabledInterruptsHoldTheTickBack) {
    Pc pc;
    uint32_t at_cli = 0, before_sti = 0, after_sti = 0;
    pc.add_program("CLIER", [&] {
        pc::cli();
        at_cli = pc::peekw(pc::BDA_SEG, 0x6C);
        // The port reads themselves move the simulated time on, so a tick falls due while
        // interrupts are off.
        for (int i = 0; i < 150000; ++i) pc::inb(pc::PORT_KBD_STATUS);  // polling for over a tick
        before_sti = pc::peekw(pc::BDA_SEG, 0x6C);
        pc::sti();
        pc::inb(pc::PORT_KBD_STATUS);
        after_sti = pc::peekw(pc::BDA_SEG, 0x6C);
        return 0;
    });
    ASSERT_EQ(pc.run("CLIER"), 0);
    EXPECT_EQ(before_sti, at_cli);
    EXPECT_EQ(after_sti, at_cli + 1);
}
