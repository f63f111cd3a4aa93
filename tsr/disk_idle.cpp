// INT 13h counts disk calls in progress; INT 28h opens a waiting popup while
// DOS waits for input.
#include "pc/cpu.h"
#include "tsr/handlers.h"
#include "tsr/schedule.h"

namespace tsr {

void disk_handler(pc::Regs& r) {
    State& st = state();
    ++st.byDiskBusy;
    uint16_t result = pc::call_as_interrupt(st.int13.previous, r);
    --st.byDiskBusy;
    pc::sti();
    r.flags = uint16_t(result | pc::FLAG_IF);  // returns with the disk service's flags
}

void idle_handler(pc::Regs& r) {
    State& st = state();
    if (st.byPopWait == 0 || st.byDiskBusy != 0) return pc::jump_to(st.int28.previous, r);
    pc::Regs copy = r;
    pc::call_as_interrupt(st.int28.previous, copy);
    open_popup(st);
}

}  // namespace tsr
