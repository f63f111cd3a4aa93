// The command line and the environment of the running DOS program.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace rt {

// Arguments from the PSP command tail, split at blanks and tabs. Argument 0
// is not the program name: the first word of the tail is argument 1, as in
// argv of a C program.
int arg_count();
// Copies argument i (1-based) into out; returns false when there is none.
bool arg_copy(int i, char* out, size_t capacity);

// Copies the value of environment variable `name` (case-sensitive, as DOS
// stores it) into out; false when it is not set.
bool env_get(const char* name, char* out, size_t capacity);

// The full name of the running program's file, which DOS puts after the
// environment strings (a word count, then the name); false when there is none.
bool program_path(char* out, size_t capacity);

}  // namespace rt
