#include "up/in_tabuf.h"

#include "pc/cpu.h"
#include "pc/memory.h"

namespace up {

int in_tabuf(uint16_t key_word) {
    pc::cli();
    uint16_t start = pc::bda_word(pc::BDA_KBD_START);
    uint16_t last = uint16_t(pc::bda_word(pc::BDA_KBD_END) - 2);
    uint16_t tail = pc::bda_word(pc::BDA_KBD_TAIL);
    uint16_t before_head = uint16_t(pc::bda_word(pc::BDA_KBD_HEAD) - 2);
    if (before_head < start) before_head = last;
    // A tail outside the buffer (pointers not set up) is treated as full, so
    // that nothing is written elsewhere in the BIOS data area.
    if (tail == before_head || tail < start || tail > last) {
        pc::sti();
        return TABUF_FULL;
    }
    pc::pokew(pc::BDA_SEG, tail, key_word);
    tail = uint16_t(tail + 2);
    if (tail > last) tail = start;
    pc::set_bda_word(pc::BDA_KBD_TAIL, tail);
    pc::sti();
    return 0;
}

bool tabuf_empty() { return pc::bda_word(pc::BDA_KBD_HEAD) == pc::bda_word(pc::BDA_KBD_TAIL); }

void tabuf_clear() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
    pc::restore_flags(saved);
}

}  // namespace up
