// Console functions of INT 21h: to be written.
#include "sim/dos/dos.h"

namespace sim {

void register_console_functions(Dos&) {}

}  // namespace sim
