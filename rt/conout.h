// Text on standard output as the DOS run-time library writes it in text mode:
// every line feed goes out as carriage return and line feed.
#pragma once
#include <stddef.h>

namespace rt {

void out_text(const char* text);
void out_text(const char* text, size_t length);

}  // namespace rt
