// The shift word: the state of the modifier and lock keys that qualifies a
// scan code, read from the BIOS keyboard flags and compared with table entries.
#pragma once
#include <stdint.h>

namespace up {

// State bits.
constexpr uint16_t TST_RSHIFT = 0x0001;
constexpr uint16_t TST_LSHIFT = 0x0002;
constexpr uint16_t TST_RALT = 0x0004;
constexpr uint16_t TST_LALT = 0x0008;
constexpr uint16_t TST_RCTRL = 0x0010;
constexpr uint16_t TST_LCTRL = 0x0020;
constexpr uint16_t TST_NUMLOCK = 0x0040;
constexpr uint16_t TST_E0 = 0x0080;
constexpr uint16_t TST_E1 = 0x0100;
constexpr uint16_t TST_CAPSLOCK = 0x0200;
constexpr uint16_t TST_STATE_BITS = 0x03FF;

// Care bits: each one says that its group of state bits is compared.
constexpr uint16_t TST_CARE_NUMLOCK = 0x0400;
constexpr uint16_t TST_CARE_SHIFT = 0x0800;
constexpr uint16_t TST_CARE_RALT = 0x1000;
constexpr uint16_t TST_CARE_LALT = 0x2000;
constexpr uint16_t TST_CARE_CTRL = 0x4000;
constexpr uint16_t TST_CARE_CAPSLOCK = 0x8000;

// "Shift or CapsLock": both Shift bits and CapsLock with their care bits.
constexpr uint16_t TST_SHIFT_OR_CAPS = 0x8A03;

// The live state word from the BIOS flag bytes 0417h, 0418h and 0496h.
uint16_t int_tsta();

// Normalises the live state `state` against the entry word `entry`; the entry
// matches when `state_out` equals `entry_out`.
void mani_tstat(uint16_t state, uint16_t entry, uint16_t& state_out, uint16_t& entry_out);

inline bool tstat_matches(uint16_t state, uint16_t entry) {
    uint16_t s, e;
    mani_tstat(state, entry, s, e);
    return s == e;
}

// The lowest index i below n whose scan code and shift word equal entry n's
// (shift words compared after clearing the groups entry by entry does not
// care for), or -1.
int doppelt(const uint8_t* scans, const uint16_t* stats, int n);

}  // namespace up
