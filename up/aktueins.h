// Activation: merging a settings file into the active-settings file by the
// section modes (absent keeps, NEU replaces, DAZU adds).
#pragma once

namespace up {

constexpr char ADAT_NAME[] = "@QM$ADAT.DAT";

// Merges `byDatNam` into `byAkDat`, which is replaced as a whole and keeps its
// DOS attributes; without an active-settings file the settings file becomes
// it unchanged. 0; 400 + error number (a file error; 400 alone when adding
// would grow a list beyond its limit) with the active-settings file unchanged
// and no temporary file left; 490 when the active-settings file was deleted
// but the merged file could not take its name.
int AktuEins(const char* byAkDat, const char* byDatNam);

}  // namespace up
