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

// The live state normalised once for every combination of the six care bits,
// so that a table search compares each entry with one look-up: the same
// result as tstat_matches(live, entry) for every entry word.
struct LiveByCare {
    uint16_t state[64];  // the live state with the groups of combination c kept
    // Some but not all of both Shift keys and CapsLock: only then does the
    // Shift rule change what a "Shift or CapsLock" entry matches.
    bool shift_rule_decides;
};

inline void normalise_by_care(uint16_t live, LiveByCare& n) {
    constexpr uint16_t shift_or_caps_state = TST_RSHIFT | TST_LSHIFT | TST_CAPSLOCK;
    for (unsigned care = 0; care < 64; ++care) n.state[care] = uint16_t(live & detail::KEPT.bits[care]);
    uint16_t held = uint16_t(live & shift_or_caps_state);
    n.shift_rule_decides = held != 0 && held != shift_or_caps_state;
}

// The match without the Shift rule, which decides nothing for this live state
// unless `shift_rule_decides`.
inline bool matches_by_care_plain(const LiveByCare& n, unsigned entry) {
    return (entry & detail::KEPT.bits[entry >> 10]) == n.state[entry >> 10];
}

inline bool matches_by_care(const LiveByCare& n, uint16_t entry) {
    constexpr uint16_t shift_or_caps_state = TST_RSHIFT | TST_LSHIFT | TST_CAPSLOCK;
    if (matches_by_care_plain(n, entry)) return true;
    // The entry has all three bits; the rule sets them all in the state.
    return n.shift_rule_decides && (entry & TST_SHIFT_OR_CAPS) == TST_SHIFT_OR_CAPS &&
           uint16_t(entry & detail::kept_of(entry)) == uint16_t(n.state[entry >> 10] | shift_or_caps_state);
}

// The first entry below `count` with scan code `scan` whose shift word
// matches, searched from `from` upwards; -1 when there is none. The search
// runs for every key byte over up to 440 entries: the common case, where the
// Shift rule decides nothing, has a loop of its own, two entries a step.
inline int16_t first_match(const uint8_t* scans, const uint16_t* stats, int16_t count, int16_t from, uint8_t scan,
                           const LiveByCare& n) {
    if (n.shift_rule_decides) {
        for (int i = from; i < count; ++i)
            if (scans[i] == scan && matches_by_care(n, stats[i])) return int16_t(i);
        return -1;
    }
    int i = from;
    for (; i + 2 <= count; i += 2) {
        if (scans[i] == scan && matches_by_care_plain(n, stats[i])) return int16_t(i);
        if (scans[i + 1] == scan && matches_by_care_plain(n, stats[i + 1])) return int16_t(i + 1);
    }
    return i < count && scans[i] == scan && matches_by_care_plain(n, stats[i]) ? int16_t(i) : int16_t(-1);
}

// The first entry from `from` on with scan code `scan`, or `count`; four
// entries a step, since most keys are in no entry.
inline int16_t next_with_scan(const uint8_t* scans, int16_t count, int16_t from, uint8_t scan) {
    int i = from;
    for (; i + 4 <= count; i += 4) {
        if (scans[i] == scan) return int16_t(i);
        if (scans[i + 1] == scan) return int16_t(i + 1);
        if (scans[i + 2] == scan) return int16_t(i + 2);
        if (scans[i + 3] == scan) return int16_t(i + 3);
    }
    while (i < count && scans[i] != scan) ++i;
    return int16_t(i);
}

// The lowest index i below n whose scan code and shift word equal entry n's,
// each shift word compared with the state groups it does not care for
// cleared (care bits kept, no Shift rule), or -1.
int doppelt(const uint8_t* scans, const uint16_t* stats, int n);

}  // namespace up
