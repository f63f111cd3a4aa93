// What the 80 x 25 text screen shows, read from video memory.
#pragma once
#include <string>

#include "sim/machine.h"

namespace dialogtest {

// Code page 437 bytes of a screen row.
inline std::string screenRow(sim::Machine& m, int y) {
    std::string s;
    for (int x = 0; x < 80; ++x) s += char(m.mem.read8(0xB8000 + uint32_t(y * 80 + x) * 2));
    return s;
}

inline bool screenShows(sim::Machine& m, const std::string& text) {
    for (int y = 0; y < 25; ++y)
        if (screenRow(m, y).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace dialogtest
