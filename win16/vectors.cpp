// The session's protected-mode interrupt table: every vector reflects into
// real mode except the keyboard driver (INT 09h) and KERNEL's INT 21h front.
#include "sim/dos/dos.h"
#include "win16/system.h"

namespace win16 {

namespace {

constexpr uint16_t KERNEL_SEG = 0xFC00;

// DOS calls of Windows programs: vectors are the protected-mode ones, 4Ch ends
// the task, TSR and exec are refused (WinExec starts programs), the rest is DOS's.
void kernel_int21(pc::Regs& r) {
    System& s = sys();
    switch (r.ah()) {
        case 0x25: s.pm.vectors[r.al()] = pc::FarPtr{r.dx, r.ds}; return;
        case 0x35: {
            pc::FarPtr v = s.pm.vectors[r.al()];
            r.es = v.seg;
            r.bx = v.off;
            return;
        }
        case 0x4C:
            if (s.current) throw sim::ProgramExit{r.al(), false, 0};
            break;
        case 0x31:
        case 0x4B:
            if (s.current) {
                r.ax = 1;  // invalid function
                r.set_carry(true);
                return;
            }
            break;
        default: break;
    }
    s.m.reflect_to_real_mode(0x21, r);
}

}  // namespace

void install_protected_mode(System& s) {
    sim::Machine& m = s.m;
    for (int n = 0; n < 256; ++n) s.pm.vectors[size_t(n)] = m.reflection_entry(uint8_t(n));
    s.pm.vectors[0x09] = m.add_system_entry(KERNEL_SEG, &keyboard_interrupt);
    s.pm.vectors[0x21] = m.add_system_entry(KERNEL_SEG, &kernel_int21);
    m.set_protected_mode(&s.pm);
}

void remove_protected_mode(System& s) { s.m.set_protected_mode(nullptr); }

}  // namespace win16
