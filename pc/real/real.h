// What the real-mode platform files share.
#pragma once
#include <stdint.h>

namespace real {

// The offset of an object of the program (DS = SS) in its segment.
inline uint16_t near_offset(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

// The program's data segment (DS = SS; CS too in one-segment programs).
inline uint16_t own_segment() {
    uint16_t ds;
    asm volatile("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// What the start-up fills the stack with, to see how much of it was used.
constexpr uint8_t STACK_MARK = 0x5A;

}  // namespace real

extern "C" {
extern uint16_t real_entry_top;
extern uint16_t real_psp, real_code_segment;  // set by the start-up; the code segment holds the entries
extern char real_stack_top[];
extern char real_stack_bottom[];  // the stack's lowest byte; painted 5Ah where it was never used
[[noreturn]] __attribute__((regparm(0))) void real_int21_final(uint16_t ax, uint16_t dx);
}
