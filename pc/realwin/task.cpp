// A task's start on real Windows: after InitTask (task.S), the zeroed data
// and the global record, WaitEvent and InitApp, then WinMain; its result is
// the exit code.
#include "pc/realwin/realwin.h"

uint32_t realwin::load() { return 0; }

REALWIN_IMPORT(KERNEL, 30)
REALWIN_IMPORT(USER, 5)

extern "C" __attribute__((regparm(0))) int realwin_task_start(uint32_t hInstance, uint32_t hPrevInstance,
                                                              uint32_t cmd_off, uint32_t cmd_seg, uint32_t nCmdShow) {
    realwin::start_data();
    realwin::call_far(SLOT(KERNEL, 30), uint16_t(0));        // WaitEvent(0)
    realwin::call_far(SLOT(USER, 5), uint16_t(hInstance));  // InitApp
    if (!realwin::image.win_main) return 0xFF;
    return realwin::image.win_main(uint16_t(hInstance), uint16_t(hPrevInstance),
                                   pc::FarPtr{uint16_t(cmd_off), uint16_t(cmd_seg)}, int16_t(nCmdShow));
}
