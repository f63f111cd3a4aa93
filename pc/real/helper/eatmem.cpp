// EATMEM KB: stays resident holding all conventional memory but KB
// kilobytes, so that a DOSBox test can run a program on little memory. Not
// part of the system.
#include "pc/real/helper/eatmem.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "rt/conout.h"
#include "rt/process.h"

namespace realdos {

namespace {

constexpr uint16_t MCB_SIZE = 3;  // paragraphs of the block, in its MCB

int eatmem_main() {
    char arg[8];
    uint32_t kb = 0;
    if (!rt::arg_copy(1, arg, sizeof arg) || !arg[0]) {
        rt::out_text("usage: EATMEM KB\n");
        return 1;
    }
    for (const char* p = arg; *p; ++p) {
        if (*p < '0' || *p > '9') {
            rt::out_text("EATMEM: KB is a number\n");
            return 1;
        }
        kb = kb * 10 + uint32_t(*p - '0');
    }
    uint16_t psp = pc::dos_get_psp(), segment = 0, largest = 0;
    uint16_t own = pc::peekw(uint16_t(psp - 1), MCB_SIZE);
    pc::dos_allocate(0xFFFF, segment, largest);  // fails, telling the largest free block
    uint32_t leave = (kb * 1024) / 16;
    if (largest <= leave + 1) {
        rt::out_text("EATMEM: less memory than that is free already\n");
        return 1;
    }
    // Our block grows over the free one up to what is to stay free (its MCB included).
    pc::dos_keep_resident(0, uint16_t(own + largest - leave - 1));
}

}  // namespace

extern const pc::ProgramImage eatmem_image = {&eatmem_main, 4096, 0};

}  // namespace realdos
