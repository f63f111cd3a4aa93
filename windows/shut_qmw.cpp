// SHUT_QMW: asks the Windows-side controller to shut down. 1 when done, 0
// when a driver call failed.
#include "up/qmfkti15.h"
#include "windows/images.h"

namespace windows {

namespace {

using namespace win16;

constexpr int DONE = 1;
constexpr int FAILED = 0;

int shut_qmw_main(HINSTANCE, HINSTANCE, LPSTR, INT) {
    if (up::QMFKTI15(up::FKT_PRESENT, 0, 0) != 0) return FAILED;
    if (up::QMFKTI15(up::FKT_WIN_SHUTDOWN, 0, 0) != 0) return FAILED;
    return DONE;
}

}  // namespace

const ModuleImage shut_qmw_image{
    .name = "SHUT_QMW",
    .kind = ModuleKind::task,
    .win_main = &shut_qmw_main,
    .icons = 1,
};

}  // namespace windows
