// QMW_MAK: merges a macro (settings) file into the active-settings file,
// loads the file itself into every controller that answers and has the
// Windows-side controller play its macro. 1 when done, 0 when not.
#include "pc/program.h"
#include "up/qmfkti15.h"
#include "windows/images.h"
#include "windows/routines.h"
#include "windows/tool_names.h"

namespace windows {

namespace {

using namespace win16;

struct QmwMak {
    char STRDATNAM[NAME_BUFFER];  // the whole command line: the file
    char STRADANAM[NAME_BUFFER];  // the active-settings file
};

constexpr int DONE = 1;
constexpr int FAILED = 0;

int qmw_mak_main(HINSTANCE, HINSTANCE, LPSTR lpszCmdLine, INT) {
    QmwMak& g = pc::globals_as<QmwMak>();
    copy_command_line(g.STRDATNAM, lpszCmdLine);
    PFADDAZU(pc::far_of(g.STRDATNAM), OF_EXIST);
    active_settings_name(pc::far_of(g.STRADANAM));
    AKTUEINS(g.STRADANAM, g.STRDATNAM);  // the load below does not depend on it
    if (EINSTELL(g.STRDATNAM) != 0) return FAILED;
    if (up::QMFKTI15(up::FKT_WIN_PLAY, 0, 0) != 0) return FAILED;
    return DONE;
}

}  // namespace

const ModuleImage qmw_mak_image{
    .name = "QMW_MAK",
    .kind = ModuleKind::task,
    .win_main = &qmw_mak_main,
    .data_size = sizeof(QmwMak),
    .icons = 1,
};

}  // namespace windows
