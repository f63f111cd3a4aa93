// The shift word: the live state from the BIOS flags, the match rule and the duplicate test.
#include <gtest/gtest.h>

#include "pc/memory.h"
#include "sim/harness.h"
#include "up/mani_tst.h"

using namespace up;

namespace {

struct MatchCase {
    const char* what;
    uint16_t state;
    uint16_t entry;
    bool matches;
};

const MatchCase MATCH_CASES[] = {
    {"word 0, plain key", 0, 0x0000, true},
    {"word 0, Shift Ctrl Alt NumLock CapsLock held", 0x027F, 0x0000, true},
    {"word 0, key after E0", TST_E0, 0x0000, false},
    {"word 0, key after E1", TST_E1, 0x0000, false},
    {"E0 entry, grey key", TST_E0, TST_E0, true},
    {"E0 entry, plain key", 0, TST_E0, false},
    {"Shift or CapsLock, left Shift", TST_LSHIFT, TST_SHIFT_OR_CAPS, true},
    {"Shift or CapsLock, right Shift", TST_RSHIFT, TST_SHIFT_OR_CAPS, true},
    {"Shift or CapsLock, CapsLock", TST_CAPSLOCK, TST_SHIFT_OR_CAPS, true},
    {"Shift or CapsLock, CapsLock and Shift", TST_CAPSLOCK | TST_LSHIFT, TST_SHIFT_OR_CAPS, true},
    {"Shift or CapsLock, both Shift keys", TST_LSHIFT | TST_RSHIFT, TST_SHIFT_OR_CAPS, true},
    {"Shift or CapsLock, plain", 0, TST_SHIFT_OR_CAPS, false},
    {"Shift or CapsLock, after E0", TST_E0 | TST_LSHIFT, TST_SHIFT_OR_CAPS, false},
    {"right Shift entry, right Shift", TST_RSHIFT, 0x0801, true},
    {"right Shift entry, left Shift", TST_LSHIFT, 0x0801, false},
    {"right Shift entry, both", TST_LSHIFT | TST_RSHIFT, 0x0801, false},
    {"right Ctrl entry, right Ctrl", TST_RCTRL, 0x4010, true},
    {"right Ctrl entry, left and right Ctrl", TST_RCTRL | TST_LCTRL, 0x4010, false},
    {"left Ctrl entry, left Ctrl", TST_LCTRL, 0x4020, true},
    {"left Ctrl entry, right Ctrl", TST_RCTRL, 0x4020, false},
    {"cares for Ctrl, none held", 0, 0x4000, true},
    {"cares for Ctrl, left held", TST_LCTRL, 0x4000, false},
    {"right Alt entry ignores left Alt", TST_RALT | TST_LALT, 0x1004, true},
    {"left Alt entry, right Alt only", TST_RALT, 0x2008, false},
    {"NumLock on entry, NumLock on", TST_NUMLOCK | TST_LSHIFT, 0x0440, true},
    {"NumLock on entry, NumLock off", 0, 0x0440, false},
    {"state bit without care bit is ignored", TST_LSHIFT, 0x0002, true},
    {"state bit without care bit is ignored, nothing held", 0, 0x0002, true},
};

TEST(ShiftWord, MatchRule) {
    for (const auto& c : MATCH_CASES) EXPECT_EQ(tstat_matches(c.state, c.entry), c.matches) << c.what;
}

TEST(ShiftWord, NormalisedPairForShiftOrCaps) {
    uint16_t s = 0, w = 0;
    mani_tstat(TST_CAPSLOCK | TST_NUMLOCK, TST_SHIFT_OR_CAPS, s, w);
    EXPECT_EQ(s, 0x0203);  // NumLock dropped, the Shift group and CapsLock all set
    EXPECT_EQ(w, 0x0203);
}

struct LiveCase {
    uint8_t flags1, flags2, flags3;
    uint16_t word;
};

TEST(ShiftWord, LiveStateFromBiosFlags) {
    sim::Pc pc;
    const LiveCase cases[] = {
        {0x01, 0, 0, TST_RSHIFT},  {0x02, 0, 0, TST_LSHIFT},   {0, 0, 0x08, TST_RALT},
        {0, 0x02, 0, TST_LALT},    {0, 0, 0x04, TST_RCTRL},    {0, 0x01, 0, TST_LCTRL},
        {0x20, 0, 0, TST_NUMLOCK}, {0, 0, 0x02, TST_E0},       {0, 0, 0x01, TST_E1},
        {0x40, 0, 0, TST_CAPSLOCK},
        // Ctrl and Alt summary bits, ScrollLock, Insert, keys held and the enhanced-keyboard bit add nothing.
        {0x9C, 0xFC, 0x10, 0},
    };
    for (const auto& c : cases) {
        pc::set_bda_byte(pc::BDA_KBD_FLAGS1, c.flags1);
        pc::set_bda_byte(pc::BDA_KBD_FLAGS2, c.flags2);
        pc::set_bda_byte(pc::BDA_KBD_FLAGS3, c.flags3);
        EXPECT_EQ(int_tsta(), c.word) << int(c.flags1) << " " << int(c.flags2) << " " << int(c.flags3);
    }
}

TEST(ShiftWord, DuplicateTest) {
    const uint8_t scans[] = {0x1E, 0x1E, 0x1E, 0x1E, 0x30, 0x1E};
    const uint16_t stats[] = {0x0801, 0x0803, 0x0001, 0x0000, 0x0000, 0x0802};
    EXPECT_EQ(doppelt(scans, stats, 0), -1);  // the first entry has nothing before it
    EXPECT_EQ(doppelt(scans, stats, 1), -1);  // both care for Shift, the Shift bits differ
    EXPECT_EQ(doppelt(scans, stats, 2), -1);  // 0x0001 ignores Shift, 0x0801 cares
    EXPECT_EQ(doppelt(scans, stats, 3), 2);   // 0x0000 and 0x0001: Shift ignored in both
    EXPECT_EQ(doppelt(scans, stats, 4), -1);  // another scan code
    EXPECT_EQ(doppelt(scans, stats, 5), -1);
}

TEST(ShiftWord, DuplicateTestKeepsCareBitsAndSkipsShiftRule) {
    const uint8_t scans[] = {0x1E, 0x1E, 0x1E};
    // 0x8A03 and 0x8A01 differ in a cared Shift bit; 0x0A03 lacks the CapsLock care bit.
    const uint16_t stats[] = {0x8A03, 0x8A01, 0x0A03};
    EXPECT_EQ(doppelt(scans, stats, 1), -1);
    EXPECT_EQ(doppelt(scans, stats, 2), -1);
}

}  // namespace
