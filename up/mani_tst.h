// The shift word: the state of the modifier and lock keys that qualifies a
// scan code, read from the BIOS keyboard flags and compared with table entries.
#pragma once
#include <stddef.h>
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

namespace detail {

// The state bits a shift word keeps for comparison, by its six care bits
// (bits 10 to 15 of the word): the groups it cares for and the prefix bits,
// which are always compared. Clearing the uncared groups is masking with it.
struct KeptTable {
    uint16_t bits[64];
};
constexpr KeptTable make_kept_table() {
    constexpr uint16_t group_of_care_bit[6] = {
        TST_NUMLOCK, TST_RSHIFT | TST_LSHIFT, TST_RALT, TST_LALT, TST_RCTRL | TST_LCTRL, TST_CAPSLOCK,
    };
    KeptTable t{};
    for (unsigned care = 0; care < 64; ++care) {
        uint16_t kept = TST_E0 | TST_E1;
        for (unsigned g = 0; g < 6; ++g)
            if (care & (1u << g)) kept = uint16_t(kept | group_of_care_bit[g]);
        t.bits[care] = kept;
    }
    return t;
}
inline constexpr KeptTable KEPT = make_kept_table();
constexpr uint16_t kept_of(uint16_t word) { return KEPT.bits[word >> 10]; }

}  // namespace detail

// Normalises the live state `state` against the entry word `entry`; the entry
// matches when `state_out` equals `entry_out`. Inline: the keyboard handler
// runs it for every table entry with the key's scan code.
inline void mani_tstat(uint16_t state, uint16_t entry, uint16_t& state_out, uint16_t& entry_out) {
    constexpr uint16_t shift_or_caps_state = TST_RSHIFT | TST_LSHIFT | TST_CAPSLOCK;
    uint16_t kept = uint16_t(detail::kept_of(entry) & TST_STATE_BITS);
    uint16_t s = uint16_t(state & kept);
    if ((entry & TST_SHIFT_OR_CAPS) == TST_SHIFT_OR_CAPS && (s & shift_or_caps_state)) s |= shift_or_caps_state;
    state_out = s;
    entry_out = uint16_t(entry & kept);
}

inline bool tstat_matches(uint16_t state, uint16_t entry) {
    uint16_t s, e;
    mani_tstat(state, entry, s, e);
    return s == e;
}

// A table entry (scan code and shift word) as a mask and a key over a probe
// word, so that the entry matches a make code in a live state exactly when
// (probe & mask) == key: the same decision as the scan-code compare and
// tstat_matches. The probe holds the live state in bits 0 to 9, the Shift
// rule's question (either Shift key held or CapsLock on) in bit 10, and the
// make code in bits 16 to 23.
struct MatchWord {
    uint32_t mask, key;
};

namespace detail {
constexpr uint16_t SHIFT_OR_CAPS_STATE = TST_RSHIFT | TST_LSHIFT | TST_CAPSLOCK;
constexpr uint32_t PROBE_SHIFT_OR_CAPS = 0x0400;
constexpr unsigned PROBE_SCAN_SHIFT = 16;
}  // namespace detail

constexpr MatchWord match_word(uint8_t scan, uint16_t entry) {
    using namespace detail;
    uint32_t kept = uint32_t(kept_of(entry) & TST_STATE_BITS);
    MatchWord w{0xFFu << PROBE_SCAN_SHIFT | kept, uint32_t(scan) << PROBE_SCAN_SHIFT | (entry & kept)};
    if ((entry & TST_SHIFT_OR_CAPS) == TST_SHIFT_OR_CAPS) {
        // The rule sets all three bits when any is set: the entry, which holds
        // all three, asks only for "any".
        w.mask = (w.mask & ~uint32_t(SHIFT_OR_CAPS_STATE)) | PROBE_SHIFT_OR_CAPS;
        w.key = (w.key & ~uint32_t(SHIFT_OR_CAPS_STATE)) | PROBE_SHIFT_OR_CAPS;
    }
    return w;
}

constexpr uint32_t probe_word(uint8_t scan, uint16_t live) {
    using namespace detail;
    return uint32_t(scan) << PROBE_SCAN_SHIFT | (live & TST_STATE_BITS) |
           ((live & SHIFT_OR_CAPS_STATE) ? PROBE_SHIFT_OR_CAPS : 0);
}

constexpr bool probe_matches(uint32_t probe, MatchWord w) { return (probe & w.mask) == w.key; }

// The lowest index i below n whose scan code and shift word equal entry n's,
// each shift word compared with the state groups it does not care for
// cleared (care bits kept, no Shift rule), or -1.
int doppelt(const uint8_t* scans, const uint16_t* stats, int n);

}  // namespace up
