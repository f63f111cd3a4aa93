// Scrambling of user names and passwords, and comparing scrambled bytes.
#pragma once
#include <stdint.h>

#include "up/userdat.h"

namespace up {

// Scrambles the first `iLenU` name bytes and `iLenP` password bytes in place
// (each up to its first zero byte).
void codstr(uint8_t* User, uint8_t* Password, int iLenU, int iLenP);

// The plain name of a record: its name bytes rotated back.
void plain_user_name(const UserDat& record, char* name /* 21 bytes */);

// The compare the user routines use: `n` bytes, letters of either case equal.
bool same_scrambled(const uint8_t* a, const uint8_t* b, int n);
// Whether the record's name, or its password, is the given scrambled one.
bool user_name_is(const UserDat& record, const uint8_t* name, int length);
bool user_password_is(const UserDat& record, const uint8_t* password, int length);

}  // namespace up
