#include "sim/keyboard/keyboard.h"

#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {

bool keyboard_has_pending_input(const Machine&) { return false; }
void install_keyboard(Machine& m) { m.keyboard = std::make_unique<Keyboard>(); }

}  // namespace sim
