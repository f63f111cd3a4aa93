// Interrupts, handlers, the interrupt flag, ports and the stack.
#pragma once
#include "pc/types.h"

namespace pc {

// A routine of the running program that can be reached through a far address
// (an interrupt handler or a far-called routine).
using Handler = void (*)(Regs& r);

// Each program has room for this many distinct entries.
constexpr int MAX_ENTRIES = 16;

// The far address of `h` inside the running program's code segment. The same
// handler always gets the same address within one program run. Null (0:0)
// once the program already has MAX_ENTRIES other entries.
FarPtr make_entry(Handler h);

// INT n: push the flags, clear IF, call the handler the vector table names.
// On return `r` holds the handler's registers and the flags it returned; IF is
// what those flags say. CF/ZF of `r.flags` on entry are the caller's flags.
void int86(uint8_t n, Regs& r);

// Pass the call on: jump to `target` with the registers and the flags image as
// they are. This is the handler's last act on its own `r` (the record its
// entry received): it returns right after without touching `r`, and the jump
// happens as its entry leaves, in place of the interrupt return.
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

// The stack. Nothing switches it under compiled code: a routine that needs
// another stack is called on it. `call_on_stack` runs fn(arg) with SS:SP =
// `top` and returns on the caller's stack. On real DOS `top` must lie in the
// running program's own segment (compiled code needs SS = DS). Returns 0, or
// -1 when `top` cannot be used (then fn is not called).
using StackRoutine = void (*)(void* arg);
int call_on_stack(FarPtr top, StackRoutine fn, void* arg);

// SS:SP of the code the running handler interrupted, as its entry found it;
// outside handlers, the running program's own stack.
FarPtr interrupted_stack();

}  // namespace pc
