// The interrupt controller's ports: 20h commands (end-of-interrupt), 21h mask.
#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {

void install_interrupt_controller(Machine& m) {
    m.map_port(0x20, PortHandler{
                         [&m] { return m.pic.irr; },
                         [&m](uint8_t v) {
                             if (v == 0x20 && m.pic.isr) {  // non-specific EOI: the highest priority in service
                                 int irq = 0;
                                 while (!(m.pic.isr & (1u << irq))) ++irq;
                                 m.pic.isr = uint8_t(m.pic.isr & ~(1u << irq));
                             } else if ((v & 0xF8) == 0x60) {  // specific EOI
                                 m.pic.isr = uint8_t(m.pic.isr & ~(1u << (v & 7)));
                             }
                         }});
    m.map_port(0x21, PortHandler{[&m] { return m.pic.imr; }, [&m](uint8_t v) { m.pic.imr = v; }});
}

}  // namespace sim
