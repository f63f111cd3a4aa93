// INT 08h: a waiting popup request first, then the running or queued playback.
#include "pc/cpu.h"
#include "tsr/handlers.h"
#include "tsr/playback.h"
#include "tsr/schedule.h"

namespace tsr {

namespace {
// The BIOS tick (count, INT 1Ch, end-of-interrupt) runs before our work.
void run_previous(const State& st, const pc::Regs& r) {
    pc::Regs copy = r;
    pc::call_as_interrupt(st.int08.previous, copy);
}
}  // namespace

void timer_handler(pc::Regs& r) {
    State& st = state();
    if (st.byPopWait) {
        --st.byPopWait;
        if (dos_and_disk_idle(st)) {
            run_previous(st, r);
            return open_popup(st);
        }
    }
    if (st.iPlayRest == 0) {
        if (!st.bQueued) return pc::jump_to(st.int08.previous, r);
        take_queued(st);
    }
    run_previous(st, r);
    pc::sti();
    playback_step(st);
}

}  // namespace tsr
