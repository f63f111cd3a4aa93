// Timed line input of the login popup: characters from the BIOS keyboard,
// echoed (or not) through the BIOS video services, with a pause limit.
#pragma once
#include <stdint.h>

namespace up {

// Modes (byVari): echo the characters, take them without echo (the cursor
// still moves), or only wait for any key.
constexpr char TO_ECHO = 'e';
constexpr char TO_NO_ECHO = 'N';
constexpr char TO_WAIT = 'w';

// Reads at most iTLMax characters into byTxt (not terminated) at row iZT,
// column iST of page byBSeitA, until Enter or Tab. Returns the number of
// characters, or 0 when iTimeOut seconds pass without a key (the limit runs
// again from every key; it ends at most two timer ticks after them). In wait
// mode any key ends it and 0 is returned.
int16_t TO_read(int16_t iTimeOut, char* byTxt, int16_t iTLMax, int16_t iZT, int16_t iST, uint8_t byAtt,
                uint8_t byBSeitA, char byVari);

}  // namespace up
