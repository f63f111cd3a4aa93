// QM_TSR's start: takes the user file and the sound switch from the command
// line and installs the controller.
#include "tsr/qm_tsr.h"

#include "pc/cpu.h"
#include "pc/dos.h"
#include "rt/process.h"
#include "rt/string.h"
#include "tsr/install.h"
#include "tsr/state.h"

namespace tsr {

namespace {

constexpr uint32_t USER_FILE_MIN_BYTES = 80;

// Until the login popup is built, a lock is only lifted through the driver API.
void no_popup(pc::Regs&) {}

bool user_file_usable(const char* name) {
    uint16_t handle = 0;
    if (name[0] == 0 || pc::dos_open(name, pc::OPEN_READ, handle) != 0) return false;
    uint32_t size = 0;
    int err = pc::dos_seek(handle, pc::SEEK_FROM_END, 0, size);
    pc::dos_close(handle);
    return err == 0 && size >= USER_FILE_MIN_BYTES;
}

bool sound_requested() {
    char arg[4];
    return rt::arg_copy(4, arg, sizeof arg) && rt::str_icmp(arg, "T") == 0;
}

int qm_tsr_main() {
    State& st = state();
    init_state(st);
    rt::arg_copy(2, st.byUDaNam, sizeof st.byUDaNam);
    rt::arg_copy(3, st.byOutNam, sizeof st.byOutNam);
    st.nouser = user_file_usable(st.byUDaNam) ? 0 : 1;
    st.ton = sound_requested() ? 1 : 0;
    install(st, pc::make_entry(&no_popup));
}

}  // namespace

extern const pc::ProgramImage qm_tsr_image = {&qm_tsr_main, 6144, uint16_t(sizeof(State))};

}  // namespace tsr
