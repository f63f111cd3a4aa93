// The running program on real DOS: its global record after the image, and
// the start-up that sets it up and calls the program's main.
#include "pc/program.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/real/real.h"

extern "C" {
extern char real_globals[];  // paragraph-aligned, after the image, the stack and the bss
extern const uint16_t real_extra_bytes[];  // memory the program uses beyond its record (linker symbol)
extern char real_init_start[], real_init_end[];  // the code that runs only at the start, high in the segment
[[noreturn]] void real_main();
}

namespace real {
// The program this image starts (each program's generated start file).
extern const pc::ProgramImage& program;
}

namespace pc {


void* globals() { return real_globals; }
uint16_t code_segment() { return real::own_segment(); }
uint16_t data_segment() { return uint16_t(real::own_segment() + real::near_offset(real_globals) / 16); }

}  // namespace pc

namespace {

constexpr char NO_MEMORY[] = "Not enough memory\r\n$";

// What the program uses beyond its record (the controller's popup stack)
// starts painted like the stack, so that how deep it was used can be read.
constexpr uint8_t STACK_PAINT = 0x5A;
void paint_extra(uint16_t from, uint16_t to) {
    uint16_t stop = uint16_t(from + real::near_offset(real_extra_bytes));
    if (+real_init_end != +real_init_start && stop > real::near_offset(real_init_start))
        stop = real::near_offset(real_init_start);  // the code that runs now lies there
    for (uint16_t at = from; at < stop && at < to; ++at) *reinterpret_cast<char*>(uintptr_t(at)) = char(STACK_PAINT);
}

[[noreturn]] void fail(const char* text) {
    pc::dos_write_string_dollar(text);
    pc::dos_exit(pc::DOSERR_NO_MEMORY);
}

}  // namespace

// The block DOS gave the program shrinks to the image, its record and what
// it uses beyond it, so that the programs it starts get the rest.
void real_main() {
    real_entry_top = real::near_offset(real_stack_top);
    uint16_t psp = pc::code_segment();
    uint32_t end = uint32_t(real::near_offset(real_globals)) + real::program.data_size +
                   uint32_t(real::near_offset(real_extra_bytes));
    if (+real_init_end != +real_init_start && end < real::near_offset(real_init_end))
        end = real::near_offset(real_init_end);  // kept until the program stays resident or ends
    uint32_t have = uint32_t(uint16_t(pc::peekw(psp, pc::PSP_TOP_OF_MEMORY) - psp)) << 4;
    if (end > 0xFFF0 || end > have) fail(NO_MEMORY);
    for (uint16_t i = 0; i < real::program.data_size; ++i) real_globals[i] = 0;
    paint_extra(uint16_t(real::near_offset(real_globals) + real::program.data_size), uint16_t(end));
    uint16_t largest = 0;
    if (pc::dos_resize(psp, uint16_t((end + 15) / 16), largest) != 0) fail(NO_MEMORY);
    pc::dos_exit(uint8_t(real::program.main()));
}
