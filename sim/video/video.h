// The video adapter of the virtual PC, a VGA, and its BIOS video services (INT 10h).
//
// Memory as a program sees it:
// - Text modes 0-3 keep character/attribute pairs at B800h, mode 7 at B000h,
//   one page after the other (page n at n times the page size in 044Ch).
// - CGA graphics modes 04h-06h keep interleaved pixel rows at B800h: even rows
//   from B800:0000, odd rows from B800:2000, 80 bytes a row.
// - Mode 13h keeps one byte per pixel at A000:0000, 320 bytes a row.
// - The EGA/VGA modes 0Dh, 0Eh, 10h and 12h keep four bit planes of 64 KB
//   each behind the window A000:0000-FFFF. A program reaches them as on the
//   real adapter, with the port helpers of pc/vga.h and peekb/pokeb (or
//   far_read/far_write) on segment A000h:
//     reading:  graphics controller 3CEh index 4 (read map select) names the
//               plane a read returns; every read also loads the four latches.
//     writing:  sequencer 3C4h index 2 (map mask) names the planes a write
//               changes; the graphics controller's write mode (index 5),
//               set/reset (0, 1), data rotate and function (3) and bit mask
//               (8) act on the written byte as on a VGA.
//   The BIOS leaves map mask 0Fh, read map 0, write mode 0 and bit mask FFh.
//   The planes are not in the machine's flat memory: host code reads them with
//   video_plane_byte() or the screen readout (sim/video/screen.h).
#pragma once
#include <array>
#include <cstdint>

#include "pc/types.h"

namespace sim {

class Machine;

enum class VideoKind : uint8_t {
    Text,       // modes 0-3, 7
    Cga4,       // modes 04h, 05h: 320x200, 2 bits a pixel
    Cga2,       // mode 06h: 640x200, 1 bit a pixel
    Planar,     // modes 0Dh, 0Eh, 10h, 12h: 16 colours in four planes
    Linear256,  // mode 13h: 320x200, a byte a pixel
};

struct VideoMode {
    uint8_t number;
    VideoKind kind;
    uint8_t columns;
    uint8_t rows;
    uint8_t char_height;    // pixel rows of a character cell
    uint16_t width;         // pixels (graphics modes)
    uint16_t height;
    uint16_t segment;       // B800h, B000h or A000h
    uint16_t page_size;     // bytes, as 044Ch reports it
    uint8_t pages;
    uint16_t bytes_per_row; // graphics: one pixel row (in one plane for planar modes)
};

// The description of a mode the adapter supports, or null.
const VideoMode* find_video_mode(uint8_t number);
inline bool is_graphics(const VideoMode& m) { return m.kind != VideoKind::Text; }

constexpr uint32_t PLANE_SIZE = 0x10000;
constexpr uint32_t PLANAR_WINDOW = 0xA0000;  // linear address of A000:0000

// Register files of the VGA. Indexes follow the adapter's port numbering.
struct VgaRegisters {
    uint8_t misc_output = 0x67;  // 3C2h/3CCh; bit 0 puts the CRTC at 3D4h
    uint8_t seq_index = 0;       // 3C4h
    uint8_t seq[5] = {0x03, 0x00, 0x0F, 0x00, 0x06};  // 2: map mask, 4: memory mode
    uint8_t gc_index = 0;        // 3CEh
    uint8_t gc[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
    uint8_t crtc_index = 0;      // 3D4h (3B4h in mode 7)
    uint8_t crtc[25] = {};       // 0Ah/0Bh cursor shape, 0Ch/0Dh start address, 0Eh/0Fh cursor
    uint8_t attr_index = 0;      // 3C0h, with the index/data flip-flop
    bool attr_expect_data = false;
    uint8_t attr[21] = {};       // 00h-0Fh palette, 10h mode control (bit 3 blink), 11h overscan
    uint8_t dac[256][3] = {};    // 6-bit red, green, blue
    uint8_t dac_write_index = 0; // 3C8h
    uint8_t dac_read_index = 0;  // 3C7h
    uint8_t dac_component = 0;   // which of red, green, blue 3C9h reaches next
    uint8_t pel_mask = 0xFF;     // 3C6h
    uint8_t latch[4] = {};
};

// Graphics controller register indexes.
constexpr uint8_t GC_SET_RESET = 0, GC_ENABLE_SET_RESET = 1, GC_COLOUR_COMPARE = 2, GC_ROTATE = 3,
                  GC_READ_MAP = 4, GC_MODE = 5, GC_MISC = 6, GC_COLOUR_DONT_CARE = 7, GC_BIT_MASK = 8;
constexpr uint8_t SEQ_MAP_MASK = 2;
constexpr uint8_t CRTC_CURSOR_START = 0x0A, CRTC_CURSOR_END = 0x0B, CRTC_START_HIGH = 0x0C,
                  CRTC_START_LOW = 0x0D, CRTC_CURSOR_HIGH = 0x0E, CRTC_CURSOR_LOW = 0x0F;
constexpr uint8_t ATTR_MODE_CONTROL = 0x10, ATTR_OVERSCAN = 0x11;

struct Video {
    VideoMode mode{};
    VgaRegisters regs;
    std::array<std::array<uint8_t, PLANE_SIZE>, 4> planes{};
    uint8_t cga_palette = 0x30;  // INT 10h 0Bh: background/intensity/palette bits, as 0466h
    // The ROM fonts: 256 characters of 8, 14 and 16 rows, and the (empty)
    // table of 9-dot replacement glyphs.
    pc::FarPtr font8{}, font14{}, font16{}, alt9{};
};

// ---- the adapter, for the BIOS and the host

// Sets a mode as INT 10h 00h does (AL bit 7 keeps video memory). Returns
// false for a mode the adapter lacks, which leaves everything as it was.
bool video_set_mode(Machine& m, uint8_t al);

// A byte of one bit plane (0 to 3), and writing one, bypassing the graphics controller.
uint8_t video_plane_byte(const Machine& m, int plane, uint16_t offset);
void set_video_plane_byte(Machine& m, int plane, uint16_t offset, uint8_t value);

// The pixel at (x, y) of `page` in the current graphics mode, or -1 when
// there is none (a text mode, a page or a point off the screen).
int video_read_pixel(Machine& m, uint8_t page, uint16_t x, uint16_t y);
// Sets it as INT 10h 0Ch does: bit 7 of `colour` XORs in the CGA and planar
// modes. Points off the screen are ignored.
void video_write_pixel(Machine& m, uint8_t page, uint16_t x, uint16_t y, uint8_t colour);

// The CPU's view of the planar window, through the graphics controller.
uint8_t video_window_read(Machine& m, uint32_t linear);
void video_window_write(Machine& m, uint32_t linear, uint8_t value);

// The display start the CRTC holds (cells in text modes, bytes in planar modes).
uint16_t video_display_start(const Machine& m);
// Blinking attributes (bit 7 blinks) rather than bright backgrounds.
bool video_blink_enabled(const Machine& m);

}  // namespace sim
