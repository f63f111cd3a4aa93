/*
 * Handles zero-terminated strings, raw memory and decimal numbers one byte at a time, without
 * library calls or state kept between calls. Functions that write text take the size of the
 * destination, stop one short of it and put the terminator there, so a result that is too long is
 * cut. The append and the signed conversion hand the rest of the buffer, with its reduced size, to
 * the simpler function below them.
 */
#include "rt/string.h"

namespace rt {

size_t str_len(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

size_t str_copy(char* dst, const char* src, size_t capacity) {
    if (capacity == 0) return 0;
    size_t n = 0;
    while (src[n] && n + 1 < capacity) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
    return n;
}

size_t str_append(char* dst, const char* src, size_t capacity) {
    size_t n = str_len(dst);
    // No terminator can be added within `capacity`, so dst stays as it is.
    if (n >= capacity) return n;
    return n + str_copy(dst + n, src, capacity - n);
}

int str_cmp(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    // Compared as unsigned bytes, so characters from 80h up sort after ASCII.
    return int(uint8_t(*a)) - int(uint8_t(*b));
}

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

void str_upper(char* s) {
    for (; *s; ++s) *s = to_upper(*s);
}

int str_nicmp(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int d = int(uint8_t(to_upper(a[i]))) - int(uint8_t(to_upper(b[i])));
        // Equal bytes that are both zero end the comparison here, before anything past the
        // terminators is read.
        if (d != 0 || a[i] == 0) return d;
    }
    return 0;
}

int str_icmp(const char* a, const char* b) { return str_nicmp(a, b, size_t(-1)); }

void mem_copy(void* dst, const void* src, size_t n) {
    auto* d = static_cast<uint8_t*>(dst);
    auto* s = static_cast<const uint8_t*>(src);
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
}

void mem_move(void* dst, const void* src, size_t n) {
    auto* d = static_cast<uint8_t*>(dst);
    auto* s = static_cast<const uint8_t*>(src);
    // Overlapping blocks need a direction: copying down runs forwards and copying up runs
    // backwards, so no source byte is overwritten before it is read.
    if (d < s) {
        for (size_t i = 0; i < n; ++i) d[i] = s[i];
    } else {
        for (size_t i = n; i > 0; --i) d[i - 1] = s[i - 1];
    }
}

void mem_set(void* dst, uint8_t value, size_t n) {
    auto* d = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < n; ++i) d[i] = value;
}

int mem_cmp(const void* a, const void* b, size_t n) {
    auto* x = static_cast<const uint8_t*>(a);
    auto* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return int(x[i]) - int(y[i]);
    return 0;
}

size_t uint_to_str(uint32_t value, char* out, size_t capacity) {
    char digits[12];
    size_t n = 0;
    // The digits come out lowest first and are copied in reverse; the loop runs at least once, so
    // 0 gives "0". 12345 with a capacity of 4 gives "123".
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    size_t len = 0;
    while (n && len + 1 < capacity) out[len++] = digits[--n];
    if (capacity) out[len] = 0;
    return len;
}

size_t int_to_str(int32_t value, char* out, size_t capacity) {
    if (value >= 0) return uint_to_str(uint32_t(value), out, capacity);
    if (capacity < 2) return uint_to_str(0, out, capacity);
    out[0] = '-';
    // Widened before negation, because 2147483648 does not fit in an int32_t.
    return 1 + uint_to_str(uint32_t(-(int64_t)value), out + 1, capacity - 1);
}

bool str_to_int(const char* s, int32_t& value) {
    bool negative = false;
    if (*s == '-' || *s == '+') negative = (*s++ == '-');
    if (!*s) return false;
    int64_t v = 0;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return false;
        v = v * 10 + (*s - '0');
        // Checked after each digit, so v cannot overflow its 64 bits; on failure `value` is not
        // written.
        if (v > 0x7FFFFFFF) return false;
    }
    value = int32_t(negative ? -v : v);
    return true;
}

}  // namespace rt
