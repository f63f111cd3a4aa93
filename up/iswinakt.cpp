#include "up/iswinakt.h"

#include "pc/bios.h"

namespace up {

int IsWinAkt() {
    uint8_t enhanced = pc::lo(pc::multiplex(0x1600));
    if (enhanced == 0x01 || enhanced == 0xFF) return 1;
    if (enhanced != 0x00 && enhanced != 0x80) return 3;
    return pc::lo(pc::multiplex(0x4680)) == 0x80 ? 0 : 2;
}

}  // namespace up
