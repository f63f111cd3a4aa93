#include "sim/video/mouse.h"

#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {
void install_mouse(Machine& m) { m.mouse = std::make_unique<Mouse>(); }
}  // namespace sim
