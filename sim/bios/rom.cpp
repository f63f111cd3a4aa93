// Power-on state of the vector table and the BIOS data area.
#include "pc/memory.h"
#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {

namespace {
void dummy_iret(pc::Regs&) {}
}  // namespace

void install_vector_table(Machine& m) {
    pc::FarPtr iret = m.add_system_entry(BIOS_SEG, &dummy_iret);
    for (int n = 0; n < 256; ++n) m.set_vector(uint8_t(n), iret);
}

void install_bios_data(Machine& m) {
    auto bda = [&m](uint16_t off) { return (uint32_t(pc::BDA_SEG) << 4) + off; };
    m.mem.write16(bda(0x10), 0x0021 | 0x0020 * 0 | 0x0200);  // equipment: diskette, 80x25 colour, one serial port
    m.mem.write16(bda(0x13), 640);                          // conventional memory in KB
    m.mem.write8(0xFFFFE, 0xFC);                            // machine model: AT
}

}  // namespace sim
