// BIOS INT 09h: reads the byte from the keyboard controller, offers it to the
// INT 15h AH=4Fh intercept, keeps the flag bytes 0417h, 0418h, 0496h and 0497h
// and stores key words in the keyboard buffer, as an AT BIOS does.
#include "pc/memory.h"
#include "pc/ports.h"
#include "sim/boot.h"
#include "sim/keyboard/bios_buffer.h"
#include "sim/keyboard/keyboard.h"
#include "sim/keyboard/keyboard_flags.h"
#include "sim/keyboard/keymap.h"

namespace sim {

namespace {

constexpr uint16_t BDA_BREAK_FLAG = 0x71;
constexpr uint16_t BEEP_DIVISOR = 0x0533;  // about 896 Hz
constexpr Clock BEEP_TIME = ms_to_clocks(80);

uint8_t& bda(Machine& m, uint16_t off) { return *m.mem.at(pc::BDA_SEG, off); }

void speaker_off(Machine& m) { m.out(pc::PORT_SPEAKER, uint8_t(m.in(pc::PORT_SPEAKER) & ~0x03)); }

// A full buffer beeps; the tone ends by itself so the interrupt does not wait for it.
void beep(Machine& m) {
    Keyboard& kb = *m.keyboard;
    if (kb.beep_until > m.now()) return;
    m.out(pc::PORT_PIT_MODE, 0xB6);
    m.out(pc::PORT_PIT_CH2, uint8_t(BEEP_DIVISOR & 0xFF));
    m.out(pc::PORT_PIT_CH2, uint8_t(BEEP_DIVISOR >> 8));
    m.out(pc::PORT_SPEAKER, uint8_t(m.in(pc::PORT_SPEAKER) | 0x03));
    kb.beep_until = m.now() + BEEP_TIME;
    m.schedule(kb.beep_until, [&m] { speaker_off(m); });
}

void store_key(Machine& m, uint16_t word) {
    if (!bios_buffer_store(m, word)) {
        beep(m);
        return;
    }
    m.note_activity();
}

void update_leds(Machine& m) {
    uint8_t& leds = bda(m, pc::BDA_KBD_LEDS);
    leds = uint8_t((leds & ~LED_MASK) | ((bda(m, pc::BDA_KBD_FLAGS1) >> 4) & LED_MASK));
}

bool shift_down(Machine& m) { return (bda(m, pc::BDA_KBD_FLAGS1) & (KF1_RSHIFT | KF1_LSHIFT)) != 0; }

// Ctrl and Alt: the left key in 0418h, the right one in 0496h, either in 0417h.
void side_modifier(Machine& m, bool release, bool right, uint8_t left_bit, uint8_t right_bit, uint8_t either_bit) {
    uint8_t& f1 = bda(m, pc::BDA_KBD_FLAGS1);
    uint8_t& f2 = bda(m, pc::BDA_KBD_FLAGS2);
    uint8_t& f3 = bda(m, pc::BDA_KBD_FLAGS3);
    uint8_t& side = right ? f3 : f2;
    uint8_t bit = right ? right_bit : left_bit;
    side = release ? uint8_t(side & ~bit) : uint8_t(side | bit);
    bool any = (f2 & left_bit) || (f3 & right_bit);
    f1 = any ? uint8_t(f1 | either_bit) : uint8_t(f1 & ~either_bit);
}

// Lock keys toggle on the press; the held bit keeps a repeat from toggling again.
void lock_key(Machine& m, bool release, uint8_t held_bit, uint8_t state_bit) {
    uint8_t& f2 = bda(m, pc::BDA_KBD_FLAGS2);
    if (release) {
        f2 = uint8_t(f2 & ~held_bit);
        return;
    }
    if (f2 & held_bit) return;
    f2 = uint8_t(f2 | held_bit);
    bda(m, pc::BDA_KBD_FLAGS1) ^= state_bit;
    update_leds(m);
}

void control_break(Machine& m) {
    bda(m, pc::BDA_KBD_FLAGS2) &= uint8_t(~KF2_PAUSE);
    bios_buffer_flush(m);
    bda(m, BDA_BREAK_FLAG) = 0x80;
    pc::Regs r{};
    m.software_interrupt(0x1B, r);
    store_key(m, 0x0000);
}

void system_request(Machine& m, bool release) {
    uint8_t& f2 = bda(m, pc::BDA_KBD_FLAGS2);
    if (!release && (f2 & KF2_SYSRQ_HELD)) return;
    f2 = release ? uint8_t(f2 & ~KF2_SYSRQ_HELD) : uint8_t(f2 | KF2_SYSRQ_HELD);
    pc::Regs r{};
    r.ax = release ? 0x8501 : 0x8500;
    m.software_interrupt(0x15, r);
}

// Alt released: a number typed on the keypad meanwhile becomes a character.
void finish_alt_number(Machine& m) {
    if (bda(m, pc::BDA_KBD_FLAGS1) & KF1_ALT) return;
    uint8_t value = bda(m, pc::BDA_ALT_KEYPAD);
    bda(m, pc::BDA_ALT_KEYPAD) = 0;
    if (value) store_key(m, value);
}

// Shift, Ctrl, Alt, the lock keys and other keys that only change state.
// Returns whether `make` was one of them.
bool state_key(Machine& m, uint8_t make, bool release, bool e0) {
    uint8_t& f1 = bda(m, pc::BDA_KBD_FLAGS1);
    switch (make) {
        case 0x2A:
        case 0x36: {
            if (e0) return true;  // the keyboard's fake shifts around grey keys and PrtSc
            uint8_t bit = make == 0x2A ? KF1_LSHIFT : KF1_RSHIFT;
            f1 = release ? uint8_t(f1 & ~bit) : uint8_t(f1 | bit);
            return true;
        }
        case 0x1D:
            side_modifier(m, release, e0, KF2_LCTRL, KF3_RCTRL, KF1_CTRL);
            return true;
        case 0x38:
            side_modifier(m, release, e0, KF2_LALT, KF3_RALT, KF1_ALT);
            if (release) finish_alt_number(m);
            return true;
        case 0x3A:
            lock_key(m, release, KF2_CAPS_HELD, KF1_CAPS);
            return true;
        case 0x45:
            lock_key(m, release, KF2_NUM_HELD, KF1_NUM);
            return true;
        case 0x46:
            if (!release && (f1 & KF1_CTRL)) control_break(m);
            else if (!e0) lock_key(m, release, KF2_SCROLL_HELD, KF1_SCROLL);
            return true;
        case 0x54:
            system_request(m, release);
            return true;
        default:
            return false;
    }
}

// Ins toggles the insert state once per press; its repeats while held type nothing.
bool press_insert(Machine& m) {
    uint8_t& f2 = bda(m, pc::BDA_KBD_FLAGS2);
    if (f2 & KF2_INSERT_HELD) return false;
    f2 |= KF2_INSERT_HELD;
    bda(m, pc::BDA_KBD_FLAGS1) ^= KF1_INSERT;
    return true;
}

void grey_key(Machine& m, uint8_t make, bool ctrl, bool alt) {
    if (make == 0x37) {  // PrtSc
        if (ctrl) {
            store_key(m, 0x7200);
        } else {
            pc::Regs r{};
            m.software_interrupt(0x05, r);
        }
        return;
    }
    if (make == 0x52 && !alt && !ctrl && !press_insert(m)) return;
    if (uint16_t word = grey_key_word(make, ctrl, alt)) store_key(m, word);
}

void keypad_key(Machine& m, uint8_t make, bool ctrl, bool alt, const KeyWords& k) {
    if (alt) {
        int digit = keypad_digit(make);
        uint8_t& value = bda(m, pc::BDA_ALT_KEYPAD);
        if (digit >= 0) value = uint8_t(value * 10 + digit);
        return;
    }
    if (ctrl) {
        store_key(m, k.ctrl);
        return;
    }
    bool numeric = ((bda(m, pc::BDA_KBD_FLAGS1) & KF1_NUM) != 0) != shift_down(m);
    if (make == 0x52 && !numeric && !press_insert(m)) return;
    uint16_t digit = keypad_digit_word(make);
    store_key(m, numeric && digit ? digit : k.normal);
}

constexpr uint8_t MAKE_DEL = 0x53;
constexpr uint16_t BDA_RESET_FLAG = 0x72;
constexpr uint16_t WARM_BOOT = 0x1234;  // the reset flag of a restart from the keyboard

// A make code of a key that types: Alt before Ctrl before Shift.
void typing_key(Machine& m, uint8_t make, bool e0) {
    uint8_t f1 = bda(m, pc::BDA_KBD_FLAGS1);
    bool alt = f1 & KF1_ALT, ctrl = f1 & KF1_CTRL;
    if (ctrl && alt && make == MAKE_DEL) {  // Ctrl+Alt+Del, either Del key
        m.mem.write16((uint32_t(pc::BDA_SEG) << 4) + BDA_RESET_FLAG, WARM_BOOT);
        m.request_restart();
        return;
    }
    if (e0) {
        grey_key(m, make, ctrl, alt);
        return;
    }
    const KeyWords* k = key_words(make);
    if (!k) return;
    if (keypad_digit_word(make)) {
        keypad_key(m, make, ctrl, alt, *k);
        return;
    }
    uint16_t word;
    if (alt) {
        bda(m, pc::BDA_ALT_KEYPAD) = 0;
        word = k->alt;
    } else if (ctrl) {
        word = k->ctrl;
    } else {
        bool upper = shift_down(m);
        if ((f1 & KF1_CAPS) && is_letter_key(make)) upper = !upper;
        word = upper ? k->shift : k->normal;
    }
    if (word) store_key(m, word);
}

// Processes one byte; returns whether it started a pause the caller must wait out.
bool process_byte(Machine& m, uint8_t code) {
    uint8_t& f2 = bda(m, pc::BDA_KBD_FLAGS2);
    uint8_t& f3 = bda(m, pc::BDA_KBD_FLAGS3);
    if (code == 0xE0) {
        f3 |= KF3_E0;
        return false;
    }
    if (code == 0xE1) {
        f3 |= KF3_E1;
        return false;
    }
    bool e0 = f3 & KF3_E0;
    f3 = uint8_t(f3 & ~KF3_E0);
    if (code == 0xFA || code == 0xFE) {  // the keyboard acknowledges a command / asks for a resend
        bda(m, pc::BDA_KBD_LEDS) |= code == 0xFA ? LED_ACK : LED_RESEND;
        return false;
    }
    if (code == 0x00 || code == 0xFF) return false;  // keyboard overrun
    uint8_t make = uint8_t(code & 0x7F);
    bool release = code & 0x80;
    if (f3 & KF3_E1) {  // E1 1D 45 / E1 9D C5
        if (make == 0x1D) return false;
        f3 = uint8_t(f3 & ~KF3_E1);
        if (make == 0x45) {
            if (release || (f2 & KF2_PAUSE)) return false;
            f2 |= KF2_PAUSE;
            return true;
        }
    }
    if (state_key(m, make, release, e0)) return false;
    if (release) {
        if (make == 0x52) f2 = uint8_t(f2 & ~KF2_INSERT_HELD);
        return false;
    }
    if (f2 & KF2_PAUSE) {  // the key that ends a pause types nothing
        f2 = uint8_t(f2 & ~KF2_PAUSE);
        return false;
    }
    typing_key(m, make, e0);
    return false;
}

// Pause: the BIOS waits inside the interrupt, with the keyboard interrupt free
// again, until a key ends the pause. Each interrupt that began a pause waits
// in it, as a real BIOS's loop does: a pause begun in code that runs inside an
// earlier wait (a resident program's window opened from the keyboard
// interrupt) holds that code too.
void wait_while_paused(Machine& m) {
    if (!m.on_cpu()) return;
    m.set_interrupts_enabled(true);
    while (bda(m, pc::BDA_KBD_FLAGS2) & KF2_PAUSE) {
        m.note_key_wait();
        m.idle();
    }
}

void keyboard_interrupt(pc::Regs& r) {
    Machine& m = Machine::current();
    m.out(pc::PORT_KBD_STATUS, 0xAD);  // keyboard off while the byte is handled
    uint8_t code = m.in(pc::PORT_KBD_DATA);
    pc::Regs intercept = r;
    intercept.ax = pc::word(0x4F, code);
    intercept.set_carry(true);
    m.software_interrupt(0x15, intercept);
    bool paused = intercept.carry() && process_byte(m, intercept.al());
    m.set_interrupts_enabled(false);
    m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
    m.out(pc::PORT_KBD_STATUS, 0xAE);
    if (paused) wait_while_paused(m);
}

}  // namespace

void install_keyboard_interrupt(Machine& m) {
    m.set_vector(0x09, m.add_system_entry(BIOS_SEG, &keyboard_interrupt));
}

}  // namespace sim
