// Bits of the BIOS keyboard flag bytes 0417h, 0418h, 0496h and the LED byte 0497h.
#pragma once
#include <cstdint>

namespace sim {

// 0417h
constexpr uint8_t KF1_RSHIFT = 0x01;
constexpr uint8_t KF1_LSHIFT = 0x02;
constexpr uint8_t KF1_CTRL = 0x04;  // either Ctrl key down
constexpr uint8_t KF1_ALT = 0x08;   // either Alt key down
constexpr uint8_t KF1_SCROLL = 0x10;
constexpr uint8_t KF1_NUM = 0x20;
constexpr uint8_t KF1_CAPS = 0x40;
constexpr uint8_t KF1_INSERT = 0x80;

// 0418h
constexpr uint8_t KF2_LCTRL = 0x01;
constexpr uint8_t KF2_LALT = 0x02;
constexpr uint8_t KF2_SYSRQ_HELD = 0x04;
constexpr uint8_t KF2_PAUSE = 0x08;
constexpr uint8_t KF2_SCROLL_HELD = 0x10;
constexpr uint8_t KF2_NUM_HELD = 0x20;
constexpr uint8_t KF2_CAPS_HELD = 0x40;
constexpr uint8_t KF2_INSERT_HELD = 0x80;

// 0496h
constexpr uint8_t KF3_E1 = 0x01;  // the last byte was the E1 prefix (inside the Pause sequence)
constexpr uint8_t KF3_E0 = 0x02;  // the last byte was the E0 prefix
constexpr uint8_t KF3_RCTRL = 0x04;
constexpr uint8_t KF3_RALT = 0x08;
constexpr uint8_t KF3_ENHANCED = 0x10;  // a 101/102-key keyboard is attached

// 0497h
constexpr uint8_t LED_SCROLL = 0x01;
constexpr uint8_t LED_NUM = 0x02;
constexpr uint8_t LED_CAPS = 0x04;
constexpr uint8_t LED_MASK = 0x07;
constexpr uint8_t LED_ACK = 0x10;
constexpr uint8_t LED_RESEND = 0x20;

}  // namespace sim
