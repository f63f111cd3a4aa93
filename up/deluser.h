// Deleting a user from the user file.
#pragma once

namespace up {

constexpr int DEL_NO_FILE = -1;      // the user file cannot be opened
constexpr int DEL_NO_POSITION = -2;  // the file position cannot be read
constexpr int DEL_SHORT_RECORD = -3; // a record is shorter than 128 bytes (or cannot be read)
constexpr int DEL_NO_DELETE = -5;    // the old file cannot be deleted
constexpr int DEL_NO_WRITE = -7;     // writing the new file failed
constexpr int DEL_NO_TEMP = -8;      // no temporary file could be created
constexpr int DEL_NO_RENAME = -9;    // the new file could not take the old name

// Rewrites the user file without record `iRec`; every other record is kept,
// in order. An index beyond the last record rewrites the file unchanged.
// 0 or one of the codes above; on every failure before the old file is
// deleted it is left as it was and the temporary file is gone.
int DelUser(const char* lpUsDaNam, int iRec);

}  // namespace up
