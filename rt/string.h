// String and memory helpers of the run-time library, freestanding.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace rt {

size_t str_len(const char* s);
// Copies at most capacity-1 characters and always terminates; returns the length copied.
size_t str_copy(char* dst, const char* src, size_t capacity);
// Appends within `capacity` (the whole size of dst); returns the new length.
size_t str_append(char* dst, const char* src, size_t capacity);
int str_cmp(const char* a, const char* b);
int str_icmp(const char* a, const char* b);  // case-insensitive (ASCII)
int str_nicmp(const char* a, const char* b, size_t n);
char to_upper(char c);
char to_lower(char c);
void str_upper(char* s);

void mem_copy(void* dst, const void* src, size_t n);
void mem_move(void* dst, const void* src, size_t n);
void mem_set(void* dst, uint8_t value, size_t n);
int mem_cmp(const void* a, const void* b, size_t n);

// Decimal conversion. Both write a terminated string and return its length.
size_t uint_to_str(uint32_t value, char* out, size_t capacity);
size_t int_to_str(int32_t value, char* out, size_t capacity);
// Parses an optionally signed decimal number; false when `s` holds anything else.
bool str_to_int(const char* s, int32_t& value);

}  // namespace rt
