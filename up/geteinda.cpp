#include "up/geteinda.h"

#include "pc/dos.h"
#include "up/codstr.h"
#include "up/dosfile.h"
#include "up/userfile.h"

namespace up {

int GetEinDa(const char* byUDaNam, int iBenL, const char* byBen, char* byEinDaNam) {
    ScrambledUser wanted;
    scramble_user(byBen, iBenL, "", 0, wanted);
    uint16_t h = 0;
    if (int err = open_data_file(byUDaNam, USER_OPEN_READ, h)) return USER_EIDA_ERROR + err;
    int result = USER_EIDA_NO_USER;
    UserDat record;
    for (;;) {
        int got = next_user_record(h, record);
        if (got < 0) {
            result = USER_EIDA_ERROR - got;
            break;
        }
        if (got == 0) break;
        if (!user_name_is(record, wanted.name, wanted.name_len)) continue;
        if (record.EiDaNam[0] == 0) {
            result = USER_EIDA_NONE;
            continue;
        }
        settings_name_of(record, byEinDaNam);
        result = 0;
        break;
    }
    pc::dos_close(h);
    return result;
}

}  // namespace up
