// The heap of programs that have one (the text kit's views, lists and help
// topics): first fit over the rest of the data segment behind the global
// record, with operator new and delete over it. It counts what is in use, so
// that its most is known; QMHEAP=FILE in the environment has the program
// write its heap and stack figures there when it ends.
#include <stddef.h>
#include <stdint.h>

#include <new>

#include "pc/dos.h"
#include "pc/real/real.h"
#include "rt/process.h"

extern "C" {
extern char real_stack_bottom[];
extern uint32_t qm_shadow[], qm_shadow_end[];  // far calls' return addresses, 8 bytes each (segments.ld)
void real_heap_report();
}

namespace {

// A block: its size in bytes (header included, a multiple of 4), the low bit
// set while in use. The sizes chain the blocks from the heap's start; free
// neighbours are merged when an allocation walks over them.
struct Block {
    uint16_t size;
};
constexpr uint16_t USED = 1;
constexpr uint16_t MAX_REQUEST = 0xFFF0;

char* heap_begin;
char* heap_end;
uint16_t in_use, most_in_use, free_at_start, failed_request;
std::new_handler handler;

Block* at(char* p) { return reinterpret_cast<Block*>(p); }

// Merges the free blocks behind the free block at `p`.
uint16_t merged_size(char* p) {
    uint16_t size = at(p)->size;
    for (char* q = p + size; q < heap_end && !(at(q)->size & USED); q += at(q)->size) {
        if (uint32_t(size) + at(q)->size > 0xFFFC) break;
        size = uint16_t(size + at(q)->size);
    }
    at(p)->size = size;
    return size;
}

}  // namespace

extern "C" {

void real_heap_init(char* begin, char* end) {
    heap_begin = begin;
    heap_end = begin;
    // Blocks of at most 0xFFFC bytes each cover the heap.
    while (end - heap_end >= 8) {
        uint32_t left = uint32_t(end - heap_end) & ~3u;
        uint16_t size = uint16_t(left > 0xFFFC ? 0xFFFC : left);
        at(heap_end)->size = size;
        heap_end += size;
    }
    free_at_start = uint16_t(heap_end - heap_begin);
}

void* malloc(size_t n) {
    if (n > MAX_REQUEST) return nullptr;
    uint16_t want = uint16_t((n + sizeof(Block) + 3) & ~3u);
    for (char* p = heap_begin; p < heap_end; p += at(p)->size & ~USED) {
        if (at(p)->size & USED) continue;
        uint16_t size = merged_size(p);
        if (size < want) continue;
        if (size - want >= 8) {
            at(p + want)->size = uint16_t(size - want);
            size = want;
        }
        at(p)->size = uint16_t(size | USED);
        in_use = uint16_t(in_use + size);
        if (in_use > most_in_use) most_in_use = in_use;
        return p + sizeof(Block);
    }
    return nullptr;
}

void free(void* ptr) {
    if (!ptr) return;
    Block* b = at(static_cast<char*>(ptr) - sizeof(Block));
    b->size &= uint16_t(~USED);
    in_use = uint16_t(in_use - b->size);
}

// No destructors at exit: the program's memory goes with it.
void* __dso_handle;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

}  // extern "C"

namespace {

[[noreturn]] void fatal(const char* dollar_text, size_t wanted) {
    failed_request = uint16_t(wanted);
    real_heap_report();
    pc::dos_write_string_dollar(dollar_text);
    pc::dos_exit(pc::DOSERR_NO_MEMORY);
}

void* allocate(size_t n, bool may_fail) {
    for (;;) {
        if (void* p = malloc(n ? n : 1)) return p;
        if (!handler) {
            if (may_fail) return nullptr;
            fatal("Not enough memory\r\n$", n);
        }
        handler();
    }
}

char* put_number(char* out, uint32_t v) {
    char digits[10];
    int n = 0;
    do digits[n++] = char('0' + v % 10);
    while (v /= 10);
    while (n) *out++ = digits[--n];
    return out;
}

char* put_text(char* out, const char* s) {
    while (*s) *out++ = *s++;
    return out;
}

}  // namespace

namespace std {
const nothrow_t nothrow{};
new_handler set_new_handler(new_handler h) noexcept {
    new_handler old = handler;
    handler = h;
    return old;
}
new_handler get_new_handler() noexcept { return handler; }
}  // namespace std

void* operator new(size_t n) { return allocate(n, false); }
void* operator new[](size_t n) { return allocate(n, false); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n, true); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n, true); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

namespace {

uint16_t stack_used() {
    const char* p = real_stack_bottom;
    while (p < real_stack_top && uint8_t(*p) == real::STACK_MARK) ++p;
    return uint16_t(real_stack_top - p);
}

// The deepest nesting of calls across segments: the shadow stack starts zeroed.
uint16_t far_depth() {
    uint16_t depth = 0;
    for (uint32_t* p = qm_shadow; p + 2 <= qm_shadow_end; p += 2)
        if (p[1]) depth = uint16_t((p - qm_shadow) / 2 + 1);
    return depth;
}

uint16_t largest_free() {
    uint16_t largest = 0;
    for (char* p = heap_begin; p < heap_end; p += at(p)->size & ~USED)
        if (!(at(p)->size & USED) && merged_size(p) > largest) largest = at(p)->size;
    return largest;
}

}  // namespace

extern "C" void real_heap_report() {
    char path[80];
    if (!rt::env_get("QMHEAP", path, sizeof path)) return;
    char line[200];
    uint32_t memory = (uint32_t(uint16_t(real::own_segment() - real_psp)) << 4) + uint32_t(uintptr_t(heap_end));
    char* p = put_text(line, "memory ");
    p = put_number(p, memory);
    p = put_text(p, " from the PSP; heap ");
    p = put_number(p, free_at_start);
    p = put_text(p, " free at start, ");
    p = put_number(p, most_in_use);
    p = put_text(p, " most in use, ");
    p = put_number(p, in_use);
    p = put_text(p, " in use at the end (largest free block ");
    p = put_number(p, largest_free());
    p = put_text(p, "); stack ");
    p = put_number(p, stack_used());
    p = put_text(p, " of ");
    p = put_number(p, uint32_t(real_stack_top - real_stack_bottom));
    p = put_text(p, " used; calls across segments nested ");
    p = put_number(p, far_depth());
    p = put_text(p, " deep of ");
    p = put_number(p, uint32_t(qm_shadow_end - qm_shadow) / 2);
    if (failed_request) {
        p = put_text(p, "; out of memory for ");
        p = put_number(p, failed_request);
        p = put_text(p, " bytes");
    }
    p = put_text(p, "\r\n");
    uint16_t handle = 0, done = 0;
    if (pc::dos_create(path, 0, handle) != 0) return;
    pc::dos_write(handle, line, uint16_t(p - line), done);
    pc::dos_close(handle);
}
