// Adding a user to the user file.
#pragma once

#include "up/userdat.h"

namespace up {

// Appends the record (plain name and password) scrambled. 0; −1 when a record
// with this name exists; 500 + the DOS error (513 when the record's lengths
// are outside 1..20 and 0..20); Pr_User's result when the check fails, so 502
// when the file does not exist: it is never created here.
int Add_User(const char* byUDaNam, UserDat record);

}  // namespace up
