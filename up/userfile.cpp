#include "up/userfile.h"

#include "pc/dos.h"
#include "rt/string.h"
#include "up/codstr.h"

namespace up {

int next_user_record(uint16_t handle, UserDat& record) {
    rt::mem_set(&record, 0, sizeof record);
    uint16_t done = 0;
    if (int err = pc::dos_read(handle, &record, iUDLan, done)) return -err;
    return done > 0 ? 1 : 0;
}

void settings_name_of(const UserDat& record, char* out) {
    int n = 0;
    for (; n < USER_EIDA_LEN - 1 && record.EiDaNam[n]; ++n) out[n] = record.EiDaNam[n];
    out[n] = 0;
}

namespace {

// At most 30 bytes are taken, as the check's local buffers hold.
int copy_part(uint8_t (&dst)[31], const char* src, int len) {
    rt::mem_set(dst, 0, sizeof dst);
    if (len < 0) len = 0;
    int n = len > 30 ? 30 : len;
    if (n > 0) rt::mem_copy(dst, src, size_t(n));
    return len;
}

}  // namespace

void scramble_user(const char* name, int name_len, const char* password, int pass_len, ScrambledUser& out) {
    out.name_len = copy_part(out.name, name, name_len);
    out.pass_len = copy_part(out.password, password, pass_len);
    codstr(out.name, out.password, out.name_len > 30 ? 30 : out.name_len, out.pass_len > 30 ? 30 : out.pass_len);
}

}  // namespace up
