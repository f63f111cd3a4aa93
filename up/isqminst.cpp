#include "up/isqminst.h"

#include "up/qmfkti15.h"

namespace up {

int ISQMINST() {
    pc::Regs r = qm_int15(FKT_PRESENT, 0, 0);
    if (r.dx != QM_PRESENCE_REPLY || (r.ch() & ST_ANY_ANSWERED) == 0) return QMNONE;
    int result = QMNONE;
    if (r.ch() & ST_TSR_ANSWERED) result |= QMTSR;
    if (r.ch() & ST_WIN_ANSWERED) result |= QMWIN;
    return result;
}

}  // namespace up
