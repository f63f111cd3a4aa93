// Port numbers and values of the PC hardware the programs touch.
#pragma once
#include "pc/cpu.h"

namespace pc {

constexpr uint16_t PORT_PIC_COMMAND = 0x20;  // write 20h: non-specific end-of-interrupt
constexpr uint16_t PORT_PIC_MASK = 0x21;     // bit n set: IRQ n masked
constexpr uint16_t PORT_PIT_CH2 = 0x42;
constexpr uint16_t PORT_PIT_MODE = 0x43;
constexpr uint16_t PORT_KBD_DATA = 0x60;
constexpr uint16_t PORT_SPEAKER = 0x61;      // bits 0 (timer 2 gate) and 1 (speaker data)
constexpr uint16_t PORT_KBD_STATUS = 0x64;   // bit 0: a byte waits at port 60h

constexpr uint8_t PIC_EOI = 0x20;
constexpr uint8_t IRQ0_TIMER_BIT = 0x01;
constexpr uint8_t IRQ1_KEYBOARD_BIT = 0x02;

inline void send_eoi() { outb(PORT_PIC_COMMAND, PIC_EOI); }
inline void mask_irq(uint8_t bit) { outb(PORT_PIC_MASK, uint8_t(inb(PORT_PIC_MASK) | bit)); }
inline void unmask_irq(uint8_t bit) { outb(PORT_PIC_MASK, uint8_t(inb(PORT_PIC_MASK) & ~bit)); }

}  // namespace pc
