#include "tools/launch.h"

#include "pc/dos.h"
#include "rt/path.h"
#include "rt/string.h"
#include "tools/common.h"
#include "up/qmfkti15.h"

namespace tools {

int run_and_wait(const char* program, const char* tail) {
    char path[NAME_SIZE];
    if (rt::str_len(tail) > TAIL_MAX) return NOT_STARTED;
    if (!rt::path_search(program, path, sizeof path)) return NOT_STARTED;
    if (pc::dos_exec(path, tail) != 0) return NOT_STARTED;
    return pc::lo(pc::dos_child_exit_code());
}

const ExitReport* report_exit(const ExitReport* table, size_t rows, int code, const char* byOutNam) {
    for (size_t i = 0; i < rows; ++i) {
        const ExitReport& row = table[i];
        if (row.code != code) continue;
        show_text(byOutNam, row.text, row.fallback);
        if (row.fkt) up::QMFKTI15(row.fkt, 0, 0);
        return &row;
    }
    return nullptr;
}

}  // namespace tools
