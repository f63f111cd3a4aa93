// What the DOS command tools share: finding the data files, printing a
// numbered text or its built-in fallback, and emptying the keyboard buffer.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace tools {

// The tools keep full file names in 128-byte buffers.
constexpr size_t NAME_SIZE = 128;

// Looks `name` up in the current directory, then along PATH; `out` receives
// the full name of the first hit, or `name` unchanged when there is none.
// True when it was found.
bool search_or_keep(const char* name, char* out, size_t capacity);

// The text file "@QM$OUT1.DAT" as search_or_keep finds it.
void find_text_file(char* out, size_t capacity);

// Text `number` of the text file, or `fallback` when the file cannot supply it.
void show_text(const char* byOutNam, int number, const char* fallback);

// A signed decimal number on standard output.
void show_number(int32_t value);

// Reads and discards keys as long as the BIOS reports one waiting.
void drain_keyboard();

}  // namespace tools
