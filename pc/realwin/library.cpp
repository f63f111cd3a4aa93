// A library's load on real Windows: the zeroed data and the global record,
// then LIBMAIN(hInstance, wDataSeg, cbHeapSize, lpszCmdLine) with the
// registers the loader gave (library.S), laid out as a caller pushes them.
#include "pc/realwin/realwin.h"

uint32_t realwin::load() {
    start_data();
    if (!image.lib_main) return 1;
    const uint16_t* r = realwin_load_registers;  // DI, CX, SI, ES
    uint16_t args[5] = {r[2], r[3], r[1], ds(), r[0]};
    uint16_t bytes = 0;
    return call_handler(image.lib_main, far_data(args), bytes);
}
