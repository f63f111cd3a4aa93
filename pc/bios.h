// BIOS services used by the programs, as thin calls of the documented interrupts.
#pragma once
#include "pc/cpu.h"

namespace pc {

// Keyboard, INT 16h.
inline uint16_t bios_read_key() {  // 00h: waits
    Regs r{};
    r.ax = 0x0000;
    int86(0x16, r);
    return r.ax;
}
inline bool bios_key_ready(uint16_t& key) {  // 01h: ZF clear when a key waits
    Regs r{};
    r.ax = 0x0100;
    int86(0x16, r);
    key = r.ax;
    return !r.zero();
}
inline uint8_t bios_shift_flags() {  // 02h
    Regs r{};
    r.ax = 0x0200;
    int86(0x16, r);
    return r.al();
}

// Video, INT 10h.
inline void bios_set_mode(uint8_t mode) {
    Regs r{};
    r.ax = mode;
    int86(0x10, r);
}
inline uint8_t bios_get_mode(uint8_t& columns, uint8_t& page) {  // 0Fh
    Regs r{};
    r.ax = 0x0F00;
    int86(0x10, r);
    columns = r.ah();
    page = r.bh();
    return r.al();
}
inline void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col) {  // 02h
    Regs r{};
    r.ax = 0x0200;
    r.bx = word(page, 0);
    r.dx = word(row, col);
    int86(0x10, r);
}
inline void bios_get_cursor(uint8_t page, uint8_t& row, uint8_t& col, uint16_t& shape) {  // 03h
    Regs r{};
    r.ax = 0x0300;
    r.bx = word(page, 0);
    int86(0x10, r);
    row = r.dh();
    col = r.dl();
    shape = r.cx;
}
inline uint16_t bios_read_cell(uint8_t page) {  // 08h: attribute high, character low
    Regs r{};
    r.ax = 0x0800;
    r.bx = word(page, 0);
    int86(0x10, r);
    return r.ax;
}
inline void bios_write_cells(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count) {  // 09h
    Regs r{};
    r.ax = word(0x09, ch);
    r.bx = word(page, attr);
    r.cx = count;
    int86(0x10, r);
}
inline void bios_teletype(uint8_t ch, uint8_t page = 0, uint8_t colour = 7) {  // 0Eh
    Regs r{};
    r.ax = word(0x0E, ch);
    r.bx = word(page, colour);
    int86(0x10, r);
}

// Time: INT 1Ah 00h, ticks since midnight.
inline uint32_t bios_ticks() {
    Regs r{};
    r.ax = 0x0000;
    int86(0x1A, r);
    return (uint32_t(r.cx) << 16) | r.dx;
}

// INT 15h 86h: wait `microseconds`.
inline void bios_wait(uint32_t microseconds) {
    Regs r{};
    r.ax = 0x8600;
    r.cx = uint16_t(microseconds >> 16);
    r.dx = uint16_t(microseconds & 0xFFFF);
    int86(0x15, r);
}

// Multiplex INT 2Fh, AX = function; returns AX.
inline uint16_t multiplex(uint16_t function) {
    Regs r{};
    r.ax = function;
    int86(0x2F, r);
    return r.ax;
}

// Mouse driver, INT 33h.
inline uint16_t mouse_call(uint16_t function) {
    Regs r{};
    r.ax = function;
    int86(0x33, r);
    return r.ax;
}

}  // namespace pc
