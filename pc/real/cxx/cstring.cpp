// The C library's memory and string routines the text kit and the C++
// library's headers call, for the real DOS build (the host's libraries are
// 32-bit code). The copies and fills are string instructions, so that the
// compiler cannot turn their loops back into calls to themselves.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* d, const void* s, size_t n) {
    uint32_t di = uint32_t(uintptr_t(d)), si = uint32_t(uintptr_t(s)), cx = n;
    asm volatile("rep movsb" : "+D"(di), "+S"(si), "+c"(cx) : : "memory");
    return d;
}

void* memmove(void* d, const void* s, size_t n) {
    if (d <= s || static_cast<const char*>(s) + n <= d) return memcpy(d, s, n);
    uint32_t di = uint32_t(uintptr_t(d) + n - 1), si = uint32_t(uintptr_t(s) + n - 1), cx = n;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(di), "+S"(si), "+c"(cx) : : "memory");
    return d;
}

void* memset(void* d, int c, size_t n) {
    uint32_t di = uint32_t(uintptr_t(d)), cx = n;
    asm volatile("rep stosb" : "+D"(di), "+c"(cx) : "a"(c) : "memory");
    return d;
}

int memcmp(const void* a, const void* b, size_t n) {
    auto* x = static_cast<const unsigned char*>(a);
    auto* y = static_cast<const unsigned char*>(b);
    for (; n; --n, ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

void* memchr(const void* s, int c, size_t n) {
    for (auto* p = static_cast<const unsigned char*>(s); n; --n, ++p)
        if (*p == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p);
    return nullptr;
}

size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

char* strchr(const char* s, int c) {
    for (;; ++s) {
        if (*s == char(c)) return const_cast<char*>(s);
        if (!*s) return nullptr;
    }
}

int strcmp(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

char* strncpy(char* d, const char* s, size_t n) {
    size_t i = 0;
    for (; i < n && s[i]; ++i) d[i] = s[i];
    if (i < n) memset(d + i, 0, n - i);
    return d;
}

char* strstr(const char* h, const char* n) {
    size_t k = strlen(n);
    for (; *h; ++h)
        if (memcmp(h, n, k) == 0) return const_cast<char*>(h);
    return k ? nullptr : const_cast<char*>(h);
}

int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

}  // extern "C"
