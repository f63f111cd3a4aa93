// Walking the sections of a settings file: each routine reads one section from
// `in` and writes it unchanged to `out`, or only reads past it when `out` is
// NO_FILE. They return 0 or an error number and leave `in` after the section.
#pragma once
#include <stdint.h>

namespace up {

struct SectionBuf {
    uint8_t* bytes;
    uint16_t size;
};

int pass_filter(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode = nullptr);
int pass_flag_words(uint16_t in, uint16_t out, uint16_t words, int16_t* flag = nullptr);  // hot key (2), mouse (1)
int pass_key_list(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode = nullptr);     // after-login, macro
int pass_nbeleg(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode = nullptr);
int pass_menu_block(uint16_t in, uint16_t out, SectionBuf buf, int16_t* flag = nullptr);

// Reads a count word: negative counts are ERR_BAD_DATA.
int read_count(uint16_t in, int16_t& count);

}  // namespace up
