#include "up/lbuffcpy.h"

#include <stdint.h>

namespace up {

void lBuffCpy(void* LPDEST, const void* LPSOURCE, long WLDEST, long WLSOURCE) {
    auto* d = static_cast<uint8_t*>(LPDEST);
    auto* s = static_cast<const uint8_t*>(LPSOURCE);
    for (long i = 0; i < WLDEST && i < WLSOURCE; ++i) d[i] = s[i];
}

}  // namespace up
