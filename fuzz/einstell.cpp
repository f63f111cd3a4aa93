// The settings loader on any file, against a controller that accepts every
// call: it returns one of its codes and never leaves the keyboard masked.
#include "fuzz_common.h"
#include "sim/boot.h"
#include "up/einstell.h"
#include "up/qmfkti15.h"

namespace {

bool g_masked = false;
int g_room = 0;  // table entries the controller still takes

void int15(pc::Regs& r) {
    if (r.ax != up::QM_API_AX || r.bx != up::QM_SIGNATURE) return;
    uint8_t status = 0x01;
    switch (r.cl()) {
        case up::FKT_PRESENT: r.dx = up::QM_PRESENCE_REPLY; break;
        case up::FKT_KBD_OFF: g_masked = true; break;
        case up::FKT_KBD_ON: g_masked = false; break;
        case up::FKT_FILTER_ADD: case up::FKT_TNA_ADD: case up::FKT_TNI_ADD: case up::FKT_NEU_NEW: case up::FKT_NEU_APPEND:
            if (g_room-- <= 0) status = 0x03;
            break;
        default: break;
    }
    r.set_ch(uint8_t((r.ch() & 0xF0) | status));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool hooked = [] {
        sim::Machine& m = fuzz::pc().machine();
        m.set_vector(0x15, m.add_system_entry(sim::BIOS_SEG_FOR_HOST, &int15));
        return true;
    }();
    (void)hooked;
    if (size == 0) return 0;
    g_room = data[0] * 8;  // how full the controller's tables are, from the input
    fuzz::pc().put_file("C:\\@QM$ADAT.DAT", fuzz::bytes_of(data + 1, size - 1));
    g_masked = false;
    fuzz::in_dos([] {
        int r = up::einstell("C:\\@QM$ADAT.DAT");
        fuzz::check(r == 0 || (r > 0 && r < 100) || r % 100 == 0);
    });
    fuzz::check(!g_masked);
    return 0;
}
