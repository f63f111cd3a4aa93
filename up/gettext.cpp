#include "up/gettext.h"

#include "pc/dos.h"
#include "rt/string.h"
#include "up/dosfile.h"

namespace up {

int GetText(const char* byOutNam, int iRec, OutDat* pTxt) {
    if (iRec < 0 || iRec > TEXT_NUMBER_MAX) return TEXT_ERROR;
    uint16_t h = 0;
    if (open_data_file(byOutNam, pc::OPEN_READ, h)) return TEXT_ERROR;
    uint32_t pos = 0;
    uint16_t done = 0;
    int err = pc::dos_seek(h, pc::SEEK_FROM_START, int32_t(iRec) * int32_t(sizeof(OutDat)), pos);
    if (!err) {
        rt::mem_set(pTxt, 0, sizeof *pTxt);
        err = pc::dos_read(h, pTxt, sizeof *pTxt, done);
    }
    pc::dos_close(h);
    if (err) return TEXT_ERROR + err;
    if (done == 0) return TEXT_ERROR;
    int16_t chars = done > 2 ? int16_t(done - 2) : 0;
    if (chars > TEXT_LEN_MAX) chars = TEXT_LEN_MAX;
    if (pTxt->iTxtLan < 0) pTxt->iTxtLan = 0;
    if (pTxt->iTxtLan > chars) pTxt->iTxtLan = chars;
    return 0;
}

}  // namespace up
