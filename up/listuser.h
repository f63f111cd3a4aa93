// One line of the user list.
#pragma once

namespace up {

// Fills `strList` (103 bytes) with the plain user name of record `iRec`,
// blanks up to column 22 and the settings file name. 0; 700 when there is no
// such record (indexes 0 to 511); 700 + the DOS error, with `strList` a single
// blank.
int ListUser(const char* byUserDat, int iRec, char* strList);

}  // namespace up
