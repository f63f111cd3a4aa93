// STACKUSE: how deep the resident controller's two stacks were ever used, read
// from the paint its start-up left where they were never used: the stack its
// interrupt entries run on (just below its global record) and the popup stack
// (behind the record, up to the end of its memory block). Not part of the
// system: the DOSBox tests run it after the deepest login path.
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/real/helper/stackuse.h"
#include "rt/conout.h"
#include "tsr/state.h"
#include "up/qmfkti15.h"

namespace realdos {

namespace {

constexpr uint8_t STACK_PAINT = 0x5A;
constexpr uint16_t ENTRY_STACK_BYTES = tsr::ENTRY_STACK_SIZE;
constexpr uint16_t POPUP_STACK_BYTES = tsr::POPUP_STACK_SIZE;

// Bytes of [from, from + size) in use, counted from the top down to the
// lowest byte that is not paint.
uint16_t used(uint16_t seg, uint16_t from, uint16_t size) {
    uint16_t at = 0;
    while (at < size && pc::peekb(seg, uint16_t(from + at)) == STACK_PAINT) ++at;
    return uint16_t(size - at);
}

void out_number(uint16_t n) {
    char digits[6];
    int i = 6;
    do {
        digits[--i] = char('0' + n % 10);
        n = uint16_t(n / 10);
    } while (n);
    rt::out_text(digits + i, size_t(6 - i));
}

void report(const char* what, uint16_t n, uint16_t of) {
    rt::out_text(what);
    out_number(n);
    rt::out_text(" of ");
    out_number(of);
    rt::out_text(" bytes\n");
}

int stackuse_main() {
    pc::Regs r = up::qm_int15(up::FKT_GET_SEGMENT);
    if ((r.ch() & 0x0F) != up::ST_TSR_ANSWERED) {
        rt::out_text("STACKUSE: no controller\n");
        return 1;
    }
    uint16_t psp = r.es;  // the real program's segment is its PSP's
    uint32_t block = uint32_t(pc::peekw(uint16_t(psp - 1), 3)) * 16;
    uint32_t record = block - ((sizeof(tsr::State) + POPUP_STACK_BYTES + 15) & ~15u);
    report("entry stack used: ", used(psp, uint16_t(record - ENTRY_STACK_BYTES), ENTRY_STACK_BYTES),
           ENTRY_STACK_BYTES);
    report("popup stack used: ", used(psp, uint16_t(record + sizeof(tsr::State)), POPUP_STACK_BYTES),
           POPUP_STACK_BYTES);
    return 0;
}

}  // namespace

extern const pc::ProgramImage stackuse_image = {&stackuse_main, 0, 0};

}  // namespace realdos
