// Interrupts, handlers, the interrupt flag, ports and the stack.
#pragma once
#include "pc/types.h"

namespace pc {

// A routine of the running program that can be reached through a far address
// (an interrupt handler or a far-called routine).
using Handler = void (*)(Regs& r);

// The far address of `h` inside the running program's code segment. The same
// handler always gets the same address within one program run.
FarPtr make_entry(Handler h);

// INT n: push the flags, clear IF, call the handler the vector table names.
// On return `r` holds the handler's registers and the flags it returned; IF is
// what those flags say. CF/ZF of `r.flags` on entry are the caller's flags.
void int86(uint8_t n, Regs& r);

// Pass the call on: jump to `target` with the registers and the flags image as
// they are. The calling handler returns right after without touching `r`.
void jump_to(FarPtr target, Regs& r);

// PUSHF + CALL FAR: call `target` as an interrupt and continue. `r` receives the
// target's registers, but `r.flags` (the caller's own return image) is kept; the
// flags the target returned are the result and are now the CPU's flags.
uint16_t call_as_interrupt(FarPtr target, Regs& r);

// The interrupt flag and the flags register.
void cli();
void sti();
uint16_t save_flags();               // PUSHF
void restore_flags(uint16_t flags);  // POPF

// Port input and output.
uint8_t inb(uint16_t port);
void outb(uint16_t port, uint8_t value);

// The stack: SS:SP of the running code. Switching it is what a resident
// program's dispatcher does before it calls into its own context.
FarPtr get_stack();
void set_stack(FarPtr top);

}  // namespace pc
