// A bounded byte copy.
#pragma once

namespace up {

// Copies bytes front to back until `WLDEST` bytes were stored or `WLSOURCE`
// bytes taken, whichever comes first; nothing when either is 0 or less.
void lBuffCpy(void* LPDEST, const void* LPSOURCE, long WLDEST, long WLSOURCE);

}  // namespace up
