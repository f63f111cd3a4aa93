// BIOS INT 16h: reading the keyboard buffer (00h, 01h, 10h, 11h), the shift
// flags (02h, 12h), the typematic rate (03h) and storing a key word (05h).
#include "pc/memory.h"
#include "sim/boot.h"
#include "sim/keyboard/bios_buffer.h"
#include "sim/keyboard/keyboard.h"
#include "sim/keyboard/keyboard_flags.h"
#include "sim/keyboard/keymap.h"

namespace sim {

namespace {

uint8_t bda(Machine& m, uint16_t off) { return *m.mem.at(pc::BDA_SEG, off); }

// The next word the function may return; the standard functions drop the
// words of keys the old keyboard did not have.
bool next_word(Machine& m, bool enhanced, bool take, uint16_t& result) {
    uint16_t stored;
    while (bios_buffer_peek(m, stored)) {
        bool usable = true;
        if (enhanced) result = enhanced_key_word(stored);
        else usable = standard_key_word(stored, result);
        if (!usable || take) bios_buffer_take(m, stored);
        if (usable) return true;
    }
    return false;
}

// 00h, 10h: waits with interrupts enabled until a key is there.
uint16_t read_key(Machine& m, bool enhanced) {
    m.set_interrupts_enabled(true);
    uint16_t word;
    while (!next_word(m, enhanced, true, word)) {
        m.note_key_wait();
        m.idle();
    }
    m.note_activity();
    return word;
}

// 01h, 11h: ZF clear and AX = the next word when one waits. A caller that
// polls with interrupts enabled lets virtual time pass.
void check_key(Machine& m, bool enhanced, pc::Regs& r) {
    uint16_t word;
    bool found = next_word(m, enhanced, false, word);
    if (!found && (r.flags & pc::FLAG_IF)) {
        m.note_key_wait();
        m.idle();
        found = next_word(m, enhanced, false, word);
    }
    r.ax = found ? word : bios_buffer_head_word(m);
    r.set_zero(!found);
}

uint8_t extended_shift_state(Machine& m) {
    uint8_t f2 = bda(m, pc::BDA_KBD_FLAGS2), f3 = bda(m, pc::BDA_KBD_FLAGS3);
    uint8_t ah = uint8_t(f2 & (KF2_LCTRL | KF2_LALT));
    ah |= uint8_t(f3 & (KF3_RCTRL | KF3_RALT));
    ah |= uint8_t(f2 & (KF2_SCROLL_HELD | KF2_NUM_HELD | KF2_CAPS_HELD));
    if (f2 & KF2_SYSRQ_HELD) ah |= 0x80;
    return ah;
}

void keyboard_service(pc::Regs& r) {
    Machine& m = Machine::current();
    switch (r.ah()) {
        case 0x00:
        case 0x10:
            r.ax = read_key(m, r.ah() == 0x10);
            break;
        case 0x01:
        case 0x11:
            check_key(m, r.ah() == 0x11, r);
            break;
        case 0x02:
            r.set_al(bda(m, pc::BDA_KBD_FLAGS1));
            break;
        case 0x03:
            if (r.al() == 0x05) keyboard_set_typematic(m, r.bh(), r.bl());
            break;
        case 0x05:
            if (bios_buffer_store(m, r.cx)) {
                r.set_al(0);
                m.note_activity();
            } else {
                r.set_al(1);
            }
            break;
        case 0x12:
            r.set_al(bda(m, pc::BDA_KBD_FLAGS1));
            r.set_ah(extended_shift_state(m));
            break;
        default:
            break;
    }
}

}  // namespace

void install_keyboard_services(Machine& m) { m.set_vector(0x16, m.add_system_entry(BIOS_SEG, &keyboard_service)); }

}  // namespace sim
