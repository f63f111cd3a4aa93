// QM_ERROR: shows the last error code the resident controller recorded.
#include "tools/common.h"
#include "tools/images.h"
#include "up/qmfkti15.h"

namespace tools {

namespace {

void report_last_error(const char* byOutNam) {
    constexpr char NOT_INSTALLED[] = "\n\n\tQM_DOS: Quillomark not installed !";
    if (up::qm_int15(up::FKT_PRESENT).dx != up::QM_PRESENCE_REPLY) return show_text(byOutNam, 99, NOT_INSTALLED);
    pc::Regs r = up::qm_int15(up::FKT_GET_ERROR);
    // Only the DOS controller keeps the error code; another answer does not count.
    if ((r.ch() & 0x0F) != up::ST_TSR_ANSWERED) return show_text(byOutNam, 99, NOT_INSTALLED);
    if (r.dx == 0) return show_text(byOutNam, 97, "\n\n\tQM_ERROR: no errors !");
    show_text(byOutNam, 98, "\n\n\tQM_ERROR: error = ");
    show_number(int16_t(r.dx));
}

int qm_error_main() {
    char byOutNam[NAME_SIZE];
    find_text_file(byOutNam, sizeof byOutNam);
    report_last_error(byOutNam);
    return 0;
}

}  // namespace

extern const pc::ProgramImage qm_error_image = {&qm_error_main, 4096, 16};

}  // namespace tools
