// Empty settings and macro files.
#pragma once

namespace up {

// Creates (or truncates) `szEinDat` as an empty settings file whose menu block
// B names the file itself with the extension ".BPD"; that name is copied to
// `szEiMeNam` (80 bytes). 0, 380 (not created) or 382 (write failed; deleted).
int MakEinD0(const char* szEinDat, char* szEiMeNam);
// The same with both menu blocks empty, for macro files.
int MakMakD0(const char* szEinDat);

}  // namespace up
