#include "rt/conout.h"

#include "pc/dos.h"
#include "rt/string.h"

namespace rt {

void out_text(const char* text) { out_text(text, str_len(text)); }

void out_text(const char* text, size_t length) {
    char chunk[64];
    size_t n = 0;
    uint16_t done = 0;
    for (size_t i = 0; i < length; ++i) {
        if (n + 2 > sizeof chunk) {
            pc::dos_write(pc::STDOUT, chunk, uint16_t(n), done);
            n = 0;
        }
        if (text[i] == '\n') chunk[n++] = '\r';
        chunk[n++] = text[i];
    }
    if (n) pc::dos_write(pc::STDOUT, chunk, uint16_t(n), done);
}

}  // namespace rt
