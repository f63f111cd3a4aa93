// SHUT_QM: removes the resident keyboard controller by starting QM_TSR with
// "@e", and reports how that went. Refused inside Windows.
#include "tools/common.h"
#include "tools/images.h"
#include "tools/launch.h"
#include "up/iswinakt.h"
#include "up/qmfkti15.h"

namespace tools {

namespace {

struct ShutQm {
    char strOutNam[NAME_SIZE];
};

constexpr char FAILED[] = "\n\n\tSHUT_QM: error !";

constexpr ExitReport REPORTS[] = {
    {NOT_STARTED, 81, FAILED, 0},
    {1, 76, FAILED, 0},
    {2, 80, FAILED, up::FKT_CHECK_ON},
    {3, 79, FAILED, up::FKT_CHECK_OFF},
    {4, 78, FAILED, 0},
    {5, 72, FAILED, 0},
    {7, 71, FAILED, 0},
    {9, 70, FAILED, 0},
};

int shut_qm_main() {
    ShutQm& g = pc::globals_as<ShutQm>();
    find_text_file(g.strOutNam, sizeof g.strOutNam);
    // A controller loaded before Windows stays while a DOS window is open.
    if (up::IsWinAkt() != 0) {
        show_text(g.strOutNam, 82, "\n\n SHUT_QM don't work in DOS shell !!");
        return 1;
    }
    int code = run_and_wait("QM_TSR.EXE", " @e");
    report_exit(REPORTS, sizeof REPORTS / sizeof REPORTS[0], code, g.strOutNam);
    return 0;
}

}  // namespace

extern const pc::ProgramImage shut_qm_image = {&shut_qm_main, 4096, uint16_t(sizeof(ShutQm))};

}  // namespace tools
