// Loading the program's texts 100 to 240 into the text pool of DialogData.
#pragma once
#include "dialog/program_data.h"

namespace dialog {

constexpr int TEXTS_TOO_LONG = 194;   // the pool is full
constexpr int TEXT_MISSING = 195;     // a text cannot be read

constexpr int TEXT_POOL_LIMIT = 5920;  // a text begun below this fits the pool

// Reads texts 100 to 240 from the text file `d.strOutNam` into `d.Tx` and
// their offsets into `d.pTex`; each backslash+n pair becomes a space and a
// line feed. 0, TEXT_MISSING or TEXTS_TOO_LONG.
int LoadTexts(DialogData& d);

// Turns every backslash+n pair of `s` into a space and a line feed, in place.
void BreakLines(char* s);

}  // namespace dialog
