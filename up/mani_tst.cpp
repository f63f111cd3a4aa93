#include "up/mani_tst.h"

#include "pc/memory.h"

namespace up {

namespace {

struct CareGroup {
    uint16_t care;
    uint16_t group;
};

constexpr CareGroup CARE_GROUPS[] = {
    {TST_CARE_NUMLOCK, TST_NUMLOCK},          {TST_CARE_SHIFT, TST_RSHIFT | TST_LSHIFT},
    {TST_CARE_RALT, TST_RALT},                {TST_CARE_LALT, TST_LALT},
    {TST_CARE_CTRL, TST_RCTRL | TST_LCTRL},   {TST_CARE_CAPSLOCK, TST_CAPSLOCK},
};

// Clears in both words every group whose care bit `entry` leaves clear.
void drop_uncared(uint16_t care_source, uint16_t& a, uint16_t& b) {
    for (const CareGroup& g : CARE_GROUPS) {
        if (!(care_source & g.care)) {
            a = uint16_t(a & ~g.group);
            b = uint16_t(b & ~g.group);
        }
    }
}

uint16_t without_uncared(uint16_t w) {
    uint16_t unused = 0;
    drop_uncared(w, w, unused);
    return w;
}

uint16_t bit_if(uint8_t byte, uint8_t mask, uint16_t state_bit) { return (byte & mask) ? state_bit : 0; }

}  // namespace

uint16_t int_tsta() {
    uint8_t f1 = pc::bda_byte(pc::BDA_KBD_FLAGS1);
    uint8_t f2 = pc::bda_byte(pc::BDA_KBD_FLAGS2);
    uint8_t f3 = pc::bda_byte(pc::BDA_KBD_FLAGS3);
    return uint16_t(bit_if(f1, 0x01, TST_RSHIFT) | bit_if(f1, 0x02, TST_LSHIFT) | bit_if(f3, 0x08, TST_RALT) |
                    bit_if(f2, 0x02, TST_LALT) | bit_if(f3, 0x04, TST_RCTRL) | bit_if(f2, 0x01, TST_LCTRL) |
                    bit_if(f1, 0x20, TST_NUMLOCK) | bit_if(f3, 0x02, TST_E0) | bit_if(f3, 0x01, TST_E1) |
                    bit_if(f1, 0x40, TST_CAPSLOCK));
}

void mani_tstat(uint16_t state, uint16_t entry, uint16_t& state_out, uint16_t& entry_out) {
    uint16_t s = state, w = entry;
    drop_uncared(entry, s, w);
    constexpr uint16_t SHIFT_OR_CAPS_STATE = TST_RSHIFT | TST_LSHIFT | TST_CAPSLOCK;
    if ((w & TST_SHIFT_OR_CAPS) == TST_SHIFT_OR_CAPS && (s & SHIFT_OR_CAPS_STATE)) s |= SHIFT_OR_CAPS_STATE;
    state_out = s;
    entry_out = uint16_t(w & TST_STATE_BITS);
}

int doppelt(const uint8_t* scans, const uint16_t* stats, int n) {
    for (int i = 0; i < n; ++i) {
        if (scans[i] != scans[n]) continue;
        if (without_uncared(stats[i]) == without_uncared(stats[n])) return i;
    }
    return -1;
}

}  // namespace up
