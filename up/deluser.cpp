#include "up/deluser.h"

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/userdat.h"

namespace up {

namespace {

// Copies every record but the one at `skip_pos` from `in` to `out`.
int copy_records(uint16_t in, uint16_t out, uint32_t skip_pos) {
    uint8_t record[iUDLan];
    for (;;) {
        uint32_t pos = 0;
        if (pc::dos_seek(in, pc::SEEK_FROM_CURRENT, 0, pos)) return DEL_NO_POSITION;
        uint16_t done = 0;
        if (pc::dos_read(in, record, iUDLan, done)) return DEL_SHORT_RECORD;
        if (done == 0) return 0;
        if (done < iUDLan) return DEL_SHORT_RECORD;
        if (pos == skip_pos) continue;
        if (write_exact(out, record, iUDLan)) return DEL_NO_WRITE;
    }
}

}  // namespace

int DelUser(const char* lpUsDaNam, int iRec) {
    char temp[80];
    uint16_t out = NO_FILE, in = NO_FILE;
    if (create_temp_beside(lpUsDaNam, temp, out)) return DEL_NO_TEMP;
    if (open_data_file(lpUsDaNam, pc::OPEN_READWRITE, in)) {
        discard_file(out, temp);
        return DEL_NO_FILE;
    }
    uint32_t skip_pos = iRec < 0 ? 0xFFFFFFFFu : uint32_t(iRec) * iUDLan;
    int result = copy_records(in, out, skip_pos);
    pc::dos_close(in);
    if (pc::dos_close(out) && result == 0) result = DEL_NO_WRITE;
    if (result == 0 && pc::dos_delete(lpUsDaNam)) result = DEL_NO_DELETE;
    if (result) {
        pc::dos_delete(temp);
        return result;
    }
    return pc::dos_rename(temp, lpUsDaNam) ? DEL_NO_RENAME : 0;
}

}  // namespace up
