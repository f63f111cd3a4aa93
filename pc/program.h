// The running program: its image, its global record and its command line.
#pragma once
#include "pc/types.h"

namespace pc {

// What a DOS program brings: its entry point and the sizes of its image.
// The loader places the image after the PSP: `code_size` bytes of code (the
// program's far entry points lie there), then `data_size` bytes of data that
// hold the program's global record, zeroed at start. `main` returns the exit code.
struct ProgramImage {
    int (*main)();
    uint16_t code_size;
    uint16_t data_size;
};

// The running program's global record (its data segment at offset 0) and the
// segments of its image. Inside an interrupt handler these are the handler's
// own program's, as a real handler loads its DS from its code segment.
void* globals();
uint16_t code_segment();
uint16_t data_segment();
// Where the global record starts in the data segment: 0 on DOS; a Windows
// program's record follows what Windows and the compiled code keep there.
uint16_t globals_offset();

template <class T>
T& globals_as() { return *static_cast<T*>(globals()); }

// The far address of an object inside the program's global record.
inline FarPtr far_of(const void* inside_globals) {
    return FarPtr{uint16_t(static_cast<const char*>(inside_globals) - static_cast<const char*>(globals()) +
                           globals_offset()),
                  data_segment()};
}

// PSP layout.
constexpr uint16_t PSP_TOP_OF_MEMORY = 0x02;
constexpr uint16_t PSP_PARENT = 0x16;
constexpr uint16_t PSP_HANDLES = 0x18;
constexpr uint16_t PSP_ENVIRONMENT = 0x2C;
constexpr uint16_t PSP_TAIL_LENGTH = 0x80;
constexpr uint16_t PSP_TAIL = 0x81;

}  // namespace pc
