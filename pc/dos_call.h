// INT 21h with AX and the other registers of `r`, and the result code the
// DOS calls return: 0, or the error code in AX when CF is set.
#pragma once
#include "pc/cpu.h"
#include "pc/dos.h"

namespace pc {

inline Regs dos_call(uint16_t ax, Regs r = Regs{}) {
    r.ax = ax;
    int86(0x21, r);
    return r;
}

inline int dos_result(const Regs& r) { return r.carry() ? (r.ax ? r.ax : DOSERR_FUNCTION) : 0; }

// The same for a call that returns a handle in AX.
inline int dos_handle_result(const Regs& r, uint16_t& handle) {
    if (r.carry()) return dos_result(r);
    handle = r.ax;
    return 0;
}

}  // namespace pc
