// What the files of the BIOS video services share: the video fields of the
// BIOS data area, cursor positions and pages, and the character routines
// that work in text and graphics modes alike.
#pragma once
#include <cstdint>

#include "pc/memory.h"
#include "sim/machine.h"
#include "sim/video/video.h"

namespace sim {

// ---- BIOS data area
inline uint32_t bda_linear(uint16_t off) { return (uint32_t(pc::BDA_SEG) << 4) + off; }
inline uint8_t bda8(const Machine& m, uint16_t off) { return m.mem.read8(bda_linear(off)); }
inline uint16_t bda16(const Machine& m, uint16_t off) { return m.mem.read16(bda_linear(off)); }
inline void set_bda8(Machine& m, uint16_t off, uint8_t v) { m.mem.write8(bda_linear(off), v); }
inline void set_bda16(Machine& m, uint16_t off, uint16_t v) { m.mem.write16(bda_linear(off), v); }

constexpr uint16_t BDA_EQUIPMENT = 0x10;
constexpr uint16_t BDA_CRT_MODE_CONTROL = 0x65;
constexpr uint16_t BDA_CGA_PALETTE = 0x66;
constexpr uint16_t BDA_VIDEO_CONTROL = 0x87;  // bit 7: memory kept at the last mode set
constexpr uint16_t BDA_VIDEO_SWITCHES = 0x88;
constexpr uint16_t BDA_VGA_FLAGS = 0x89;
constexpr uint16_t BDA_DCC_INDEX = 0x8A;

// ---- cursor and pages
struct CellPos {
    uint8_t row;
    uint8_t col;
};
// Cursor of `page`; the BIOS keeps eight, so the page number wraps at 8.
inline CellPos cursor_of(const Machine& m, uint8_t page) {
    uint16_t w = bda16(m, uint16_t(pc::BDA_CURSOR_POS + 2 * (page & 7)));
    return CellPos{pc::hi(w), pc::lo(w)};
}
void set_cursor_of(Machine& m, uint8_t page, CellPos p);
inline uint8_t active_page(const Machine& m) { return bda8(m, pc::BDA_VIDEO_PAGE); }
inline bool on_screen(const VideoMode& mode, CellPos p) { return p.row < mode.rows && p.col < mode.columns; }

// The page a character or pixel call works on: CGA modes and mode 13h have one
// page and ignore the caller's; elsewhere a page the mode lacks makes the call
// do nothing (returns -1).
int page_for_call(const VideoMode& mode, uint8_t requested);

// ---- characters, in every mode (sim/video/text.cpp)
// Character (low byte) and attribute (high byte) at a cell; in graphics modes
// the character whose glyph matches the cell's pixels and attribute 0.
uint16_t read_char(Machine& m, uint8_t page, CellPos at);
// `count` copies of `ch` from `at` on: with `attr` (text modes; kept when
// `keep_attr`), or drawn in colour `attr` (graphics modes).
void write_chars(Machine& m, uint8_t page, CellPos at, uint8_t ch, uint8_t attr, uint16_t count, bool keep_attr);
// INT 10h 06h/07h on a window of `page`: `lines` 0 clears it.
void scroll_window(Machine& m, uint8_t page, bool up, uint8_t lines, uint8_t attr, CellPos top_left,
                   CellPos bottom_right);
// One character as the teletype writes it (CR, LF, BS and BEL act), on `page`;
// `attr` is used only when `with_attr` (text modes) or in graphics modes.
void teletype_char(Machine& m, uint8_t page, uint8_t ch, uint8_t attr, bool with_attr);

// ---- graphics modes (sim/video/graphics.cpp)
// Pixel rows of a character cell (8 in the CGA modes); cells are 8 pixels wide.
uint16_t graphics_cell_height(const Machine& m);
// Where the glyph of `ch` lies: INT 43h names the font in the EGA/VGA modes;
// the CGA modes take characters 00h-7Fh from the ROM's 8x8 font and 80h-FFh
// from the table INT 1Fh names.
uint32_t glyph_address(const Machine& m, uint8_t ch, uint16_t height);
void draw_glyph(Machine& m, uint8_t page, CellPos at, uint8_t ch, uint8_t colour);
int match_glyph(Machine& m, uint8_t page, CellPos at);
// Pixel rows of one band of character columns [first_col, last_col].
void copy_pixel_row(Machine& m, uint8_t page, uint16_t from_y, uint16_t to_y, uint8_t first_col, uint8_t last_col);
void fill_pixel_row(Machine& m, uint8_t page, uint16_t y, uint8_t first_col, uint8_t last_col, uint8_t colour);

// ---- adapter registers (sim/video/ports.cpp)
void install_vga_ports(Machine& m);
// Registers as a mode set leaves them.
void reset_vga_registers(Video& v);
// CRTC cursor and start address from the BIOS's view of them.
void program_crtc_cursor(Machine& m);
void program_crtc_start(Machine& m, uint16_t start);

// ---- the speaker, for BEL (sim/video/text.cpp)
void video_beep(Machine& m);

// INT 10h (sim/video/int10.cpp)
void int10(pc::Regs& r);

}  // namespace sim
