// The DOS calls of pc/dos.h that pass registers only: INT 21h with the
// documented registers through int86, the same on the virtual PC and on real
// DOS (both builds compile rt/; the calls with buffers are each platform's own).
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/dos_call.h"

namespace pc {

uint8_t dos_read_char_echo() { return dos_call(0x0100).al(); }
void dos_write_char(char c) {
    Regs r{};
    r.dx = uint8_t(c);
    dos_call(0x0200, r);
}
bool dos_direct_input(uint8_t& c) {
    Regs r{};
    r.dx = 0x00FF;
    r = dos_call(0x0600, r);
    c = r.al();
    return !r.zero();
}
uint8_t dos_read_char_raw() { return dos_call(0x0700).al(); }
uint8_t dos_read_char() { return dos_call(0x0800).al(); }
bool dos_input_ready() { return dos_call(0x0B00).al() == 0xFF; }
uint8_t dos_get_drive() { return dos_call(0x1900).al(); }
bool dos_free_bytes(uint8_t drive, uint32_t& bytes) {
    Regs r{};
    r.dx = drive;
    r = dos_call(0x3600, r);
    if (r.ax == 0xFFFF) return false;
    bytes = uint32_t(r.ax) * r.cx * r.bx;
    return true;
}
uint8_t dos_set_drive(uint8_t drive) {
    Regs r{};
    r.dx = drive;
    return dos_call(0x0E00, r).al();
}
void dos_set_dta(FarPtr dta) {
    Regs r{};
    r.ds = dta.seg;
    r.dx = dta.off;
    dos_call(0x1A00, r);
}
FarPtr dos_get_dta() {
    Regs r = dos_call(0x2F00);
    return FarPtr{r.bx, r.es};
}
void dos_set_vector(uint8_t n, FarPtr handler) {
    Regs r{};
    r.ds = handler.seg;
    r.dx = handler.off;
    dos_call(uint16_t(0x2500 | n), r);
}
FarPtr dos_get_vector(uint8_t n) {
    Regs r = dos_call(uint16_t(0x3500 | n));
    return FarPtr{r.bx, r.es};
}
DosDate dos_get_date() {
    Regs r = dos_call(0x2A00);
    return DosDate{r.cx, r.dh(), r.dl(), r.al()};
}
DosTime dos_get_time() {
    Regs r = dos_call(0x2C00);
    return DosTime{r.ch(), r.cl(), r.dh(), r.dl()};
}
int dos_close(uint16_t handle) {
    Regs r{};
    r.bx = handle;
    return dos_result(dos_call(0x3E00, r));
}
int dos_seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position) {
    Regs r{};
    r.bx = handle;
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset) & 0xFFFF);
    r = dos_call(uint16_t(0x4200 | origin), r);
    if (r.carry()) return dos_result(r);
    position = (uint32_t(r.dx) << 16) | r.ax;
    return 0;
}
int dos_duplicate(uint16_t handle, uint16_t& copy) {
    Regs r{};
    r.bx = handle;
    return dos_handle_result(dos_call(0x4500, r), copy);
}
int dos_force_duplicate(uint16_t handle, uint16_t target) {
    Regs r{};
    r.bx = handle;
    r.cx = target;
    return dos_result(dos_call(0x4600, r));
}
int dos_allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
    Regs r{};
    r.bx = paragraphs;
    r = dos_call(0x4800, r);
    if (r.carry()) {
        largest = r.bx;
        return dos_result(r);
    }
    segment = r.ax;
    return 0;
}
int dos_free(uint16_t segment) {
    Regs r{};
    r.es = segment;
    return dos_result(dos_call(0x4900, r));
}
int dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
    Regs r{};
    r.es = segment;
    r.bx = paragraphs;
    r = dos_call(0x4A00, r);
    if (r.carry()) largest = r.bx;
    return dos_result(r);
}
uint16_t dos_child_exit_code() { return dos_call(0x4D00).ax; }
uint16_t dos_get_psp() { return dos_call(0x6200).bx; }
void dos_set_psp(uint16_t psp) {
    Regs r{};
    r.bx = psp;
    dos_call(0x5000, r);
}
FarPtr dos_indos_flag() {
    Regs r = dos_call(0x3400);
    return FarPtr{r.bx, r.es};
}

}  // namespace pc
