#include "up/mani_tst.h"

#include "pc/memory.h"

namespace up {

namespace {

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

int doppelt(const uint8_t* scans, const uint16_t* stats, int n) {
    // Care bits stay in the words; only the state groups they leave uncared are cleared.
    auto normalised = [](uint16_t w) { return uint16_t(w & (detail::kept_of(w) | ~TST_STATE_BITS)); };
    for (int i = 0; i < n; ++i)
        if (scans[i] == scans[n] && normalised(stats[i]) == normalised(stats[n])) return i;
    return -1;
}

}  // namespace up
