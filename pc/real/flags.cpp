// The interrupt flag and the flags register, the same on real DOS and on real
// Windows (both builds compile this file).
#include "pc/cpu.h"

namespace pc {

void cli() { asm volatile("cli" ::: "memory"); }
void sti() { asm volatile("sti" ::: "memory"); }
uint16_t save_flags() {
    uint16_t f;
    asm volatile("pushfw\n\tpopw %0" : "=r"(f));
    return f;
}
void restore_flags(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "memory", "cc"); }

}  // namespace pc
