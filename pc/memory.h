// Far memory: bytes reached by segment and offset, and the BIOS data area.
#pragma once
#include "pc/types.h"

namespace pc {

uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peekw(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
void pokew(uint16_t seg, uint16_t off, uint16_t value);

// Copy between far memory and the program's own (near) memory.
void far_read(FarPtr src, void* dst, uint16_t count);
void far_write(FarPtr dst, const void* src, uint16_t count);
void far_copy(FarPtr dst, FarPtr src, uint16_t count);

// BIOS data area, segment 0040h.
constexpr uint16_t BDA_SEG = 0x0040;
constexpr uint16_t BDA_KBD_FLAGS1 = 0x17;   // shift and lock states
constexpr uint16_t BDA_KBD_FLAGS2 = 0x18;   // left Ctrl/Alt, keys held, pause
constexpr uint16_t BDA_ALT_KEYPAD = 0x19;
constexpr uint16_t BDA_KBD_HEAD = 0x1A;
constexpr uint16_t BDA_KBD_TAIL = 0x1C;
constexpr uint16_t BDA_KBD_BUFFER = 0x1E;
constexpr uint16_t BDA_VIDEO_MODE = 0x49;
constexpr uint16_t BDA_VIDEO_COLUMNS = 0x4A;
constexpr uint16_t BDA_VIDEO_PAGE_SIZE = 0x4C;
constexpr uint16_t BDA_VIDEO_PAGE_START = 0x4E;
constexpr uint16_t BDA_CURSOR_POS = 0x50;   // 8 words, one per page: row high, column low
constexpr uint16_t BDA_CURSOR_SHAPE = 0x60;
constexpr uint16_t BDA_VIDEO_PAGE = 0x62;
constexpr uint16_t BDA_CRTC_PORT = 0x63;
constexpr uint16_t BDA_TIMER_COUNT = 0x6C;  // dword, ticks since midnight
constexpr uint16_t BDA_TIMER_OVERFLOW = 0x70;
constexpr uint16_t BDA_KBD_START = 0x80;
constexpr uint16_t BDA_KBD_END = 0x82;
constexpr uint16_t BDA_VIDEO_ROWS = 0x84;   // rows - 1
constexpr uint16_t BDA_CHAR_HEIGHT = 0x85;
constexpr uint16_t BDA_KBD_FLAGS3 = 0x96;   // E1/E0 prefix, right Ctrl/Alt, enhanced keyboard
constexpr uint16_t BDA_KBD_LEDS = 0x97;

inline uint8_t bda_byte(uint16_t off) { return peekb(BDA_SEG, off); }
inline uint16_t bda_word(uint16_t off) { return peekw(BDA_SEG, off); }
inline void set_bda_byte(uint16_t off, uint8_t v) { pokeb(BDA_SEG, off, v); }
inline void set_bda_word(uint16_t off, uint16_t v) { pokew(BDA_SEG, off, v); }

}  // namespace pc
