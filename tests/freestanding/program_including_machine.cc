// A Windows program that reaches into the virtual PC instead of keeping to the
// Windows interface: scripts/freestanding-check must refuse it.
#include "pc/windows.h"
#include "pc/winmodule.h"
#include "sim/machine.h"

namespace {

int probe_main(win16::HINSTANCE, win16::HINSTANCE, win16::LPSTR, win16::INT) { return 0; }

}  // namespace

const win16::ModuleImage probe_image{.name = "PROBE", .win_main = &probe_main};
