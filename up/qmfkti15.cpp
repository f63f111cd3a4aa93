#include "up/qmfkti15.h"

#include "pc/cpu.h"

namespace up {

pc::Regs qm_int15(uint8_t fkt, uint16_t par1, uint16_t par2) {
    pc::Regs r{};
    r.ax = QM_API_AX;
    r.bx = QM_SIGNATURE;
    r.cx = fkt;  // CH, the status byte, starts at 0
    r.dx = par1;
    r.di = par2;
    r.flags = pc::FLAG_CF;
    pc::int86(0x15, r);
    return r;
}

int16_t QMFKTI15(uint16_t FKT, uint16_t PAR1, uint16_t PAR2) {
    uint8_t ch = qm_int15(uint8_t(FKT), PAR1, PAR2).ch();
    constexpr uint8_t MEANINGFUL = 0x66;
    bool nobody_answered = (ch & ST_ANY_ANSWERED) == 0;
    bool unknown_to_all = (ch & ST_TSR_UNKNOWN) && (ch & ST_WIN_UNKNOWN);
    if (nobody_answered || unknown_to_all) return int16_t(0xFF00 | (ch & MEANINGFUL));
    return int16_t(ch & MEANINGFUL);
}

}  // namespace up
