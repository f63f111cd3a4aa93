// The installer's file copy: every file is written whole under a temporary
// name and only then takes its own, so a full disk or a write error never
// leaves a half-copied program behind.
#include "pc/dos.h"
#include "rt/conout.h"
#include "rt/string.h"
#include "tools/common.h"
#include "tools/install.h"

namespace tools::install {

namespace {

// The bytes of `from` into the open `out`; 0 or COPY_FAILED.
int pour(uint16_t in, uint16_t out, uint8_t* buffer, Failure& f) {
    for (;;) {
        uint16_t got = 0, put = 0;
        if (int e = pc::dos_read(in, buffer, BUFFER_BYTES, got); e != 0) {
            f.dos_error = e;
            f.reading = true;
            return COPY_FAILED;
        }
        if (got == 0) return 0;
        int e = pc::dos_write(out, buffer, got, put);
        if (e != 0 || put < got) {
            f.dos_error = e;  // a short write without an error: the disk is full
            return COPY_FAILED;
        }
    }
}

// The whole copy takes the file's name; the old file is set aside first and
// comes back when the rename fails.
int put_in_place(const char* folder, const char* temp, const char* to, Failure& f) {
    char old[rt::PATH_CAPACITY];
    join(old, folder, OLD_NAME);
    bool had_old = rt::file_exists(to);
    if (had_old) {
        pc::dos_set_attributes(old, 0);
        pc::dos_delete(old);
        pc::dos_set_attributes(to, 0);  // a read-only old copy is replaced too
        if (int e = pc::dos_rename(to, old); e != 0) return f.dos_error = e, COPY_FAILED;
    }
    if (int e = pc::dos_rename(temp, to); e != 0) {
        if (had_old) pc::dos_rename(old, to);
        return f.dos_error = e, COPY_FAILED;
    }
    if (had_old) pc::dos_delete(old);
    return 0;
}

int fail(Failure& f, const char* file, int dos_error, bool reading) {
    rt::str_copy(f.file, file, sizeof f.file);
    f.dos_error = dos_error;
    f.reading = reading;
    return COPY_FAILED;
}

}  // namespace

void join(char* out, const char* folder, const char* name) {
    out[0] = 0;
    size_t n = rt::str_append(out, folder, rt::PATH_CAPACITY);
    if (n > 0 && out[n - 1] != '\\') rt::str_append(out, "\\", rt::PATH_CAPACITY);
    rt::str_append(out, name, rt::PATH_CAPACITY);
}

void report_failure(const Failure& f) {
    rt::out_text("\nINSTALL: ");
    rt::out_text(f.file);
    if (f.reading) rt::out_text(" cannot be read");
    else rt::out_text(f.dos_error == 0 ? " cannot be written: the disk is full" : " cannot be written");
    if (f.dos_error != 0) {
        rt::out_text(" (DOS error ");
        show_number(f.dos_error);
        rt::out_text(")");
    }
    rt::out_text(".\n");
}

int copy_through_temp(const char* from, const char* folder, const char* name, uint8_t* buffer, Failure& f) {
    char temp[rt::PATH_CAPACITY], to[rt::PATH_CAPACITY];
    join(temp, folder, TEMP_NAME);
    join(to, folder, name);
    f.dos_error = 0;
    f.reading = false;
    uint16_t in = 0, out = 0;
    if (int e = pc::dos_open(from, pc::OPEN_READ, in); e != 0) return fail(f, from, e, true);
    if (int e = pc::dos_create(temp, 0, out); e != 0) {
        pc::dos_close(in);
        return fail(f, to, e, false);
    }
    int result = pour(in, out, buffer, f);
    pc::dos_close(in);
    int closed = pc::dos_close(out);  // the last sectors reach the disk here
    if (result == 0 && closed != 0) f.dos_error = closed, result = COPY_FAILED;
    if (result == 0) {
        result = put_in_place(folder, temp, to, f);
        if (result == 0) return 0;
    }
    pc::dos_delete(temp);
    rt::str_copy(f.file, f.reading ? from : to, sizeof f.file);
    return COPY_FAILED;
}

}  // namespace tools::install
