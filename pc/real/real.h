// What the real-mode platform files share.
#pragma once
#include <stdint.h>

namespace real {

// The offset of an object of the program (CS = DS = SS) in its segment.
inline uint16_t near_offset(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

// The program's segment: CS = DS = SS.
inline uint16_t own_segment() {
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    return cs;
}

}  // namespace real

extern "C" {
extern uint16_t real_entry_top;
extern char real_stack_top[];
extern char real_stack_bottom[];  // the stack's lowest byte; painted 5Ah where it was never used
[[noreturn]] __attribute__((regparm(0))) void real_int21_final(uint16_t ax, uint16_t dx);
}
