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
uint16_t real_psp, real_code_segment;
// Only programs with a heap and static constructors have these (segments.ld, pc/real/cxx/).
extern void (*const __init_array_start[])() __attribute__((weak));
extern void (*const __init_array_end[])() __attribute__((weak));
void real_heap_init(char* begin, char* end) __attribute__((weak));
void real_heap_report() __attribute__((weak));
}

namespace real {
// The program this image starts (each program's generated start file).
extern const pc::ProgramImage& program;
}

namespace pc {

void* globals() { return real_globals; }
uint16_t code_segment() { return real_code_segment; }
uint16_t data_segment() { return uint16_t(real::own_segment() + real::near_offset(real_globals) / 16); }
uint16_t globals_offset() { return 0; }

}  // namespace pc

namespace {

constexpr char NO_MEMORY[] = "Not enough memory\r\n$";
// The heap's end: the data segment's last paragraph, or the end of the
// program's memory block when that comes first.
constexpr uint32_t DATA_SEGMENT_END = 0xFFF0;
// Less than this for the heap is not worth starting with.
constexpr uint32_t MIN_HEAP_BYTES = 16384;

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

// The block DOS gave the program shrinks to the image, its record, what it
// uses beyond it and its heap, so that the programs it starts get the rest.
void real_main() {
    real_entry_top = real::near_offset(real_stack_top);
    uint16_t psp = real_psp;
    uint32_t data_from_psp = uint32_t(uint16_t(real::own_segment() - psp)) << 4;
    uint32_t end = uint32_t(real::near_offset(real_globals)) + real::program.data_size +
                   uint32_t(real::near_offset(real_extra_bytes));
    if (+real_init_end != +real_init_start && end < real::near_offset(real_init_end))
        end = real::near_offset(real_init_end);  // kept until the program stays resident or ends
    uint32_t have = uint32_t(uint16_t(pc::peekw(psp, pc::PSP_TOP_OF_MEMORY) - psp)) << 4;
    if (end > DATA_SEGMENT_END || data_from_psp + end > have) fail(NO_MEMORY);
    for (uint16_t i = 0; i < real::program.data_size; ++i) real_globals[i] = 0;
    paint_extra(uint16_t(real::near_offset(real_globals) + real::program.data_size), uint16_t(end));
    if (real_heap_init) {
        uint32_t heap_end = have - data_from_psp < DATA_SEGMENT_END ? have - data_from_psp : DATA_SEGMENT_END;
        if (heap_end < end + MIN_HEAP_BYTES) fail(NO_MEMORY);
        real_heap_init(real_globals + (end - real::near_offset(real_globals)), reinterpret_cast<char*>(heap_end));
        end = heap_end;
    }
    uint16_t largest = 0;
    if (pc::dos_resize(psp, uint16_t((data_from_psp + end + 15) / 16), largest) != 0) fail(NO_MEMORY);
    for (auto* f = __init_array_start; f != __init_array_end; ++f) (*f)();
    int code = real::program.main();
    if (real_heap_report) real_heap_report();
    pc::dos_exit(uint8_t(code));
}
