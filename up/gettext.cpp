#include "up/gettext.h"

#include "pc/dos.h"
#include "rt/string.h"
#include "up/dosfile.h"

namespace up {

namespace {

// Records per DOS read in GetTexts: 450 bytes, within one sector.
constexpr int TEXT_BLOCK = 5;

// Keeps the length word within the `done` bytes read of the record.
void fit_length(OutDat& t, uint16_t done) {
    int16_t chars = done > 2 ? int16_t(done - 2) : 0;
    if (chars > TEXT_LEN_MAX) chars = TEXT_LEN_MAX;
    if (t.iTxtLan < 0) t.iTxtLan = 0;
    if (t.iTxtLan > chars) t.iTxtLan = chars;
}

int read_texts(uint16_t h, int first, int count, TextSink each, void* context) {
    uint32_t pos = 0;
    if (int err = pc::dos_seek(h, pc::SEEK_FROM_START, int32_t(first) * int32_t(sizeof(OutDat)), pos))
        return TEXT_ERROR + err;
    OutDat block[TEXT_BLOCK];
    int n = first;
    const int end = first + count;
    while (n < end) {
        if (n > TEXT_NUMBER_MAX) return TEXT_ERROR;
        int want = end - n < TEXT_BLOCK ? end - n : TEXT_BLOCK;
        if (want > TEXT_NUMBER_MAX + 1 - n) want = TEXT_NUMBER_MAX + 1 - n;
        rt::mem_set(block, 0, sizeof block);
        uint16_t done = 0;
        if (int err = pc::dos_read(h, block, uint16_t(want * int(sizeof(OutDat))), done)) return TEXT_ERROR + err;
        for (int i = 0; i < want; ++i, ++n) {
            uint16_t at = uint16_t(i * int(sizeof(OutDat)));
            if (done <= at) return TEXT_ERROR;  // past the end of the file
            uint16_t left = uint16_t(done - at);
            fit_length(block[i], left < sizeof(OutDat) ? left : uint16_t(sizeof(OutDat)));
            if (int r = each(context, n, block[i])) return r;
        }
    }
    return 0;
}

}  // namespace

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
    fit_length(*pTxt, done);
    return 0;
}

int GetTexts(const char* byOutNam, int iFirst, int iCount, TextSink each, void* context) {
    if (iCount <= 0) return 0;
    if (iFirst < 0 || iFirst > TEXT_NUMBER_MAX) return TEXT_ERROR;
    uint16_t h = 0;
    if (open_data_file(byOutNam, pc::OPEN_READ, h)) return TEXT_ERROR;
    int result = read_texts(h, iFirst, iCount, each, context);
    pc::dos_close(h);
    return result;
}

}  // namespace up
