// The INT 10h calls of the popup's screen handling that pc/bios.h does not
// wrap: pixels, clearing a window, the display page and the adapter checks.
#pragma once
#include "pc/bios.h"

namespace tsr {

inline uint8_t read_pixel(uint8_t page, uint16_t x, uint16_t y) {  // 0Dh
    pc::Regs r{};
    r.ax = 0x0D00;
    r.bx = pc::word(page, 0);
    r.cx = x;
    r.dx = y;
    pc::int86(0x10, r);
    return r.al();
}

inline void write_pixel(uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {  // 0Ch
    pc::Regs r{};
    r.ax = pc::word(0x0C, colour);
    r.bx = pc::word(page, 0);
    r.cx = x;
    r.dx = y;
    pc::int86(0x10, r);
}

// 06h with no lines: the cells from (top, left) to (bottom, right) get blanks in `attr`.
inline void clear_cells(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attr) {
    pc::Regs r{};
    r.ax = 0x0600;
    r.bx = pc::word(attr, 0);
    r.cx = pc::word(top, left);
    r.dx = pc::word(bottom, right);
    pc::int86(0x10, r);
}

inline void select_page(uint8_t page) {  // 05h
    pc::Regs r{};
    r.ax = pc::word(0x05, page);
    pc::int86(0x10, r);
}

// 1A00h answers AL = 1Ah on a VGA; 12h BL=10h changes BL on an EGA.
inline bool is_vga_or_ega() {
    pc::Regs r{};
    r.ax = 0x1A00;
    pc::int86(0x10, r);
    if (r.al() == 0x1A) return true;
    r = pc::Regs{};
    r.ax = 0x1200;
    r.bx = 0x0010;
    pc::int86(0x10, r);
    return r.bl() != 0x10;
}

// 1130h BH=0: character height (CX) and text rows - 1 (DL).
inline void font_information(uint16_t& height, uint8_t& rows_minus_1) {
    pc::Regs r{};
    r.ax = 0x1130;
    pc::int86(0x10, r);
    height = r.cx;
    rows_minus_1 = r.dl();
}

}  // namespace tsr
