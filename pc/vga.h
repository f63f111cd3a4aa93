// The EGA/VGA planes of modes 0Dh, 0Eh, 10h and 12h, reached as on the real
// adapter: select planes through the sequencer and graphics controller
// ports, then read and write memory at A000h with peekb/pokeb or far copies.
#pragma once
#include "pc/cpu.h"
#include "pc/memory.h"

namespace pc {

constexpr uint16_t VGA_SEG = 0xA000;
constexpr uint16_t PORT_VGA_SEQ_INDEX = 0x3C4;
constexpr uint16_t PORT_VGA_SEQ_DATA = 0x3C5;
constexpr uint16_t PORT_VGA_GC_INDEX = 0x3CE;
constexpr uint16_t PORT_VGA_GC_DATA = 0x3CF;
constexpr uint16_t PORT_VGA_STATUS = 0x3DA;  // bit 3: vertical retrace

constexpr uint8_t VGA_SEQ_MAP_MASK = 0x02;
constexpr uint8_t VGA_GC_SET_RESET = 0x00;
constexpr uint8_t VGA_GC_ENABLE_SET_RESET = 0x01;
constexpr uint8_t VGA_GC_ROTATE = 0x03;
constexpr uint8_t VGA_GC_READ_MAP = 0x04;
constexpr uint8_t VGA_GC_MODE = 0x05;
constexpr uint8_t VGA_GC_BIT_MASK = 0x08;

inline void vga_seq(uint8_t index, uint8_t value) {
    outb(PORT_VGA_SEQ_INDEX, index);
    outb(PORT_VGA_SEQ_DATA, value);
}
inline void vga_gc(uint8_t index, uint8_t value) {
    outb(PORT_VGA_GC_INDEX, index);
    outb(PORT_VGA_GC_DATA, value);
}

// Reads from A000h return plane `plane` (0 to 3).
inline void vga_read_plane(uint8_t plane) { vga_gc(VGA_GC_READ_MAP, uint8_t(plane & 3)); }
// Writes to A000h change the planes whose bits are set in `mask`.
inline void vga_write_planes(uint8_t mask) { vga_seq(VGA_SEQ_MAP_MASK, uint8_t(mask & 0x0F)); }

// The state the BIOS leaves: all planes written, plane 0 read, write mode 0,
// no set/reset, no rotation, every bit written.
inline void vga_default_state() {
    vga_write_planes(0x0F);
    vga_read_plane(0);
    vga_gc(VGA_GC_MODE, 0x00);
    vga_gc(VGA_GC_ENABLE_SET_RESET, 0x00);
    vga_gc(VGA_GC_ROTATE, 0x00);
    vga_gc(VGA_GC_BIT_MASK, 0xFF);
}

}  // namespace pc
