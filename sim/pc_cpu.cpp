// The platform layer's CPU, port, memory and program calls on the virtual PC.
#include <cstring>

#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/dos/dos.h"
#include "sim/dos/programs.h"
#include "sim/boot.h"
#include "sim/machine.h"

namespace pc {

using sim::Machine;

namespace {
// Charged on each int86 call before the interrupt is dispatched; the other calls here charge
// nothing themselves.
constexpr sim::Clock CALL_COST = 1;
}

// Gives a handler an address in the running program's code segment, one four-byte slot per
// distinct handler, so the third one gets offset 8. Asking again for the same handler finds its
// old slot and uses up no new one. With no program running the machine makes a system entry
// instead. 0:0 means no slot was left, so callers must check for it.
FarPtr make_entry(Handler h) {
    Machine& m = Machine::current();
    sim::Instance* inst = m.running_instance();
    if (!inst) return m.add_system_entry(sim::BIOS_SEG_FOR_HOST, h);
    int i = 0;
    while (i < inst->entry_count && inst->entries[i] != h) ++i;
    uint16_t off = uint16_t(i * 4);
    // Asked again (a hook procedure naming itself on every call): its entry
    // stands until the instance is released.
    if (i < inst->entry_count) return FarPtr{off, inst->code_seg};
    // The segments count 16-byte paragraphs, so a gap of 2 between code and data is 32 bytes and
    // holds eight slots; a ninth at offset 32 would run into the data segment. The test against
    // MAX_ENTRIES must come before the store below, which would otherwise write past the array.
    uint32_t code_bytes = uint32_t(inst->data_seg - inst->code_seg) * 16;
    if (i == MAX_ENTRIES || off + 4u > code_bytes) return FarPtr{0, 0};
    inst->entries[inst->entry_count++] = h;
    return m.add_entry(FarPtr{off, inst->code_seg}, h, inst);
}

void int86(uint8_t n, Regs& r) {
    Machine& m = Machine::current();
    m.charge(CALL_COST);
    m.software_interrupt(n, r);
}

void jump_to(FarPtr target, Regs& r) { Machine::current().call_entry(target, r); }

uint16_t call_as_interrupt(FarPtr target, Regs& r) { return Machine::current().call_as_interrupt(target, r); }

void cli() { Machine::current().set_interrupts_enabled(false); }
void sti() { Machine::current().set_interrupts_enabled(true); }
uint16_t save_flags() { return Machine::current().flags_image(); }
// Just the interrupt flag is put back; the other bits of the image are ignored.
void restore_flags(uint16_t flags) { Machine::current().set_interrupts_enabled((flags & FLAG_IF) != 0); }

uint8_t inb(uint16_t port) { return Machine::current().in(port); }
void outb(uint16_t port, uint8_t value) { Machine::current().out(port, value); }

// Returns -1 without having called `fn` when no program runs or `top` lies outside the allowed
// range, and 0 once `fn` has run.
int call_on_stack(FarPtr top, StackRoutine fn, void* arg) {
    Machine& m = Machine::current();
    sim::Instance* inst = m.running_instance();
    if (!inst) return -1;
    // The virtual PC has no segment limit to keep: any stack above the PSP in
    // DOS memory (conventional or upper) serves.
    uint32_t memory_end = uint32_t(m.dos->upper_memory ? sim::UPPER_TOP : sim::MEMORY_TOP) << 4;
    // The range includes its lower end and leaves out its upper one: with a PSP at 1000h, linear
    // 10000h is the lowest address taken, and `memory_end` itself is refused.
    if (linear(top) < (uint32_t(inst->psp) << 4) || linear(top) >= memory_end) return -1;
    pc::FarPtr saved = m.stack();
    m.set_stack(top);
    fn(arg);
    m.set_stack(saved);
    return 0;
}

FarPtr interrupted_stack() { return Machine::current().stack(); }

uint8_t peekb(uint16_t seg, uint16_t off) { return Machine::current().cpu_read8((uint32_t(seg) << 4) + off); }
// The address is made linear before the second byte is found, so a word at 1000h:FFFFh comes from
// 1FFFFh and 20000h and does not wrap to offset 0. If either byte is not plain memory, both go
// through cpu_read8, low byte first.
uint16_t peekw(uint16_t seg, uint16_t off) {
    Machine& m = Machine::current();
    uint32_t a = (uint32_t(seg) << 4) + off;
    if (m.is_plain(a, 2)) return m.mem.read16(a);
    return uint16_t(m.cpu_read8(a) | (m.cpu_read8(a + 1) << 8));
}
void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    Machine::current().cpu_write8((uint32_t(seg) << 4) + off, value);
}
// Follows peekw: one word store when both bytes are plain, else two byte writes with the low byte
// first.
void pokew(uint16_t seg, uint16_t off, uint16_t value) {
    Machine& m = Machine::current();
    uint32_t a = (uint32_t(seg) << 4) + off;
    if (m.is_plain(a, 2)) return m.mem.write16(a, value);
    m.cpu_write8(a, uint8_t(value));
    m.cpu_write8(a + 1, uint8_t(value >> 8));
}


void far_read(FarPtr src, void* dst, uint16_t count) {
    Machine& m = Machine::current();
    auto* d = static_cast<uint8_t*>(dst);
    // The direct copy needs the whole range to be plain; a single byte that is not sends all of it
    // through the byte loop.
    if (m.is_plain(linear(src), count)) return void(std::memcpy(d, m.mem.at(linear(src)), count));
    for (uint16_t i = 0; i < count; ++i) d[i] = m.cpu_read8(linear(src) + i);
}

void far_write(FarPtr dst, const void* src, uint16_t count) {
    Machine& m = Machine::current();
    auto* s = static_cast<const uint8_t*>(src);
    if (m.is_plain(linear(dst), count)) return void(std::memcpy(m.mem.at(linear(dst)), s, count));
    for (uint16_t i = 0; i < count; ++i) m.cpu_write8(linear(dst) + i, s[i]);
}

void far_copy(FarPtr dst, FarPtr src, uint16_t count) {
    Machine& m = Machine::current();
    // Linear addresses show an overlap even when the two pointers use different segments.
    uint32_t d = linear(dst), s = linear(src);
    // memmove copies overlapping ranges as the byte loops below do.
    if (m.is_plain(d, count) && m.is_plain(s, count))
        return void(std::memmove(m.mem.at(d), m.mem.at(s), count));
    // When the target starts inside the source, the copy runs from the end. With s = 100, d = 102
    // and count = 4, going forward would overwrite 102 before it had been read.
    if (d > s && d < s + count) {
        for (uint16_t i = count; i > 0; --i) m.cpu_write8(d + i - 1, m.cpu_read8(s + i - 1));
    } else {
        for (uint16_t i = 0; i < count; ++i) m.cpu_write8(d + i, m.cpu_read8(s + i));
    }
}

// Points at offset 0 of the data segment, which is why globals_offset returns 0; null when no
// program runs.
void* globals() {
    Machine& m = Machine::current();
    sim::Instance* inst = m.running_instance();
    return inst ? m.mem.at(inst->data_seg, 0) : nullptr;
}

uint16_t code_segment() {
    sim::Instance* inst = Machine::current().running_instance();
    return inst ? inst->code_seg : 0;
}

uint16_t data_segment() {
    sim::Instance* inst = Machine::current().running_instance();
    return inst ? inst->data_seg : 0;
}

uint16_t globals_offset() { return 0; }

}  // namespace pc
