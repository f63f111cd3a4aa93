// Interrupt handlers of a Windows module: the run-time entries' handlers
// called as interrupt entries (interrupts.S), and passing a call on.
#include "pc/cpu.h"
#include "pc/program.h"
#include "pc/realwin/realwin.h"

extern "C" {
extern char realwin_interrupt_entries[];
__attribute__((regparm(0))) void realwin_interrupt(uint32_t entry, pc::Regs* r);
}

namespace {

constexpr uint16_t ENTRY_BYTES = 8;

// The record an interrupt entry passes, followed by where jump_to sends the call on.
struct EntryFrame {
    pc::Regs r;
    pc::FarPtr chain;
};

uint16_t near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

void realwin_interrupt(uint32_t entry, pc::Regs* r) {
    if (pc::Handler h = realwin::dynamic_handler(uint16_t(entry))) h(*r);
}

namespace realwin {

pc::FarPtr interrupt_entry(uint16_t k) {
    return pc::FarPtr{uint16_t(near(realwin_interrupt_entries) + k * ENTRY_BYTES), pc::code_segment()};
}

bool is_interrupt_entry(pc::FarPtr p, uint16_t& k) {
    uint16_t first = near(realwin_interrupt_entries);
    if (p.seg != pc::code_segment() || p.off < first || (p.off - first) % ENTRY_BYTES != 0) return false;
    k = uint16_t((p.off - first) / ENTRY_BYTES);
    return k < DYNAMIC_ENTRIES;
}

}  // namespace realwin

namespace pc {

void jump_to(FarPtr target, Regs& r) { reinterpret_cast<EntryFrame&>(r).chain = target; }

}  // namespace pc
