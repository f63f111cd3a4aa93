// The PC speaker, driven by timer channel 2 and port 61h.
#pragma once
#include "pc/bios.h"
#include "pc/ports.h"

namespace pc {

constexpr uint32_t PIT_HZ = 1193182;

inline void sound(uint16_t hz) {
    uint16_t divisor = uint16_t(PIT_HZ / (hz ? hz : 1));
    outb(PORT_PIT_MODE, 0xB6);
    outb(PORT_PIT_CH2, lo(divisor));
    outb(PORT_PIT_CH2, hi(divisor));
    outb(PORT_SPEAKER, uint8_t(inb(PORT_SPEAKER) | 0x03));
}
inline void nosound() { outb(PORT_SPEAKER, uint8_t(inb(PORT_SPEAKER) & ~0x03)); }
inline void beep(uint16_t hz, uint16_t ms) {
    sound(hz);
    bios_wait(uint32_t(ms) * 1000);
    nosound();
}

}  // namespace pc
