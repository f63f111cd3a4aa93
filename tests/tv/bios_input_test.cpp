// Events from the PC itself: key words as INT 16h gives them, with the shift
// state, and the 0E0h byte of the grey keys made 0.
#include <gtest/gtest.h>

#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "tv/tv.h"

using namespace tv;

namespace {

TEST(BiosInput, KeyDownEventsCarryTheBiosKeyWord) {
    struct Case {
        const char* keys;
        ushort code;
        bool shifted;
    };
    const Case cases[] = {
        {"Enter", kbEnter, false},   {"Tab", kbTab, false},        {"Esc", kbEsc, false},
        {"F1", kbF1, false},         {"alt+x", kbAltX, false},     {"ctrl+y", kbCtrlY, false},
        {"Right", kbRight, false},   {"kp6", kbRight, false},      {"lshift+Left", kbLeft, true},
        {"shift+Tab", kbShiftTab, true},
    };
    sim::Pc pc;
    for (const Case& c : cases) {
        ASSERT_EQ(sim::keys_down(pc.machine(), c.keys), 0) << c.keys;
        pc.run_until_idle();
        TEvent e;
        TEventQueue::getKeyEvent(e);
        sim::keys_up(pc.machine(), c.keys);
        pc.run_until_idle();
        ASSERT_EQ(e.what, evKeyDown) << c.keys;
        EXPECT_EQ(e.keyDown.keyCode, c.code) << c.keys;
        EXPECT_EQ((e.keyDown.controlKeyState & kbShift) != 0, c.shifted) << c.keys;
        TEventQueue::getKeyEvent(e);
        EXPECT_EQ(e.what, evNothing) << "one event per key: " << c.keys;
    }
}

}  // namespace
