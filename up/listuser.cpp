#include "up/listuser.h"

#include "pc/dos.h"
#include "up/codstr.h"
#include "up/dosfile.h"
#include "up/userfile.h"

namespace up {

namespace {

constexpr int LIST_INDEX_MAX = 511;
constexpr int NAME_COLUMNS = 22;

int read_record(const char* name, int index, UserDat& record) {
    uint16_t h = 0;
    if (int err = open_data_file(name, pc::OPEN_READ, h)) return USER_LIST_ERROR + err;
    uint32_t pos = 0;
    int result = pc::dos_seek(h, pc::SEEK_FROM_START, int32_t(index) * iUDLan, pos);
    if (result == 0) {
        int got = next_user_record(h, record);
        result = got < 0 ? USER_LIST_ERROR - got : got == 0 ? USER_LIST_ERROR : 0;
    } else {
        result += USER_LIST_ERROR;
    }
    pc::dos_close(h);
    return result;
}

}  // namespace

int ListUser(const char* byUserDat, int iRec, char* strList) {
    strList[0] = ' ';
    strList[1] = 0;
    if (iRec < 0 || iRec > LIST_INDEX_MAX) return USER_LIST_ERROR;
    UserDat record;
    if (int err = read_record(byUserDat, iRec, record)) return err;
    char name[USER_NAME_MAX + 1];
    plain_user_name(record, name);
    int n = 0;
    for (; name[n]; ++n) strList[n] = name[n];
    while (n < NAME_COLUMNS) strList[n++] = ' ';
    for (int i = 0; i < USER_EIDA_LEN && record.EiDaNam[i]; ++i) strList[n++] = record.EiDaNam[i];
    strList[n] = 0;
    return 0;
}

}  // namespace up
