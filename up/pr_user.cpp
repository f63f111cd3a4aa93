#include "up/pr_user.h"

#include "pc/dos.h"
#include "up/codstr.h"
#include "up/dosfile.h"
#include "up/userfile.h"

namespace up {

int Pr_User(const char* byUDaNam, int iBenL, int iPasL, const char* byBen, const char* byPas, int16_t& iRec,
            int16_t& Ergebnis) {
    ScrambledUser wanted;
    scramble_user(byBen, iBenL, byPas, iPasL, wanted);
    uint16_t h = 0;
    if (int err = open_data_file(byUDaNam, USER_OPEN_READ, h)) {
        Ergebnis = ERR;
        return USER_CHECK_ERROR + err;
    }
    iRec = -1;
    UserDat record;
    for (;;) {
        Ergebnis = FEHLT;
        int got = next_user_record(h, record);
        if (got < 0) {
            Ergebnis = ERR;
            pc::dos_close(h);
            return USER_CHECK_ERROR - got;
        }
        if (got == 0) break;
        ++iRec;
        if (user_name_is(record, wanted.name, wanted.name_len)) {
            Ergebnis = user_password_is(record, wanted.password, wanted.pass_len) ? OK : NOK;
            break;
        }
    }
    pc::dos_close(h);
    return 0;
}

}  // namespace up
