#include "rt/process.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "rt/string.h"

namespace rt {

namespace {

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// Finds argument i in the tail; returns its start offset and length.
bool find_arg(int i, uint16_t& start, uint16_t& length) {
    uint16_t psp = pc::dos_get_psp();
    uint8_t tail_len = pc::peekb(psp, pc::PSP_TAIL_LENGTH);
    if (tail_len > 126) tail_len = 126;
    uint16_t pos = pc::PSP_TAIL, end = uint16_t(pc::PSP_TAIL + tail_len);
    for (int n = 1;; ++n) {
        while (pos < end && is_blank(pc::peekb(psp, pos))) ++pos;
        if (pos >= end || pc::peekb(psp, pos) == '\r') return false;
        uint16_t s = pos;
        while (pos < end && !is_blank(pc::peekb(psp, pos)) && pc::peekb(psp, pos) != '\r') ++pos;
        if (n == i) {
            start = s;
            length = uint16_t(pos - s);
            return true;
        }
    }
}

}  // namespace

int arg_count() {
    int n = 0;
    uint16_t s, l;
    while (find_arg(n + 1, s, l)) ++n;
    return n;
}

bool arg_copy(int i, char* out, size_t capacity) {
    uint16_t start, length;
    if (capacity == 0 || i < 1 || !find_arg(i, start, length)) return false;
    uint16_t psp = pc::dos_get_psp();
    size_t n = 0;
    for (; n < length && n + 1 < capacity; ++n) out[n] = char(pc::peekb(psp, uint16_t(start + n)));
    out[n] = 0;
    return true;
}

bool env_get(const char* name, char* out, size_t capacity) {
    uint16_t env = pc::peekw(pc::dos_get_psp(), pc::PSP_ENVIRONMENT);
    if (env == 0 || capacity == 0) return false;
    size_t name_len = str_len(name);
    uint16_t off = 0;
    while (off < 0x7FFF && pc::peekb(env, off) != 0) {
        bool match = true;
        for (size_t k = 0; k < name_len && match; ++k)
            match = pc::peekb(env, uint16_t(off + k)) == uint8_t(name[k]);
        if (match && pc::peekb(env, uint16_t(off + name_len)) == '=') {
            uint16_t v = uint16_t(off + name_len + 1);
            size_t n = 0;
            for (uint8_t c; (c = pc::peekb(env, v)) != 0 && n + 1 < capacity; ++v) out[n++] = char(c);
            out[n] = 0;
            return true;
        }
        while (pc::peekb(env, off) != 0) ++off;
        ++off;
    }
    return false;
}

bool program_path(char* out, size_t capacity) {
    uint16_t env = pc::peekw(pc::dos_get_psp(), pc::PSP_ENVIRONMENT);
    if (env == 0 || capacity == 0) return false;
    // The strings end with an empty one: a NUL at the start, or two in a row.
    uint16_t off = 1;
    if (pc::peekb(env, 0) != 0) {
        while (off < 0x7FF0 && (pc::peekb(env, off) != 0 || pc::peekb(env, uint16_t(off - 1)) != 0)) ++off;
        ++off;
    }
    if (pc::peekb(env, off) == 0) ++off;  // the virtual PC's block has one NUL more before the count
    if (off >= 0x7FF0 || pc::peekw(env, off) == 0) return false;
    uint16_t at = uint16_t(off + 2);
    size_t n = 0;
    for (uint8_t c; (c = pc::peekb(env, at)) != 0 && n + 1 < capacity; ++at) out[n++] = char(c);
    out[n] = 0;
    return n > 0 && pc::peekb(env, at) == 0;
}

}  // namespace rt
