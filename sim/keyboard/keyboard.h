// The keyboard, the 8042 keyboard controller and the BIOS keyboard services.
#pragma once
#include <cstdint>

namespace sim {

class Machine;

struct Keyboard {};

// Scan-code bytes not yet read by the CPU.
bool keyboard_has_pending_input(const Machine& m);

}  // namespace sim
