// What the resident controller holds, read from the virtual PC's memory: the
// record its driver API answers from (lock, session, user, tables, hot key,
// last error), and the shell's ERRORLEVEL.
#pragma once
#include <string>
#include <vector>

namespace sim {
class Pc;
}

namespace app {

// "controller: ...", "user: ...", "tables: ...", "lock hot key: ...", "last error: ...".
std::vector<std::string> status_lines(sim::Pc& pc);
// "errorlevel N", or that no shell runs.
std::string errorlevel_line(sim::Pc& pc);

}  // namespace app
