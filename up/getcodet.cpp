#include "up/getcodet.h"

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/pfaddazu.h"

namespace up {

int GetCodeTab(char* byCoTaNam, CodeTable& table, char* CodeTabNam) {
    if (PlusPfad(CodeTabNam, byCoTaNam) > 0) return CODE_NO_NAME;
    uint16_t h = 0;
    if (open_data_file(CodeTabNam, pc::OPEN_READ, h)) return CODE_NO_OPEN;
    int result = 0;
    if (read_exact(h, table.CodeTab, sizeof table.CodeTab) || read_exact(h, table.TaBez, sizeof table.TaBez))
        result = CODE_TOO_SHORT;
    pc::dos_close(h);
    for (auto& slot : table.TaBez) slot[CODE_SLOT_LEN - 1] = 0;
    return result;
}

}  // namespace up
