#include "tsr/lifecycle.h"

#include <stddef.h>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "tsr/mouse.h"
#include "up/qmfkti15.h"

namespace tsr {

namespace {

// The interrupts the controller hooks, with the place of each one's record.
struct HookedVector {
    uint8_t number;
    uint16_t offset;
};
constexpr HookedVector HOOKED[] = {
    {0x08, offsetof(State, int08)}, {0x09, offsetof(State, int09)}, {0x13, offsetof(State, int13)},
    {0x15, offsetof(State, int15)}, {0x28, offsetof(State, int28)},
};

// The resident copy is this program: its record lies as far behind its code
// segment as this copy's does.
uint16_t resident_record_segment(const State& st) {
    return uint16_t(st.wResSeg + (pc::data_segment() - pc::code_segment()));
}

bool vectors_still_ours(const State& st) {
    for (const HookedVector& v : HOOKED)
        if (pc::dos_get_vector(v.number).seg != st.wResSeg) return false;
    return true;
}

void restore_vectors(uint16_t record) {
    uint16_t saved = pc::save_flags();
    pc::cli();
    for (const HookedVector& v : HOOKED) {
        Hook h;
        pc::far_read(pc::FarPtr{v.offset, record}, &h, sizeof h);
        if (h.hooked) pc::dos_set_vector(v.number, h.previous);
    }
    pc::restore_flags(saved);
}

// A keyboard locked with the mouse switched off gets its mouse back: once the
// controller is gone nothing would switch the driver on again.
void give_back_mouse(uint16_t record) {
    if (pc::peekb(record, offsetof(State, sperre)) && pc::peekb(record, offsetof(State, byMaus))) mouse_driver_on();
}

}  // namespace

bool find_resident(State& st) {
    pc::Regs r = up::qm_int15(up::FKT_PRESENT);
    if (r.dx != up::QM_PRESENCE_REPLY || !(r.ch() & up::ST_TSR_ANSWERED)) return false;
    r = up::qm_int15(up::FKT_GET_SEGMENT);
    if ((r.ch() & 0x0F) != up::ST_TSR_ANSWERED) return false;
    st.wResSeg = r.es;
    return true;
}

int remove_resident(State& st) {
    if (!find_resident(st)) return EXIT_NOT_RESIDENT;
    if (!vectors_still_ours(st)) return EXIT_VECTOR_TAKEN;
    uint16_t record = resident_record_segment(st);
    restore_vectors(record);
    give_back_mouse(record);
    uint16_t psp = pc::peekw(record, offsetof(State, wOwnPsp));
    uint16_t environment = pc::peekw(psp, pc::PSP_ENVIRONMENT);
    if (environment != 0) pc::dos_free(environment);
    return pc::dos_free(psp);
}

}  // namespace tsr
