#include "tsr/find_file.h"

#include "rt/path.h"
#include "rt/string.h"

namespace tsr {

namespace {

// `dir` (the entry of PATH from `from` to `to`), a backslash unless it ends in
// one or in a colon, and `name`; false when it does not fit.
bool join(char* out, size_t capacity, const char* from, const char* to, const char* name) {
    size_t n = size_t(to - from);
    bool separator = n > 0 && from[n - 1] != '\\' && from[n - 1] != '/' && from[n - 1] != ':';
    size_t want = n + (separator ? 1 : 0) + rt::str_len(name);
    if (want + 1 > capacity) return false;
    rt::mem_copy(out, from, n);
    if (separator) out[n++] = '\\';
    rt::str_copy(out + n, name, capacity - n);
    return true;
}

bool keep(const char* found, char* out, size_t capacity) {
    if (rt::str_len(found) + 1 > capacity) return false;
    rt::str_copy(out, found, capacity);
    return true;
}

}  // namespace

bool find_along_path(const char* path_value, const char* name, char* out, size_t capacity) {
    if (name[0] == 0 || capacity == 0) return false;
    if (rt::path_has_location(name)) return rt::file_exists(name) && keep(name, out, capacity);
    if (rt::file_exists(name)) return rt::full_name_here(name, out, capacity);
    char candidate[rt::PATH_CAPACITY];
    for (const char* entry = path_value; *entry;) {
        while (*entry == ' ') ++entry;
        const char* end = entry;
        while (*end && *end != ';') ++end;
        if (end > entry && join(candidate, sizeof candidate, entry, end, name) && rt::file_exists(candidate))
            return keep(candidate, out, capacity);
        entry = *end ? end + 1 : end;
    }
    return false;
}

}  // namespace tsr
