// Key-word tables of a US enhanced keyboard, as an AT BIOS translates them.
#include "sim/keyboard/keymap.h"

namespace sim {

namespace {

constexpr uint8_t FIRST_KEYPAD = 0x47;
constexpr uint8_t LAST_KEYPAD = 0x53;
constexpr uint8_t LAST_TABLE_CODE = 0x58;

// Index = make code. Keypad cursor keys give their cursor words here; with
// NumLock (or Shift) the BIOS takes keypad_digit_word instead.
constexpr KeyWords TABLE[LAST_TABLE_CODE + 1] = {
    /* 00 */ {0, 0, 0, 0},
    /* 01 Esc */ {0x011B, 0x011B, 0x011B, 0x01F0},
    /* 02 1 */ {0x0231, 0x0221, 0, 0x7800},
    /* 03 2 */ {0x0332, 0x0340, 0x0300, 0x7900},
    /* 04 3 */ {0x0433, 0x0423, 0, 0x7A00},
    /* 05 4 */ {0x0534, 0x0524, 0, 0x7B00},
    /* 06 5 */ {0x0635, 0x0625, 0, 0x7C00},
    /* 07 6 */ {0x0736, 0x075E, 0x071E, 0x7D00},
    /* 08 7 */ {0x0837, 0x0826, 0, 0x7E00},
    /* 09 8 */ {0x0938, 0x092A, 0, 0x7F00},
    /* 0A 9 */ {0x0A39, 0x0A28, 0, 0x8000},
    /* 0B 0 */ {0x0B30, 0x0B29, 0, 0x8100},
    /* 0C - */ {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    /* 0D = */ {0x0D3D, 0x0D2B, 0, 0x8300},
    /* 0E BS */ {0x0E08, 0x0E08, 0x0E7F, 0x0EF0},
    /* 0F Tab */ {0x0F09, 0x0F00, 0x9400, 0xA500},
    /* 10 q */ {0x1071, 0x1051, 0x1011, 0x1000},
    /* 11 w */ {0x1177, 0x1157, 0x1117, 0x1100},
    /* 12 e */ {0x1265, 0x1245, 0x1205, 0x1200},
    /* 13 r */ {0x1372, 0x1352, 0x1312, 0x1300},
    /* 14 t */ {0x1474, 0x1454, 0x1414, 0x1400},
    /* 15 y */ {0x1579, 0x1559, 0x1519, 0x1500},
    /* 16 u */ {0x1675, 0x1655, 0x1615, 0x1600},
    /* 17 i */ {0x1769, 0x1749, 0x1709, 0x1700},
    /* 18 o */ {0x186F, 0x184F, 0x180F, 0x1800},
    /* 19 p */ {0x1970, 0x1950, 0x1910, 0x1900},
    /* 1A [ */ {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0},
    /* 1B ] */ {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0},
    /* 1C Enter */ {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},
    /* 1D Ctrl */ {0, 0, 0, 0},
    /* 1E a */ {0x1E61, 0x1E41, 0x1E01, 0x1E00},
    /* 1F s */ {0x1F73, 0x1F53, 0x1F13, 0x1F00},
    /* 20 d */ {0x2064, 0x2044, 0x2004, 0x2000},
    /* 21 f */ {0x2166, 0x2146, 0x2106, 0x2100},
    /* 22 g */ {0x2267, 0x2247, 0x2207, 0x2200},
    /* 23 h */ {0x2368, 0x2348, 0x2308, 0x2300},
    /* 24 j */ {0x246A, 0x244A, 0x240A, 0x2400},
    /* 25 k */ {0x256B, 0x254B, 0x250B, 0x2500},
    /* 26 l */ {0x266C, 0x264C, 0x260C, 0x2600},
    /* 27 ; */ {0x273B, 0x273A, 0, 0x27F0},
    /* 28 ' */ {0x2827, 0x2822, 0, 0x28F0},
    /* 29 ` */ {0x2960, 0x297E, 0, 0x29F0},
    /* 2A LShift */ {0, 0, 0, 0},
    /* 2B \ */ {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},
    /* 2C z */ {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    /* 2D x */ {0x2D78, 0x2D58, 0x2D18, 0x2D00},
    /* 2E c */ {0x2E63, 0x2E43, 0x2E03, 0x2E00},
    /* 2F v */ {0x2F76, 0x2F56, 0x2F16, 0x2F00},
    /* 30 b */ {0x3062, 0x3042, 0x3002, 0x3000},
    /* 31 n */ {0x316E, 0x314E, 0x310E, 0x3100},
    /* 32 m */ {0x326D, 0x324D, 0x320D, 0x3200},
    /* 33 , */ {0x332C, 0x333C, 0, 0x33F0},
    /* 34 . */ {0x342E, 0x343E, 0, 0x34F0},
    /* 35 / */ {0x352F, 0x353F, 0, 0x35F0},
    /* 36 RShift */ {0, 0, 0, 0},
    /* 37 kp* */ {0x372A, 0x372A, 0x9600, 0x37F0},
    /* 38 Alt */ {0, 0, 0, 0},
    /* 39 Space */ {0x3920, 0x3920, 0x3920, 0x3920},
    /* 3A CapsLock */ {0, 0, 0, 0},
    /* 3B F1 */ {0x3B00, 0x5400, 0x5E00, 0x6800},
    /* 3C F2 */ {0x3C00, 0x5500, 0x5F00, 0x6900},
    /* 3D F3 */ {0x3D00, 0x5600, 0x6000, 0x6A00},
    /* 3E F4 */ {0x3E00, 0x5700, 0x6100, 0x6B00},
    /* 3F F5 */ {0x3F00, 0x5800, 0x6200, 0x6C00},
    /* 40 F6 */ {0x4000, 0x5900, 0x6300, 0x6D00},
    /* 41 F7 */ {0x4100, 0x5A00, 0x6400, 0x6E00},
    /* 42 F8 */ {0x4200, 0x5B00, 0x6500, 0x6F00},
    /* 43 F9 */ {0x4300, 0x5C00, 0x6600, 0x7000},
    /* 44 F10 */ {0x4400, 0x5D00, 0x6700, 0x7100},
    /* 45 NumLock */ {0, 0, 0, 0},
    /* 46 ScrollLock */ {0, 0, 0, 0},
    /* 47 kp7 Home */ {0x4700, 0x4700, 0x7700, 0},
    /* 48 kp8 Up */ {0x4800, 0x4800, 0x8D00, 0},
    /* 49 kp9 PgUp */ {0x4900, 0x4900, 0x8400, 0},
    /* 4A kp- */ {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0},
    /* 4B kp4 Left */ {0x4B00, 0x4B00, 0x7300, 0},
    /* 4C kp5 */ {0x4CF0, 0x4CF0, 0x8F00, 0},
    /* 4D kp6 Right */ {0x4D00, 0x4D00, 0x7400, 0},
    /* 4E kp+ */ {0x4E2B, 0x4E2B, 0x9000, 0x4EF0},
    /* 4F kp1 End */ {0x4F00, 0x4F00, 0x7500, 0},
    /* 50 kp2 Down */ {0x5000, 0x5000, 0x9100, 0},
    /* 51 kp3 PgDn */ {0x5100, 0x5100, 0x7600, 0},
    /* 52 kp0 Ins */ {0x5200, 0x5200, 0x9200, 0},
    /* 53 kp. Del */ {0x5300, 0x5300, 0x9300, 0},
    /* 54 SysRq */ {0, 0, 0, 0},
    /* 55 */ {0, 0, 0, 0},
    /* 56 */ {0, 0, 0, 0},
    /* 57 F11 */ {0x8500, 0x8700, 0x8900, 0x8B00},
    /* 58 F12 */ {0x8600, 0x8800, 0x8A00, 0x8C00},
};

bool has_words(const KeyWords& k) { return k.normal || k.shift || k.ctrl || k.alt; }

// Grey cursor keys by make code - 47h: Ctrl words (with the E0 mark).
constexpr uint8_t GREY_CTRL_SCAN[LAST_KEYPAD - FIRST_KEYPAD + 1] = {
    0x77, 0x8D, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0x91, 0x76, 0x92, 0x93,
};

// Keypad digits by make code - 47h ('.' for 53h); 0 for -, 5 is a digit, +.
constexpr char KEYPAD_CHAR[LAST_KEYPAD - FIRST_KEYPAD + 1] = {
    '7', '8', '9', 0, '4', '5', '6', 0, '1', '2', '3', '0', '.',
};

bool in_keypad(uint8_t make) { return make >= FIRST_KEYPAD && make <= LAST_KEYPAD; }

}  // namespace

const KeyWords* key_words(uint8_t make) {
    if (make > LAST_TABLE_CODE || !has_words(TABLE[make])) return nullptr;
    return &TABLE[make];
}

uint16_t keypad_digit_word(uint8_t make) {
    if (!in_keypad(make) || !KEYPAD_CHAR[make - FIRST_KEYPAD]) return 0;
    return uint16_t((make << 8) | uint8_t(KEYPAD_CHAR[make - FIRST_KEYPAD]));
}

int keypad_digit(uint8_t make) {
    if (!in_keypad(make)) return -1;
    char c = KEYPAD_CHAR[make - FIRST_KEYPAD];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

uint16_t grey_key_word(uint8_t make, bool ctrl, bool alt) {
    if (make == 0x1C) return alt ? 0xA600 : ctrl ? 0xE00A : 0xE00D;  // keypad Enter
    if (make == 0x35) return alt ? 0xA400 : ctrl ? 0x9500 : 0xE02F;  // keypad /
    if (!in_keypad(make) || keypad_digit_word(make) == 0 || make == 0x4C) return 0;
    if (alt) return uint16_t((make + 0x50) << 8);
    uint8_t scan = ctrl ? GREY_CTRL_SCAN[make - FIRST_KEYPAD] : make;
    return uint16_t((scan << 8) | GREY_KEY_MARK);
}

bool is_letter_key(uint8_t make) {
    return (make >= 0x10 && make <= 0x19) || (make >= 0x1E && make <= 0x26) || (make >= 0x2C && make <= 0x32);
}

bool standard_key_word(uint16_t stored, uint16_t& result) {
    uint8_t scan = uint8_t(stored >> 8), ch = uint8_t(stored);
    if (scan == GREY_KEY_MARK) {  // keypad Enter and slash become their main-block keys
        if (ch == 0x0D || ch == 0x0A) scan = 0x1C;
        else if (ch == 0x2F) scan = 0x35;
    }
    if (scan > 0x84 || (scan != 0 && ch == ENHANCED_ONLY_MARK)) return false;
    if (scan != 0 && ch == GREY_KEY_MARK) ch = 0;
    result = uint16_t((scan << 8) | ch);
    return true;
}

uint16_t enhanced_key_word(uint16_t stored) {
    uint8_t scan = uint8_t(stored >> 8), ch = uint8_t(stored);
    if (scan != 0 && ch == ENHANCED_ONLY_MARK) ch = 0;
    return uint16_t((scan << 8) | ch);
}

}  // namespace sim
