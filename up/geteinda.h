// Looking up a user's settings file in the user file.
#pragma once

namespace up {

// Copies the settings file name of the first record with this name that has
// one into `byEinDaNam` (80 bytes). 0; 1070 no record has the name; 1080 none
// of its records names a settings file; 1000 + the DOS error.
int GetEinDa(const char* byUDaNam, int iBenL, const char* byBen, char* byEinDaNam);

}  // namespace up
