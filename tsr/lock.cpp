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

void end_bios_pause() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint8_t flags = pc::bda_byte(pc::BDA_KBD_FLAGS2);
    if (flags & BIOS_PAUSE) pc::set_bda_byte(pc::BDA_KBD_FLAGS2, uint8_t(flags & ~BIOS_PAUSE));
    pc::restore_flags(saved);
}

}  // namespace tsr
