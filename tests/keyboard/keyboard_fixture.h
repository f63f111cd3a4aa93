// A virtual PC with helpers to type on it and to read the BIOS results back
// through INT 16h or from the BIOS data area.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "pc/cpu.h"
#include "pc/memory.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard.h"
#include "sim/keyboard/keyboard_flags.h"

namespace kbtest {

using namespace sim;

// Time enough for a few dozen bytes to pass the controller and the BIOS.
constexpr uint64_t SETTLE_MS = 100;

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        pc.add_program("DRAIN", [this] {
            drained.clear();
            uint8_t check = enhanced ? 0x11 : 0x01, read = enhanced ? 0x10 : 0x00;
            for (;;) {
                pc::Regs r{};
                r.ax = uint16_t(check << 8);
                pc::int86(0x16, r);
                if (r.zero()) return 0;
                r.ax = uint16_t(read << 8);
                pc::int86(0x16, r);
                drained.push_back(r.ax);
            }
        });
    }

    Machine& m() { return pc.machine(); }
    uint8_t bda(uint16_t off) { return m().mem.read8((uint32_t(pc::BDA_SEG) << 4) + off); }
    uint16_t bda_word(uint16_t off) { return m().mem.read16((uint32_t(pc::BDA_SEG) << 4) + off); }

    void send(std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> v(bytes);
        send(v);
    }
    void send(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(queue_scan_codes(m(), bytes), 0);
        pc.advance_ms(SETTLE_MS);
    }
    void press(const char* chord_text) {
        std::string error;
        ASSERT_EQ(press_keys(m(), chord_text, 0, &error), 0) << error;
        pc.advance_ms(SETTLE_MS);
    }

    // Every key word waiting, read with INT 16h 10h/11h (enhanced) or 00h/01h.
    std::vector<uint16_t> read_keys(bool use_enhanced) {
        enhanced = use_enhanced;
        EXPECT_EQ(pc.run("DRAIN"), 0);
        return drained;
    }

    Pc pc;
    bool enhanced = true;
    std::vector<uint16_t> drained;
};

}  // namespace kbtest
