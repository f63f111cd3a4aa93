// QM_DOS: installs the resident keyboard controller by starting QM_TSR with
// the user file and the text file, and reports how that went.
#include "rt/string.h"
#include "tools/common.h"
#include "tools/images.h"
#include "tools/launch.h"
#include "up/qmfkti15.h"

namespace tools {

namespace {

struct QmDos {
    char strOutNam[NAME_SIZE];
    char strUserDa[NAME_SIZE];
    char tail[2 * NAME_SIZE + 8];  // room for both names: a tail too long for DOS is refused, not cut
};

constexpr char USER_FILE[] = "@QM$USER.DAT";
constexpr char FAILED[] = "\n\n\tQM_DOS: error !";

constexpr ExitReport REPORTS[] = {
    {NOT_STARTED, 77, FAILED, 0},
    {1, 76, FAILED, 0},
    {2, 75, FAILED, up::FKT_CHECK_ON},
    {3, 74, FAILED, up::FKT_CHECK_OFF},
    {4, 73, FAILED, 0},
    {5, 72, FAILED, 0},
    {7, 71, FAILED, 0},
    {9, 70, FAILED, 0},
};

void build_tail(QmDos& g) {
    const char* parts[] = {" @S ", g.strUserDa, " ", g.strOutNam, " t"};
    g.tail[0] = 0;
    for (const char* p : parts) rt::str_append(g.tail, p, sizeof g.tail);
}

int qm_dos_main() {
    QmDos& g = pc::globals_as<QmDos>();
    find_text_file(g.strOutNam, sizeof g.strOutNam);
    search_or_keep(USER_FILE, g.strUserDa, sizeof g.strUserDa);
    build_tail(g);
    int code = run_and_wait("QM_TSR.EXE", g.tail);
    report_exit(REPORTS, sizeof REPORTS / sizeof REPORTS[0], code, g.strOutNam);
    return 0;
}

}  // namespace

extern const pc::ProgramImage qm_dos_image = {&qm_dos_main, 4096, uint16_t(sizeof(QmDos))};

}  // namespace tools
