// QMW_BYE: logs the user off at every controller that answers, locks the
// keyboard and empties the active-settings file, when the Windows-side
// controller runs. 1 when done or nothing to do, 0 when a driver call failed.
#include "pc/dos.h"
#include "pc/memory.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"
#include "pc/winmodule.h"
#include "windows/images.h"
#include "windows/routines.h"
#include "windows/tool_names.h"

namespace windows {

namespace {

using namespace win16;

constexpr int DONE = 1;
constexpr int FAILED = 0;
constexpr uint16_t LOCAL_NAME = 90;
constexpr uint16_t NOBODY = 0;
constexpr uint16_t LOCK = 1;

bool windows_controller_answers() {
    int installed = up::ISQMINST();
    return installed == up::QMWIN || installed == up::QMBOTH;
}

bool log_off_and_lock() {
    return up::QMFKTI15(up::FKT_PRESENT, 0, 0) == 0 && up::QMFKTI15(up::FKT_SET_SESSION, NOBODY, 0) == 0 &&
           up::QMFKTI15(up::FKT_SET_LOCK, LOCK, 0) == 0;
}

// Whatever settings were in force, the active-settings file is now an empty one.
void empty_active_settings() {
    FarLocal at(LOCAL_NAME);
    active_settings_name(at.ptr());
    char szAdat[LOCAL_NAME];
    pc::far_read(at.ptr(), szAdat, LOCAL_NAME);
    szAdat[LOCAL_NAME - 1] = 0;
    char szMenuName[LOCAL_NAME];
    pc::dos_delete(szAdat);
    MAKEIND0(szAdat, szMenuName);
}

int qmw_bye_main(HINSTANCE, HINSTANCE, LPSTR, INT) {
    if (!windows_controller_answers()) return DONE;
    if (!log_off_and_lock()) return FAILED;
    empty_active_settings();
    return DONE;
}

}  // namespace

const ModuleImage qmw_bye_image{
    .name = "QMW_BYE",
    .kind = ModuleKind::task,
    .win_main = &qmw_bye_main,
    .icons = 1,
};

}  // namespace windows
