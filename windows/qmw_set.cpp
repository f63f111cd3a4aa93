// QMW_SET: merges a settings file into the active-settings file, loads that
// into every controller that answers, tells the companion product's window,
// and starts the program named after the file. The exit code is its report.
#include "pc/program.h"
#include "up/einstell.h"
#include "windows/images.h"
#include "windows/routines.h"
#include "windows/tool_names.h"

namespace windows {

namespace {

using namespace win16;

struct QmwSet {
    char STRDATNAM[NAME_BUFFER];  // the settings file
    char STRADANAM[NAME_BUFFER];  // the active-settings file
    char SZPROGNAM[NAME_BUFFER];  // the program to start, with its arguments
    char szCompanionClass[7];
    char szCompanionTitle[13];
};

constexpr QmwSet AT_START{.szCompanionClass = "BP_WIN", .szCompanionTitle = "BOARD-Plexor"};

constexpr int DONE = 0;
constexpr int ACTIVATION_FAILED = 101;
constexpr int LOADING_FAILED = 102;
constexpr UINT WINEXEC_FAILED_BELOW = 32;
constexpr UINT WM_COMPANION = WM_USER + 12;
constexpr WPARAM COMPANION_FIRST = 30, COMPANION_SECOND = 50;

char* skip_blanks(char* s) {
    while (*s == ' ') ++s;
    return s;
}

// Leading blanks go; the text after the first blank that follows is the program.
// True when a program was named.
bool split_command_line(QmwSet& g) {
    char* name = skip_blanks(g.STRDATNAM);
    char* out = g.STRDATNAM;
    while (*name && *name != ' ') *out++ = *name++;
    bool blank = *name == ' ';
    *out = 0;
    if (!blank) return false;
    char* program = skip_blanks(name + 1);
    int i = 0;
    while (program[i] && i < NAME_BUFFER - 1) {
        g.SZPROGNAM[i] = program[i];
        ++i;
    }
    g.SZPROGNAM[i] = 0;
    return i > 0;  // only blanks after the name: no program
}

void notify_companion(QmwSet& g) {
    HWND companion = FindWindow(pc::far_of(g.szCompanionClass), pc::far_of(g.szCompanionTitle));
    if (!companion) return;
    PostMessage(companion, WM_COMPANION, COMPANION_FIRST, 0);
    PostMessage(companion, WM_COMPANION, COMPANION_SECOND, 0);
}

int qmw_set_main(HINSTANCE, HINSTANCE, LPSTR lpszCmdLine, INT) {
    QmwSet& g = pc::globals_as<QmwSet>();
    copy_command_line(g.STRDATNAM, lpszCmdLine);
    bool program = split_command_line(g);
    PFADDAZU(pc::far_of(g.STRDATNAM), OF_EXIST);
    if (program) PFADDAZU(pc::far_of(g.SZPROGNAM), OF_EXIST);
    active_settings_name(pc::far_of(g.STRADANAM));
    if (AKTUEINS(g.STRADANAM, g.STRDATNAM) != 0) return ACTIVATION_FAILED;
    int loaded = EINSTELL(g.STRADANAM);
    if (loaded != 0 && loaded != up::LOAD_NO_CONTROLLER) return LOADING_FAILED;
    notify_companion(g);
    if (program) {
        UINT started = WinExec(pc::far_of(g.SZPROGNAM), SW_SHOWNORMAL);
        if (started < WINEXEC_FAILED_BELOW) return int(started);
    }
    return DONE;
}

}  // namespace

const ModuleImage qmw_set_image{
    .name = "QMW_SET",
    .kind = ModuleKind::task,
    .win_main = &qmw_set_main,
    .data_size = sizeof(QmwSet),
    .data_init = &AT_START,
    .data_init_size = sizeof(QmwSet),
    .icons = 1,
};

}  // namespace windows
