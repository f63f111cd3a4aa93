// Checking a user name and password against the user file.
#pragma once
#include <stdint.h>

namespace up {

// `byBen` and `byPas` are plain text of `iBenL` and `iPasL` bytes. Returns 0
// when the check ran, with `Ergebnis` FEHLT, NOK or OK and `iRec` the index of
// the record read last (the deciding one); or 500 + the DOS error with
// `Ergebnis` ERR. The first record with the name decides.
int Pr_User(const char* byUDaNam, int iBenL, int iPasL, const char* byBen, const char* byPas, int16_t& iRec,
            int16_t& Ergebnis);

}  // namespace up
