// QM_BYE: logs the current user off the resident controller and locks the
// keyboard, so that the next key asks for a name again.
#include "tools/common.h"
#include "tools/images.h"
#include "up/iswinakt.h"
#include "up/qmfkti15.h"

namespace tools {

namespace {

constexpr int LOGGED_OFF = 0;
constexpr int NOT_DONE = 1;

constexpr uint16_t NOBODY = 0;
constexpr uint16_t LOCK_NOT_FORCED = 0x0001;  // DL = 1 lock, DH = 0 not forced

bool only_dos_controller_accepted(const pc::Regs& r) { return (r.ch() & 0x0F) == up::ST_TSR_ANSWERED; }

int qm_bye_main() {
    char byOutNam[NAME_SIZE];
    find_text_file(byOutNam, sizeof byOutNam);
    if (up::IsWinAkt() != 0) {
        show_text(byOutNam, 63, "\n\n QM_BYE don't work in DOS shell !!");
        return NOT_DONE;
    }
    if (up::qm_int15(up::FKT_PRESENT).dx != up::QM_PRESENCE_REPLY) return NOT_DONE;
    if (!only_dos_controller_accepted(up::qm_int15(up::FKT_SET_SESSION, NOBODY))) return NOT_DONE;
    if (up::qm_int15(up::FKT_SET_LOCK, LOCK_NOT_FORCED).ch() == 0) return NOT_DONE;
    drain_keyboard();
    return LOGGED_OFF;
}

}  // namespace

extern const pc::ProgramImage qm_bye_image = {&qm_bye_main, 4096, 16};

}  // namespace tools
