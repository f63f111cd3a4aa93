/*
 * Works on the ring of key words directly in guest memory and keeps no copy on the host, so
 * changes that programs make to the pointers take effect at once. Storing moves only the tail,
 * taking only the head.
 */
#include "sim/keyboard/bios_buffer.h"

#include "pc/memory.h"
#include "sim/machine.h"

namespace sim {

namespace {

uint32_t bda(uint16_t off) { return (uint32_t(pc::BDA_SEG) << 4) + off; }
uint16_t read(Machine& m, uint16_t off) { return m.mem.read16(bda(off)); }
void write(Machine& m, uint16_t off, uint16_t v) { m.mem.write16(bda(off), v); }

// Wraps at the end offset, which is itself outside the ring: with a ring from 1Eh to 3Eh, 3Ch is
// followed by 1Eh.
uint16_t advance(Machine& m, uint16_t pos) {
    pos = uint16_t(pos + 2);
    return pos >= read(m, pc::BDA_KBD_END) ? read(m, pc::BDA_KBD_START) : pos;
}

}  // namespace

bool bios_buffer_empty(Machine& m) { return read(m, pc::BDA_KBD_HEAD) == read(m, pc::BDA_KBD_TAIL); }

bool bios_buffer_store(Machine& m, uint16_t word) {
    uint16_t tail = read(m, pc::BDA_KBD_TAIL);
    uint16_t next = advance(m, tail);
    if (next == read(m, pc::BDA_KBD_HEAD)) return false;
    write(m, tail, word);
    write(m, pc::BDA_KBD_TAIL, next);
    return true;
}

uint16_t bios_buffer_head_word(Machine& m) { return read(m, read(m, pc::BDA_KBD_HEAD)); }

bool bios_buffer_peek(Machine& m, uint16_t& word) {
    if (bios_buffer_empty(m)) return false;
    word = bios_buffer_head_word(m);
    return true;
}

bool bios_buffer_take(Machine& m, uint16_t& word) {
    if (!bios_buffer_peek(m, word)) return false;
    write(m, pc::BDA_KBD_HEAD, advance(m, read(m, pc::BDA_KBD_HEAD)));
    return true;
}

void bios_buffer_flush(Machine& m) {
    uint16_t start = read(m, pc::BDA_KBD_START);
    write(m, pc::BDA_KBD_HEAD, start);
    write(m, pc::BDA_KBD_TAIL, start);
}

int bios_buffer_count(Machine& m) {
    int n = 0;
    // The bound on n ends the walk even when the tail holds an offset that the steps never meet.
    for (uint16_t p = read(m, pc::BDA_KBD_HEAD); p != read(m, pc::BDA_KBD_TAIL) && n < 0x8000; p = advance(m, p)) ++n;
    return n;
}

}  // namespace sim
