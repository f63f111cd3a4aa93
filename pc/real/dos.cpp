// The platform layer's DOS calls on real DOS: INT 21h with the documented
// registers; strings and buffers are the program's own (DS = SS).
#include "pc/dos.h"

#include "pc/cpu.h"
#include "pc/real/real.h"

namespace pc {

namespace {

Regs call(uint16_t ax, Regs r = Regs{}) {
    r.ax = ax;
    int86(0x21, r);
    return r;
}

uint16_t own_segment() {
    uint16_t ds;
    asm volatile("movw %%ds, %0" : "=r"(ds));
    return ds;
}

int result(const Regs& r) { return r.carry() ? (r.ax ? r.ax : DOSERR_FUNCTION) : 0; }

// DS:DX names `p`.
Regs near_call(uint16_t ax, const void* p, Regs r = Regs{}) {
    r.ds = own_segment();
    r.dx = real::near_offset(p);
    return call(ax, r);
}

int handle_result(const Regs& r, uint16_t& handle) {
    if (r.carry()) return result(r);
    handle = r.ax;
    return 0;
}

size_t length(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

uint8_t dos_read_char_echo() { return call(0x0100).al(); }
void dos_write_char(char c) {
    Regs r{};
    r.dx = uint8_t(c);
    call(0x0200, r);
}
bool dos_direct_input(uint8_t& c) {
    Regs r{};
    r.dx = 0x00FF;
    r = call(0x0600, r);
    c = r.al();
    return !r.zero();
}
uint8_t dos_read_char_raw() { return call(0x0700).al(); }
uint8_t dos_read_char() { return call(0x0800).al(); }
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
bool dos_input_ready() { return call(0x0B00).al() == 0xFF; }

uint8_t dos_get_drive() { return call(0x1900).al(); }
uint8_t dos_set_drive(uint8_t drive) {
    Regs r{};
    r.dx = drive;
    return call(0x0E00, r).al();
}
int dos_mkdir(const char* path) { return result(near_call(0x3900, path)); }
int dos_rmdir(const char* path) { return result(near_call(0x3A00, path)); }
int dos_chdir(const char* path) { return result(near_call(0x3B00, path)); }
int dos_getcwd(uint8_t drive, char* dir64) {
    Regs r{};
    r.dx = drive;
    r.ds = own_segment();
    r.si = real::near_offset(dir64);
    r = call(0x4700, r);
    if (r.carry()) return result(r);
    dir64[63] = 0;
    return 0;
}

void dos_set_dta(FarPtr dta) {
    Regs r{};
    r.ds = dta.seg;
    r.dx = dta.off;
    call(0x1A00, r);
}
FarPtr dos_get_dta() {
    Regs r = call(0x2F00);
    return FarPtr{r.bx, r.es};
}

namespace {
// Runs 4Eh or 4Fh with `found` as the DTA.
int find_call(uint16_t ax, const char* pattern, uint16_t attr, FindData& found) {
    static_assert(sizeof(FindData) == 43);
    FarPtr saved = dos_get_dta();
    dos_set_dta(FarPtr{real::near_offset(&found), own_segment()});
    Regs r{};
    r.cx = attr;
    r = pattern ? near_call(ax, pattern, r) : call(ax, r);
    dos_set_dta(saved);
    return result(r);
}
}  // namespace

int dos_find_first(const char* pattern, uint16_t attr, FindData& found) { return find_call(0x4E00, pattern, attr, found); }
int dos_find_next(FindData& found) { return find_call(0x4F00, nullptr, 0, found); }

void dos_set_vector(uint8_t n, FarPtr handler) {
    Regs r{};
    r.ds = handler.seg;
    r.dx = handler.off;
    call(uint16_t(0x2500 | n), r);
}
FarPtr dos_get_vector(uint8_t n) {
    Regs r = call(uint16_t(0x3500 | n));
    return FarPtr{r.bx, r.es};
}

DosDate dos_get_date() {
    Regs r = call(0x2A00);
    return DosDate{r.cx, r.dh(), r.dl(), r.al()};
}
DosTime dos_get_time() {
    Regs r = call(0x2C00);
    return DosTime{r.ch(), r.cl(), r.dh(), r.dl()};
}

int dos_create(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return handle_result(near_call(0x3C00, path, r), handle);
}
int dos_create_new(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return handle_result(near_call(0x5B00, path, r), handle);
}
int dos_open(const char* path, uint8_t mode, uint16_t& handle) {
    return handle_result(near_call(uint16_t(0x3D00 | mode), path), handle);
}
int dos_close(uint16_t handle) {
    Regs r{};
    r.bx = handle;
    return result(call(0x3E00, r));
}
int dos_read(uint16_t handle, void* buf, uint16_t count, uint16_t& done) {
    Regs r{};
    r.bx = handle;
    r.cx = count;
    r = near_call(0x3F00, buf, r);
    done = r.carry() ? 0 : r.ax;
    return result(r);
}
int dos_write(uint16_t handle, const void* buf, uint16_t count, uint16_t& done) {
    Regs r{};
    r.bx = handle;
    r.cx = count;
    r = near_call(0x4000, buf, r);
    done = r.carry() ? 0 : r.ax;
    return result(r);
}
int dos_delete(const char* path) { return result(near_call(0x4100, path)); }
int dos_seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position) {
    Regs r{};
    r.bx = handle;
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset) & 0xFFFF);
    r = call(uint16_t(0x4200 | origin), r);
    if (r.carry()) return result(r);
    position = (uint32_t(r.dx) << 16) | r.ax;
    return 0;
}
int dos_get_attributes(const char* path, uint16_t& attr) {
    Regs r = near_call(0x4300, path);
    if (r.carry()) return result(r);
    attr = r.cx;
    return 0;
}
int dos_set_attributes(const char* path, uint16_t attr) {
    Regs r{};
    r.cx = attr;
    return result(near_call(0x4301, path, r));
}
int dos_duplicate(uint16_t handle, uint16_t& copy) {
    Regs r{};
    r.bx = handle;
    return handle_result(call(0x4500, r), copy);
}
int dos_force_duplicate(uint16_t handle, uint16_t target) {
    Regs r{};
    r.bx = handle;
    r.cx = target;
    return result(call(0x4600, r));
}
int dos_rename(const char* from, const char* to) {
    Regs r{};
    r.es = own_segment();
    r.di = real::near_offset(to);
    return result(near_call(0x5600, from, r));
}

int dos_allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
    Regs r{};
    r.bx = paragraphs;
    r = call(0x4800, r);
    if (r.carry()) {
        largest = r.bx;
        return result(r);
    }
    segment = r.ax;
    return 0;
}
int dos_free(uint16_t segment) {
    Regs r{};
    r.es = segment;
    return result(call(0x4900, r));
}
int dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
    Regs r{};
    r.es = segment;
    r.bx = paragraphs;
    r = call(0x4A00, r);
    if (r.carry()) largest = r.bx;
    return result(r);
}

int dos_exec(const char* path, const char* tail) {
    size_t n = length(tail);
    if (n > 126) n = 126;
    uint8_t tail_bytes[128];
    tail_bytes[0] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) tail_bytes[1 + i] = uint8_t(tail[i]);
    tail_bytes[n + 1] = '\r';
    uint16_t seg = own_segment();
    // The child's FCBs are copies of the parent's own (PSP 5Ch and 6Ch).
    uint16_t block[7] = {0, real::near_offset(tail_bytes), seg, 0x5C, seg, 0x6C, seg};
    Regs r{};
    r.es = seg;
    r.bx = real::near_offset(block);
    return result(near_call(0x4B00, path, r));
}
uint16_t dos_child_exit_code() { return call(0x4D00).ax; }
void dos_exit(uint8_t code) { real_int21_final(uint16_t(0x4C00 | code), 0); }
void dos_keep_resident(uint8_t code, uint16_t paragraphs) {
    // The stack the program started on is free from now on: interrupt
    // entries may use all of it.
    real_entry_top = real::near_offset(real_stack_top);
    real_int21_final(uint16_t(0x3100 | code), paragraphs);
}
uint16_t dos_get_psp() { return call(0x6200).bx; }
void dos_set_psp(uint16_t psp) {
    Regs r{};
    r.bx = psp;
    call(0x5000, r);
}
FarPtr dos_indos_flag() {
    Regs r = call(0x3400);
    return FarPtr{r.bx, r.es};
}

}  // namespace pc
