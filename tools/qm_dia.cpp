// QM_DIA: runs the configuration program and turns its exit code into a message.
#include "tools/common.h"
#include "tools/images.h"
#include "tools/launch.h"
#include "rt/conout.h"

namespace tools {

namespace {

struct QmDia {
    char strOutNam[NAME_SIZE];
};

constexpr ExitReport REPORTS[] = {
    {NOT_STARTED, 90, "\n\n\tQM_DIA: error -1", 0},
    {191, 91, "\n\n\tQM_DIA: error 91", 0},
    {192, 91, "\n\n\tQM_DIA: error 91", 0},
    {193, 91, "\n\n\tQM_DIA: error 91", 0},
    {194, 94, "\n\n\tQM_DIA: error 94", 0},
    {195, 95, "\n\n\tQM_DIA: error 95", 0},
    {196, 96, "\n\n\tQM_DIA: error 96", 0},
};

int qm_dia_main() {
    QmDia& g = pc::globals_as<QmDia>();
    find_text_file(g.strOutNam, sizeof g.strOutNam);
    int code = run_and_wait("QM_DIALO.EXE", "");
    if (code == 0) return 0;
    if (!report_exit(REPORTS, sizeof REPORTS / sizeof REPORTS[0], code, g.strOutNam)) {
        // A code the table does not know is shown as a number, without the text file.
        rt::out_text("\n\n\tQM_DIA: error ");
        show_number(code);
    }
    return 0;
}

}  // namespace

extern const pc::ProgramImage qm_dia_image = {&qm_dia_main, 4096, uint16_t(sizeof(QmDia))};

}  // namespace tools
