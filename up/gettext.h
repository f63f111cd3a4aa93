// The text file: numbered 90-byte text records.
#pragma once
#include <stdint.h>

namespace up {

constexpr char TEXT_FILE_NAME[] = "@QM$OUT1.DAT";
constexpr int16_t TEXT_LEN_MAX = 79;
constexpr int16_t TEXT_NUMBER_MAX = 728;  // 90 × 728 is the last record a 16-bit offset reaches

struct OutDat {
    int16_t iTxtLan;  // 0 to 79 characters
    char Text[80];
    uint8_t Reserve[8];
};
static_assert(sizeof(OutDat) == 90);

constexpr int TEXT_ERROR = 600;

// Reads record `iRec` into `pTxt`. The length word in the copy is always 0 to
// 79 and never more than the characters read. 0; 600 when the file cannot be
// opened or the record lies beyond its end; 600 + the DOS error when
// positioning or reading fails.
int GetText(const char* byOutNam, int iRec, OutDat* pTxt);

// Takes each record read by GetTexts; may change it. 0 goes on; any other
// result ends the reading with that result.
using TextSink = int (*)(void* context, int iRec, OutDat& text);

// Reads records `iFirst` to `iFirst + iCount - 1` in order through one open
// handle, a few per DOS read, and hands each to `each` as GetText gives it.
// 0 when all were handed over; else GetText's result for the first record
// that cannot be read (a failed DOS read counts for the first record it was
// to bring), or the sink's result.
int GetTexts(const char* byOutNam, int iFirst, int iCount, TextSink each, void* context);

}  // namespace up
