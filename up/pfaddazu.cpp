#include "up/pfaddazu.h"

#include "rt/path.h"
#include "rt/string.h"
#include "up/gettext.h"

namespace up {

namespace {

bool put(char* dest, const char* full) {
    if (rt::str_len(full) + 1 > rt::PATH_CAPACITY) return false;
    rt::str_copy(dest, full, rt::PATH_CAPACITY);
    return true;
}

}  // namespace

int PlusPfad(char* dest, char* name) {
    rt::str_upper(name);
    if (name[0] == 0) return 1;
    if (rt::path_has_location(name)) return put(dest, name) ? 0 : 1;
    char found[rt::PATH_CAPACITY];
    if (rt::path_search(name, found, sizeof found)) return put(dest, found) ? 0 : 1;
    if (!rt::path_search(TEXT_FILE_NAME, found, sizeof found)) return 1;
    // Cut the text file's name off, keeping the directory and its backslash.
    rt::PathParts text_parts, parts;
    rt::path_split(found, text_parts);
    rt::path_split(name, parts);
    rt::str_copy(parts.drive, text_parts.drive, sizeof parts.drive);
    rt::str_copy(parts.dir, text_parts.dir, sizeof parts.dir);
    char full[rt::PATH_CAPACITY];
    if (rt::path_merge(full, sizeof full, parts) == 0) return 1;
    return put(dest, full) ? 0 : 1;
}

}  // namespace up
