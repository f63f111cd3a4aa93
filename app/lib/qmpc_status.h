// What the resident controller holds, read from the virtual PC's memory: the
// record its driver API answers from (lock, session, user, tables, hot key,
// last error), and the shell's ERRORLEVEL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {
class Pc;
}

namespace app {

// "controller: ...", "user: ...", "tables: ...", "lock hot key: ...", "last error: ...".
std::vector<std::string> status_lines(sim::Pc& pc);
// "left Ctrl+left Alt+L": the modifiers a hot key's shift word holds, then the
// key; "none" without a key.
std::string hot_key_name(uint8_t scan, uint16_t shift_word);
// Whether the configuration program's key field records keys now (its
// capture hook installed and recording), where only both Shift keys leave it.
bool key_capture_active(sim::Pc& pc);
// "errorlevel N", or that no shell runs.
std::string errorlevel_line(sim::Pc& pc);

}  // namespace app
