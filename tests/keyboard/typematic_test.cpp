// Typematic repeat of a held key: 500 ms delay, then about 10.9 per second.
#include "keyboard_fixture.h"
#include "sim/keyboard/bios_buffer.h"

namespace kbtest {
namespace {

// Times in these tests are milliseconds after t0. Key events are queued with their own clock times
// first, and the clock is then moved past them.
class TypematicTest : public KeyboardTest {
protected:
    Clock t0 = 0;
    void SetUp() override { t0 = m().now(); }
    // Goes to an absolute time, not by a step, so successive calls in a test must name rising
    // times.
    void advance_to_ms(uint64_t ms) { pc.advance(t0 + ms_to_clocks(ms) - m().now()); }
    int stored() { return bios_buffer_count(m()); }
};

TEST_F(TypematicTest, HeldKeyRepeatsAfterTheDelayAndStopsAtItsBreak) {
    key_down(m(), 0x1E, false, t0);
    // The break at 1000 ms falls between the sixth repeat (959 ms) and the next one due (about
    // 1050 ms), so the count is 1 press + 6 repeats = 7.
    key_up(m(), 0x1E, false, t0 + ms_to_clocks(1000));
    advance_to_ms(499);
    EXPECT_EQ(stored(), 1);
    advance_to_ms(502);
    EXPECT_EQ(stored(), 2);
    advance_to_ms(1000);
    EXPECT_EQ(stored(), 7) << "repeats at 500, 592, 684, 775, 867 and 959 ms";
    advance_to_ms(3000);
    EXPECT_EQ(stored(), 7);
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>(7, 0x1E61));
}

TEST_F(TypematicTest, ExtendedKeyRepeatsWithItsPrefix) {
    key_down(m(), 0x48, true, t0);
    // Released at 700 ms: the press and the repeats at 500, 592 and 684 ms make four words.
    key_up(m(), 0x48, true, t0 + ms_to_clocks(700));
    advance_to_ms(1500);
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>(4, 0x48E0)) << "grey Up, not keypad 8";
}

TEST_F(TypematicTest, NewKeyTakesOverTheRepeat) {
    key_down(m(), 0x1E, false, t0);                         // a
    // b goes down before a's 500 ms are over, so a gives one word. The delay starts afresh at 300
    // ms, and a does not resume when b is released.
    key_down(m(), 0x30, false, t0 + ms_to_clocks(300));     // b, a still held
    key_up(m(), 0x30, false, t0 + ms_to_clocks(1000));
    key_up(m(), 0x1E, false, t0 + ms_to_clocks(1100));
    advance_to_ms(2000);
    std::vector<uint16_t> expected{0x1E61, 0x3062, 0x3062, 0x3062, 0x3062};  // b repeats at 800, 892, 984
    EXPECT_EQ(read_keys(true), expected);
}

TEST_F(TypematicTest, ReleasingAnotherKeyDoesNotStopTheRepeat) {
    key_down(m(), 0x2A, false, t0);                        // Shift
    key_down(m(), 0x1E, false, t0 + ms_to_clocks(10));     // A
    // Each repeat is translated with the shift state of its moment: 510 ms still gives A, 602 ms
    // and later give a.
    key_up(m(), 0x2A, false, t0 + ms_to_clocks(600));      // Shift up while A repeats
    key_up(m(), 0x1E, false, t0 + ms_to_clocks(800));
    advance_to_ms(1500);
    std::vector<uint16_t> expected{0x1E41, 0x1E41, 0x1E61, 0x1E61, 0x1E61};  // 510, 602, 693, 785 ms
    EXPECT_EQ(read_keys(true), expected);
}

TEST_F(TypematicTest, PauseNeverRepeats) {
    press_keys(m(), "Pause", t0);
    advance_to_ms(2000);
    EXPECT_FALSE(m().keyboard->typematic.active);
    // The Pause sequence contains 1Dh and 45h, which alone would mean Ctrl and NumLock.
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS1), 0) << "no Ctrl, no NumLock from the Pause bytes";
    press_keys(m(), "x");
    advance_to_ms(2200);
    EXPECT_FALSE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);
    EXPECT_TRUE(read_keys(true).empty());
}

TEST_F(TypematicTest, RateSetThroughInt16) {
    pc.add_program("RATE", [] {
        pc::Regs r{};
        r.ax = 0x0305;
        r.bx = 0x0000;  // 250 ms, 30 per second
        pc::int86(0x16, r);
        return 0;
    });
    EXPECT_EQ(pc.run("RATE"), 0);
    // Running the program took emulated time, so the start is taken again.
    t0 = m().now();
    key_down(m(), 0x1E, false, t0);
    key_up(m(), 0x1E, false, t0 + ms_to_clocks(400));
    advance_to_ms(1000);
    EXPECT_EQ(stored(), 6) << "repeats at 250, 283, 317, 350 and 384 ms";
}

TEST_F(TypematicTest, RepeatsWaitWhileIrq1IsMaskedAndDoNotPileUp) {
    // Bit 1 of the mask register holds back IRQ 1. Three seconds would otherwise give nearly
    // thirty words.
    m().pic.imr |= 0x02;
    key_down(m(), 0x1E, false, t0);
    advance_to_ms(3000);
    key_up(m(), 0x1E, false);
    m().pic.imr &= uint8_t(~0x02);
    pc.advance_ms(SETTLE_MS);
    int n = stored();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3) << "a hold-up does not replay every missed repeat";
}

}  // namespace
}  // namespace kbtest
