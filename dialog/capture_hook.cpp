#include "dialog/capture_hook.h"

#include "dialog/program_data.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "up/in_tabuf.h"
#include "up/mani_tst.h"

namespace dialog {

namespace {

constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t RELEASE_BIT = 0x80;
constexpr uint8_t BIOS_PREFIX_FLAGS = 0x03;  // 0496h: last byte was E0h (bit 1) / E1h (bit 0)

constexpr uint8_t KEY_LSHIFT = 0x2A, KEY_RSHIFT = 0x36, KEY_ALT = 0x38, KEY_CTRL = 0x1D;
constexpr uint8_t KEY_PRINT = 0x37, KEY_DELETE = 0x53;

int16_t before(int16_t i) { return i == 0 ? int16_t(CAPTURE_RING - 1) : int16_t(i - 1); }
int16_t after(int16_t i) { return i == CAPTURE_RING - 1 ? 0 : int16_t(i + 1); }

bool is_modifier(uint8_t make) {
    return make == KEY_LSHIFT || make == KEY_RSHIFT || make == KEY_ALT || make == KEY_CTRL;
}

// Keys whose press must not reach the BIOS in capture mode: the lock keys,
// F10 to F12, and with the E0 prefix PrintScreen and the grey Delete.
bool is_withheld(uint8_t make, uint16_t stat) {
    switch (make) {
    case 0x45: case 0x3A: case 0x46: case 0x44: case 0x57: case 0x58: return true;
    case KEY_PRINT: case KEY_DELETE: return (stat & up::TST_E0) != 0;
    default: return false;
    }
}

bool is_shift_chord(uint8_t newest, uint8_t code) {
    return (newest == KEY_LSHIFT && code == KEY_RSHIFT) || (newest == KEY_RSHIFT && code == KEY_LSHIFT);
}

void post(uint16_t key_word) { up::in_tabuf(key_word); }  // a full buffer drops it

uint16_t marker(uint8_t make) { return uint16_t((make << 8) | KEY_MARKER_CHAR); }

// The BIOS never sees the byte; its prefix flags must not pair the next byte
// with a prefix that came before this one.
void swallow() {
    pc::cli();
    pc::set_bda_byte(pc::BDA_KBD_FLAGS3, uint8_t(pc::bda_byte(pc::BDA_KBD_FLAGS3) & ~BIOS_PREFIX_FLAGS));
    pc::send_eoi();
}

void chain(const CaptureHook& h, pc::Regs& r) { pc::jump_to(h.saved, r); }

// The BIOS processes the byte and acknowledges the interrupt; we go on after it.
void call_bios(const CaptureHook& h, const pc::Regs& r) {
    pc::Regs copy = r;
    pc::call_as_interrupt(h.saved, copy);
}

// Break codes, prefix bytes and repeats. Capture mode withholds from the BIOS
// what belongs to a withheld press. Pass-through mode passes them all: the
// presses reached the BIOS, so their releases must too, or the BIOS would
// think a lock key is still held and ignore its next press.
void other_code(const CaptureHook& h, uint8_t code, pc::Regs& r) {
    if (!h.DontScan && is_withheld(uint8_t(code & ~RELEASE_BIT), up::int_tsta())) return swallow();
    chain(h, r);
}

void make_code(CaptureHook& h, uint8_t code, pc::Regs& r) {
    uint16_t stat = up::int_tsta();  // before the BIOS has seen this code
    h.byscanbuf[h.xin] = code;
    h.wtstat[h.xin] = stat;
    int16_t prev = before(h.xin);
    if (h.byscanbuf[prev] == code && h.wtstat[prev] == stat) return other_code(h, code, r);  // repeating
    if (h.DontScan) h.xout = h.xin;
    h.xin = after(h.xin);
    if (h.DontScan) return chain(h, r);
    if (is_withheld(code, stat)) {
        post(marker(code));
        return swallow();
    }
    call_bios(h, r);
    if (!is_modifier(code)) post(marker(code));
}

// The newest entry is a modifier pressed with nothing after it yet.
void after_modifier(CaptureHook& h, uint8_t newest, uint8_t code, pc::Regs& r) {
    if (code == uint8_t(newest | RELEASE_BIT)) {  // released alone
        if (h.DontScan) {
            h.xout = h.xin;
            return chain(h, r);
        }
        call_bios(h, r);
        return post(marker(newest));
    }
    if (code & RELEASE_BIT) return other_code(h, code, r);
    if (code == newest) return other_code(h, code, r);  // held: its repeats are no new key
    h.xin = before(h.xin);  // the key pressed with the modifier takes its place
    make_code(h, code, r);
}

void capture_routine(pc::Regs& r) {
    CaptureHook& h = data().hook;
    uint8_t code = pc::inb(pc::PORT_KBD_DATA);
    if (h.xin != h.xout) {
        uint8_t newest = h.byscanbuf[before(h.xin)];
        if (is_shift_chord(newest, code)) {
            h.xout = h.xin;
            post(KEY_SHIFT_CHORD);
            return swallow();
        }
        if (is_modifier(newest)) return after_modifier(h, newest, code, r);
    }
    if (code & RELEASE_BIT) return other_code(h, code, r);
    make_code(h, code, r);
}

void empty_ring(CaptureHook& h) {
    uint16_t flags = pc::save_flags();
    pc::cli();
    for (int i = 0; i < CAPTURE_RING; ++i) {
        h.byscanbuf[i] = 0;
        h.wtstat[i] = 0;
    }
    h.xin = h.xout = 0;
    h.xmax = CAPTURE_RING;
    pc::restore_flags(flags);
}

}  // namespace

void start_scan(CaptureHook& hook) {
    empty_ring(hook);
    if (hook.hooked) return;
    hook.saved = pc::dos_get_vector(KEYBOARD_VECTOR);
    pc::dos_set_vector(KEYBOARD_VECTOR, pc::make_entry(&capture_routine));
    hook.hooked = 1;
}

void end_scan(CaptureHook& hook) {
    if (!hook.hooked) return;
    pc::dos_set_vector(KEYBOARD_VECTOR, hook.saved);
    hook.hooked = 0;
}

bool capture_pending(const CaptureHook& hook) { return hook.xin != hook.xout; }

void capture_take(CaptureHook& hook, uint8_t& scan, uint16_t& stat) {
    scan = 0;
    stat = 0;
    if (!capture_pending(hook)) return;
    scan = hook.byscanbuf[hook.xout];
    stat = hook.wtstat[hook.xout];
    hook.xout = after(hook.xout);
}

}  // namespace dialog
