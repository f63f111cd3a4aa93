#include "rt/path.h"

#include "pc/dos.h"
#include "rt/process.h"
#include "rt/string.h"

namespace rt {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

void copy_cut(char* dst, size_t capacity, const char* src, size_t n) {
    if (n >= capacity) n = capacity - 1;
    mem_copy(dst, src, n);
    dst[n] = 0;
}

// Appends `dir` and, when it does not end in one, a backslash, then `name`.
bool join_dir(char* out, size_t capacity, const char* dir, const char* name) {
    out[0] = 0;
    size_t n = str_append(out, dir, capacity);
    if (n > 0 && !is_separator(out[n - 1]) && out[n - 1] != ':') n = str_append(out, "\\", capacity);
    size_t want = n + str_len(name);
    n = str_append(out, name, capacity);
    return n == want && n + 1 <= capacity && n < PATH_CAPACITY;
}

}  // namespace

void path_split(const char* path, PathParts& parts) {
    parts.drive[0] = parts.dir[0] = parts.name[0] = parts.ext[0] = 0;
    size_t len = str_len(path);
    size_t start = 0;
    if (len >= 2 && path[1] == ':') {
        copy_cut(parts.drive, sizeof parts.drive, path, 2);
        start = 2;
    }
    size_t file = start;
    for (size_t i = start; i < len; ++i)
        if (is_separator(path[i])) file = i + 1;
    copy_cut(parts.dir, sizeof parts.dir, path + start, file - start);
    size_t dot = len;
    for (size_t i = len; i > file; --i) {
        if (path[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    }
    // "." and ".." are names, not extensions.
    if (dot == file) dot = len;
    copy_cut(parts.name, sizeof parts.name, path + file, dot - file);
    copy_cut(parts.ext, sizeof parts.ext, path + dot, len - dot);
}

size_t path_merge(char* out, size_t capacity, const PathParts& parts) {
    if (capacity == 0) return 0;
    out[0] = 0;
    size_t want = str_len(parts.drive) + str_len(parts.dir) + str_len(parts.name) + str_len(parts.ext);
    if (want + 1 > capacity) return 0;
    str_append(out, parts.drive, capacity);
    str_append(out, parts.dir, capacity);
    str_append(out, parts.name, capacity);
    return str_append(out, parts.ext, capacity);
}

bool path_has_location(const char* path) {
    for (const char* p = path; *p; ++p)
        if (is_separator(*p) || *p == ':') return true;
    return false;
}

bool file_exists(const char* path) {
    uint16_t attr = 0;
    if (path[0] == 0 || pc::dos_get_attributes(path, attr) != 0) return false;
    return (attr & (pc::ATTR_DIRECTORY | pc::ATTR_VOLUME)) == 0;
}

bool full_name_here(const char* name, char* out, size_t capacity) {
    char cwd[64];
    if (pc::dos_getcwd(0, cwd) != 0) return false;
    char dir[70] = {char('A' + pc::dos_get_drive()), ':', '\\', 0};
    str_append(dir, cwd, sizeof dir);
    return join_dir(out, capacity, dir, name);
}

bool path_search(const char* name, char* out, size_t capacity) {
    if (capacity == 0 || name[0] == 0) return false;
    if (path_has_location(name)) {
        if (!file_exists(name) || str_len(name) + 1 > capacity) return false;
        str_copy(out, name, capacity);
        return true;
    }
    if (file_exists(name)) return full_name_here(name, out, capacity);
    char path[256];
    if (!env_get("PATH", path, sizeof path)) return false;
    char candidate[PATH_CAPACITY + 16];
    for (char* entry = path; *entry;) {
        char* end = entry;
        while (*end && *end != ';') ++end;
        bool last = *end == 0;
        *end = 0;
        while (*entry == ' ') ++entry;
        if (*entry && join_dir(candidate, sizeof candidate, entry, name) && file_exists(candidate)) {
            if (str_len(candidate) + 1 > capacity) return false;
            str_copy(out, candidate, capacity);
            return true;
        }
        entry = last ? end : end + 1;
    }
    return false;
}

}  // namespace rt
