// Helpers of the video tests: INT 10h and INT 33h calls with registers, and
// a test program that runs a body inside the virtual PC.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "pc/cpu.h"
#include "sim/harness.h"
#include "sim/video/screen.h"
#include "sim/video/video.h"

namespace videotest {

inline pc::Regs call(uint8_t interrupt, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r{};
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
    pc::int86(interrupt, r);
    return r;
}
inline pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return call(0x10, ax, bx, cx, dx);
}
inline pc::Regs int33(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return call(0x33, ax, bx, cx, dx);
}

// Runs `body` as the program VIDTEST and expects it to end normally.
inline void run_program(sim::Pc& pc, std::function<void()> body) {
    pc.add_program("VIDTEST", [body] {
        body();
        return 0;
    });
    ASSERT_EQ(pc.run("VIDTEST"), 0);
}

inline uint8_t bda8(sim::Pc& pc, uint16_t off) { return pc.machine().mem.read8(0x400u + off); }
inline uint16_t bda16(sim::Pc& pc, uint16_t off) { return pc.machine().mem.read16(0x400u + off); }

// Text of one row with trailing blanks removed.
inline std::string row(sim::Pc& pc, int r) {
    std::string s = sim::screen_row_text(pc.machine(), r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace videotest
