// DOS file names: splitting into drive, directory, name and extension, joining
// them again, and the search along the current directory and PATH.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace rt {

// A full DOS name has at most 79 characters and its terminating zero.
constexpr size_t PATH_CAPACITY = 80;

struct PathParts {
    char drive[3];  // "C:" or empty
    char dir[66];   // "\\QM\\" with its final backslash, or empty
    char name[9];   // up to 8 characters
    char ext[5];    // ".DAT" with its dot, or empty
};

// Splits `path`; parts longer than their field are cut.
void path_split(const char* path, PathParts& parts);
// Joins the parts into `out`; returns the length, or 0 (and an empty `out`)
// when the name does not fit into `capacity`.
size_t path_merge(char* out, size_t capacity, const PathParts& parts);
// True when the name names a drive or a directory, not only a file.
bool path_has_location(const char* path);

// True when `path` names an existing file (not a directory or volume label).
bool file_exists(const char* path);
// The full name of `name` in the current directory of the current drive.
bool full_name_here(const char* name, char* out, size_t capacity);
// Looks for `name` in the current directory, then in each directory of PATH,
// as the run-time library's path search does, and writes the full name of the
// first hit. A name with a drive or directory is only tested as it is. False
// when it is not found or its full name does not fit into `capacity`.
bool path_search(const char* name, char* out, size_t capacity);

}  // namespace rt
