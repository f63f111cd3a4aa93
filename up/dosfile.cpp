#include "up/dosfile.h"

#include "pc/dos.h"
#include "rt/path.h"
#include "rt/string.h"

namespace up {

int open_data_file(const char* name, uint8_t mode, uint16_t& handle) {
    if (int err = pc::dos_open(name, mode, handle)) return err;
    uint16_t info = 0;
    if (pc::dos_device_info(handle, info) == 0 && (info & pc::DEVINFO_DEVICE) == 0) return 0;
    pc::dos_close(handle);
    return pc::DOSERR_ACCESS_DENIED;
}

int read_exact(uint16_t handle, void* buf, uint16_t count) {
    uint16_t done = 0;
    int err = pc::dos_read(handle, buf, count, done);
    if (err) return err;
    return done == count ? 0 : ERR_SHORT_READ;
}

int write_exact(uint16_t handle, const void* buf, uint16_t count) {
    uint16_t done = 0;
    int err = pc::dos_write(handle, buf, count, done);
    if (err) return err;
    return done == count ? 0 : ERR_SHORT_WRITE;
}

int read_word(uint16_t handle, uint16_t& word) {
    uint8_t b[2];
    int err = read_exact(handle, b, 2);
    if (err) return err;
    word = uint16_t(b[0] | (b[1] << 8));
    return 0;
}

int write_word(uint16_t handle, uint16_t word) {
    uint8_t b[2] = {uint8_t(word), uint8_t(word >> 8)};
    return write_exact(handle, b, 2);
}

int pass_bytes(uint16_t in, uint16_t out, uint32_t count, uint8_t* buf, uint16_t buf_size) {
    while (count > 0) {
        uint16_t n = count < buf_size ? uint16_t(count) : buf_size;
        int err = read_exact(in, buf, n);
        if (!err && out != NO_FILE) err = write_exact(out, buf, n);
        if (err) return err;
        count -= n;
    }
    return 0;
}

int create_temp_beside(const char* target, char* temp, uint16_t& handle) {
    size_t len = rt::str_copy(temp, target, rt::PATH_CAPACITY);
    if (len == 0 || rt::str_len(target) != len) return pc::DOSERR_PATH_NOT_FOUND;
    size_t at = len - 1;
    if (temp[at] == '.' && at > 0) --at;
    char original = rt::to_upper(temp[at]);
    if (original == '\\' || original == '/' || original == ':' || original == '.') return pc::DOSERR_PATH_NOT_FOUND;
    int err = pc::DOSERR_FILE_EXISTS;
    for (char letter = '@'; letter <= 'Z'; ++letter) {
        if (letter == original) continue;
        temp[at] = letter;
        err = pc::dos_create_new(temp, 0, handle);
        if (err == 0) return 0;
    }
    temp[0] = 0;
    return err;
}

void discard_file(uint16_t handle, const char* name) {
    if (handle != NO_FILE) pc::dos_close(handle);
    if (name[0]) pc::dos_delete(name);
}

}  // namespace up
