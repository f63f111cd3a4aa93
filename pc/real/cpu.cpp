// The platform layer's CPU calls on real DOS: entries, interrupts, flags,
// ports and stacks (the machine code is in entry.S).
#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "pc/real/real.h"

extern "C" {
pc::Handler real_handlers[pc::MAX_ENTRIES];
uint16_t real_entry_top;
pc::FarPtr real_interrupted_stack;
extern char real_entry_stubs[];
// Machine code of entry.S: arguments on the stack.
__attribute__((regparm(0))) uint16_t real_far_interrupt(pc::FarPtr target, pc::Regs* r, uint16_t image);
__attribute__((regparm(0))) void real_call_on_stack(uint16_t sp, pc::StackRoutine fn, void* arg);
}

namespace pc {

namespace {

constexpr uint16_t STUB_BYTES = 8;
int entry_count;

// The record an entry passes to its handler, followed by where jump_to sends
// the call on (0:0: return from the interrupt).
struct EntryFrame {
    Regs r;
    FarPtr chain;
};

uint16_t stack_segment() {
    uint16_t ss;
    asm volatile("movw %%ss, %0" : "=r"(ss));
    return ss;
}

}  // namespace

FarPtr make_entry(Handler h) {
    int i = 0;
    while (i < entry_count && real_handlers[i] != h) ++i;
    if (i == entry_count) {
        if (i == MAX_ENTRIES) return FarPtr{0, 0};
        real_handlers[entry_count++] = h;
    }
    return FarPtr{uint16_t(real::near_offset(real_entry_stubs) + i * STUB_BYTES), code_segment()};
}

void int86(uint8_t n, Regs& r) {
    FarPtr target{peekw(0, uint16_t(n * 4)), peekw(0, uint16_t(n * 4 + 2))};
    constexpr uint16_t CALLER_FLAGS = FLAG_CF | FLAG_ZF;
    uint16_t image = uint16_t((save_flags() & ~CALLER_FLAGS) | (r.flags & CALLER_FLAGS));
    r.flags = real_far_interrupt(target, &r, image);
}

void jump_to(FarPtr target, Regs& r) { reinterpret_cast<EntryFrame&>(r).chain = target; }

uint16_t call_as_interrupt(FarPtr target, Regs& r) {
    uint16_t own = r.flags;
    uint16_t result = real_far_interrupt(target, &r, save_flags());
    r.flags = own;
    return result;
}


uint8_t inb(uint16_t port) {
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}
void outb(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

int call_on_stack(FarPtr top, StackRoutine fn, void* arg) {
    uint16_t ss = stack_segment();
    uint32_t off = (uint32_t(top.seg - ss) << 4) + top.off;
    if (top.seg < ss || off > 0xFFFE) return -1;
    real_call_on_stack(uint16_t(off), fn, arg);
    return 0;
}

FarPtr interrupted_stack() {
    if (!is_null(real_interrupted_stack)) return real_interrupted_stack;
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    return FarPtr{sp, stack_segment()};
}

}  // namespace pc
