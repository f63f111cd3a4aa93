// The platform layer's DOS calls on real DOS: INT 21h with the documented
// registers; strings and buffers are the program's own (DS = SS).
#include "pc/dos.h"
#include "pc/dos_call.h"

#include "pc/cpu.h"
#include "pc/real/real.h"

namespace pc {

namespace {

// DS:DX names `p`.
Regs near_call(uint16_t ax, const void* p, Regs r = Regs{}) {
    r.ds = real::own_segment();
    r.dx = real::near_offset(p);
    return dos_call(ax, r);
}

size_t length(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

void dos_write_string_dollar(const char* s) {
    for (const char* p = s; *p; ++p)
        if (*p == '$') {
            near_call(0x0900, s);
            return;
        }
    // Without its '$' DOS would print past the string; refuse instead.
}
uint16_t dos_read_line(char* line, uint16_t capacity) {
    if (capacity == 0) return 0;
    uint8_t buf[257];
    uint16_t max = capacity > 255 ? 255 : capacity;
    buf[0] = uint8_t(max);
    buf[1] = 0;
    near_call(0x0A00, buf);
    uint16_t n = buf[1];
    if (n >= capacity) n = uint16_t(capacity - 1);
    for (uint16_t i = 0; i < n; ++i) line[i] = char(buf[2 + i]);
    line[n] = 0;
    return n;
}

int dos_mkdir(const char* path) { return dos_result(near_call(0x3900, path)); }
int dos_rmdir(const char* path) { return dos_result(near_call(0x3A00, path)); }
int dos_chdir(const char* path) { return dos_result(near_call(0x3B00, path)); }
int dos_getcwd(uint8_t drive, char* dir64) {
    Regs r{};
    r.dx = drive;
    r.ds = real::own_segment();
    r.si = real::near_offset(dir64);
    r = dos_call(0x4700, r);
    if (r.carry()) return dos_result(r);
    dir64[63] = 0;
    return 0;
}

namespace {
// Runs 4Eh or 4Fh with `found` as the DTA.
int find_call(uint16_t ax, const char* pattern, uint16_t attr, FindData& found) {
    static_assert(sizeof(FindData) == 43);
    FarPtr saved = dos_get_dta();
    dos_set_dta(FarPtr{real::near_offset(&found), real::own_segment()});
    Regs r{};
    r.cx = attr;
    r = pattern ? near_call(ax, pattern, r) : dos_call(ax, r);
    dos_set_dta(saved);
    return dos_result(r);
}
}  // namespace

int dos_find_first(const char* pattern, uint16_t attr, FindData& found) { return find_call(0x4E00, pattern, attr, found); }
int dos_find_next(FindData& found) { return find_call(0x4F00, nullptr, 0, found); }

int dos_create(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return dos_handle_result(near_call(0x3C00, path, r), handle);
}
int dos_create_new(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return dos_handle_result(near_call(0x5B00, path, r), handle);
}
int dos_open(const char* path, uint8_t mode, uint16_t& handle) {
    return dos_handle_result(near_call(uint16_t(0x3D00 | mode), path), handle);
}
namespace {
// 3Fh and 40h: CX bytes at DS:DX.
int transfer(uint16_t ax, uint16_t handle, const void* buf, uint16_t count, uint16_t& done) {
    Regs r{};
    r.bx = handle;
    r.cx = count;
    r = near_call(ax, buf, r);
    done = r.carry() ? 0 : r.ax;
    return dos_result(r);
}
}  // namespace

int dos_read(uint16_t handle, void* buf, uint16_t count, uint16_t& done) {
    return transfer(0x3F00, handle, buf, count, done);
}
int dos_write(uint16_t handle, const void* buf, uint16_t count, uint16_t& done) {
    return transfer(0x4000, handle, buf, count, done);
}
int dos_delete(const char* path) { return dos_result(near_call(0x4100, path)); }
int dos_get_attributes(const char* path, uint16_t& attr) {
    Regs r = near_call(0x4300, path);
    if (r.carry()) return dos_result(r);
    attr = r.cx;
    return 0;
}
int dos_set_attributes(const char* path, uint16_t attr) {
    Regs r{};
    r.cx = attr;
    return dos_result(near_call(0x4301, path, r));
}
int dos_rename(const char* from, const char* to) {
    Regs r{};
    r.es = real::own_segment();
    r.di = real::near_offset(to);
    return dos_result(near_call(0x5600, from, r));
}

int dos_exec(const char* path, const char* tail) {
    size_t n = length(tail);
    if (n > 126) n = 126;
    uint8_t tail_bytes[128];
    tail_bytes[0] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) tail_bytes[1 + i] = uint8_t(tail[i]);
    tail_bytes[n + 1] = '\r';
    uint16_t seg = real::own_segment();
    // The child's FCBs are copies of the parent's own (PSP 5Ch and 6Ch).
    uint16_t block[7] = {0, real::near_offset(tail_bytes), seg, 0x5C, seg, 0x6C, seg};
    Regs r{};
    r.es = seg;
    r.bx = real::near_offset(block);
    return dos_result(near_call(0x4B00, path, r));
}
void dos_exit(uint8_t code) { real_int21_final(uint16_t(0x4C00 | code), 0); }
void dos_keep_resident(uint8_t code, uint16_t paragraphs) {
    // The stack the program started on is free from now on: interrupt
    // entries may use all of it.
    real_entry_top = real::near_offset(real_stack_top);
    // What the start-up used of it is painted again (up to what this call
    // and DOS's own entry push), so that only the entries' use shows.
    constexpr uint16_t CALL_ROOM = 64;
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    for (uint16_t at = real::near_offset(real_stack_bottom); at < uint16_t(sp - CALL_ROOM); ++at)
        *reinterpret_cast<volatile char*>(uintptr_t(at)) = 0x5A;
    real_int21_final(uint16_t(0x3100 | code), paragraphs);
}

}  // namespace pc
