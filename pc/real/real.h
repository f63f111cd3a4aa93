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

// The program's data segment register: CS = DS on DOS; the Windows build
// shares the DOS calls of this folder and has a data segment of its own.
inline uint16_t own_data_segment() {
    uint16_t ds;
    asm volatile("movw %%ds, %0" : "=r"(ds));
    return ds;
}

}  // namespace real

extern "C" {
extern uint16_t real_entry_top;
extern char real_stack_top[];
[[noreturn]] __attribute__((regparm(0))) void real_int21_final(uint16_t ax, uint16_t dx);
}
