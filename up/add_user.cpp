#include "up/add_user.h"

#include "pc/dos.h"
#include "up/codstr.h"
#include "up/dosfile.h"
#include "up/pr_user.h"
#include "up/userfile.h"

namespace up {

namespace {

// A short last record is completed with zeros first, so that the new record
// starts on a record boundary, where every reader will look for it. A failed
// write cuts the file back to its old end (a write of 0 bytes sets the size),
// so that no piece of a record is left behind.
int append_record(uint16_t h, const UserDat& record) {
    uint32_t end = 0, pos = 0;
    if (int err = pc::dos_seek(h, pc::SEEK_FROM_END, 0, end)) return err;
    uint16_t partial = uint16_t(end % iUDLan);
    uint8_t zeros[iUDLan] = {};
    int err = partial ? write_exact(h, zeros, uint16_t(iUDLan - partial)) : 0;
    if (!err) err = write_exact(h, &record, iUDLan);
    if (err && pc::dos_seek(h, pc::SEEK_FROM_START, int32_t(end), pos) == 0) {
        uint16_t done = 0;
        pc::dos_write(h, zeros, 0, done);
    }
    return err;
}

}  // namespace

int Add_User(const char* byUDaNam, UserDat record) {
    if (record.iUserLan < 1 || record.iUserLan > USER_NAME_MAX || record.iPassLan < 0 ||
        record.iPassLan > USER_PASS_MAX)
        return USER_CHECK_ERROR + ERR_BAD_DATA;
    int16_t index = 0, found = FEHLT;
    int checked = Pr_User(byUDaNam, record.iUserLan, record.iPassLan, reinterpret_cast<const char*>(record.UserNam),
                          reinterpret_cast<const char*>(record.Password), index, found);
    if (checked) return checked;
    if (found != FEHLT) return -1;
    uint16_t h = 0;
    if (int err = open_data_file(byUDaNam, USER_OPEN_WRITE, h)) return USER_CHECK_ERROR + err;
    record.EiDaNam[USER_EIDA_LEN - 1] = 0;
    codstr(record.UserNam, record.Password, record.iUserLan, record.iPassLan);
    int err = append_record(h, record);
    int close_err = pc::dos_close(h);
    if (!err) err = close_err;
    return err ? USER_CHECK_ERROR + err : 0;
}

}  // namespace up
