#include "tsr/lock.h"

#include "pc/cpu.h"
#include "pc/memory.h"
#include "tsr/mouse.h"

namespace tsr {

namespace {
constexpr uint8_t BIOS_PAUSE = 0x08;  // 0418h bit 3: the BIOS is in its pause
}  // namespace

void lock_keyboard(State& st) {
    st.sperre = 1;
    end_bios_pause();
    mouse_off(st);
}

bool bios_holds(uint8_t release, bool after_e0) {
    uint8_t f1 = pc::bda_byte(pc::BDA_KBD_FLAGS1), f2 = pc::bda_byte(pc::BDA_KBD_FLAGS2),
            f3 = pc::bda_byte(pc::BDA_KBD_FLAGS3);
    switch (release) {
        case 0xAA: return !after_e0 && (f1 & 0x02);                  // left Shift
        case 0xB6: return !after_e0 && (f1 & 0x01);                  // right Shift
        case 0x9D: return after_e0 ? (f3 & 0x04) != 0 : (f2 & 0x01);  // right / left Ctrl
        case 0xB8: return after_e0 ? (f3 & 0x08) != 0 : (f2 & 0x02);  // right / left Alt
        default: return false;
    }
}

void end_bios_pause() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint8_t flags = pc::bda_byte(pc::BDA_KBD_FLAGS2);
    if (flags & BIOS_PAUSE) pc::set_bda_byte(pc::BDA_KBD_FLAGS2, uint8_t(flags & ~BIOS_PAUSE));
    pc::restore_flags(saved);
}

}  // namespace tsr
