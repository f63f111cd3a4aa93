// The platform layer's CPU calls on real Windows: software interrupts with
// the INT instruction (protected mode has no vector table to read); the
// flags are pc/real/flags.cpp's.
#include "pc/cpu.h"
#include "pc/realwin/realwin.h"

extern "C" {
__attribute__((regparm(0))) void realwin_int_0x10(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x15(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x16(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x1A(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x21(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x2F(pc::Regs* r);
__attribute__((regparm(0))) void realwin_int_0x33(pc::Regs* r);
}

namespace pc {

namespace {

constexpr uint8_t DOS_SET_VECTOR = 0x25, DOS_GET_VECTOR = 0x35;

// A run-time entry a module gives DOS as an interrupt vector: its handler is
// an interrupt handler, so DOS is given the interrupt entry of that handler
// (and asked for the vector, the module sees the entry it gave).
void to_interrupt_entry(Regs& r) {
    FarPtr given{r.dx, r.ds};
    for (uint16_t k = 0; k < realwin::DYNAMIC_ENTRIES; ++k)
        if (given == realwin::entry_of(uint16_t(realwin::FIRST_DYNAMIC_ENTRY + k))) {
            FarPtr entry = realwin::interrupt_entry(k);
            r.dx = entry.off, r.ds = entry.seg;
            return;
        }
}

void from_interrupt_entry(Regs& r) {
    uint16_t k = 0;
    if (!realwin::is_interrupt_entry(FarPtr{r.bx, r.es}, k)) return;
    FarPtr entry = realwin::entry_of(uint16_t(realwin::FIRST_DYNAMIC_ENTRY + k));
    r.bx = entry.off, r.es = entry.seg;
}

}  // namespace

void int86(uint8_t n, Regs& r) {
    if (n == 0x21 && r.ah() == DOS_SET_VECTOR) to_interrupt_entry(r);
    if (n == 0x21 && r.ah() == DOS_GET_VECTOR) {
        realwin_int_0x21(&r);
        return from_interrupt_entry(r);
    }
    switch (n) {
        case 0x10: return realwin_int_0x10(&r);
        case 0x15: return realwin_int_0x15(&r);
        case 0x16: return realwin_int_0x16(&r);
        case 0x1A: return realwin_int_0x1A(&r);
        case 0x21: return realwin_int_0x21(&r);
        case 0x2F: return realwin_int_0x2F(&r);
        case 0x33: return realwin_int_0x33(&r);
        default: r.set_carry(true);  // not a service a Windows program calls
    }
}


}  // namespace pc
