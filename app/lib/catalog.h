// The deliverables of the system, registered under their DOS file names.
#pragma once
#include <cstdint>

namespace app {

// Registers every deliverable with the virtual PC's program catalogue.
void register_deliverables();

// What the real DOS build of a program holds between its PSP and its global
// record (`code_size`), and the parts of it: code, constants, initialised
// data, zeroed data, the stack it starts on.
struct RealSize {
    const char* name = nullptr;
    uint16_t code_size = 0;
    uint16_t text = 0, rodata = 0, data = 0, bss = 0, stack = 0;
};
// The sizes of program `name` ("QM_TSR"); all 0 when that build is off.
RealSize real_size(const char* name);

}  // namespace app
