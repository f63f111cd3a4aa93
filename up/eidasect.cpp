#include "up/eidasect.h"

#include "up/dosfile.h"

namespace up {

namespace {

// Reads a word and passes it on to `out`.
int pass_word(uint16_t in, uint16_t out, uint16_t& word) {
    int err = read_word(in, word);
    if (!err && out != NO_FILE) err = write_word(out, word);
    return err;
}

int pass_count(uint16_t in, uint16_t out, int16_t& count) {
    int err = read_count(in, count);
    if (!err && out != NO_FILE) err = write_word(out, uint16_t(count));
    return err;
}

void note(int16_t* where, uint16_t value) {
    if (where) *where = int16_t(value);
}

}  // namespace

int read_count(uint16_t in, int16_t& count) {
    int err = read_int(in, count);
    if (!err && count < 0) err = ERR_BAD_DATA;
    return err;
}

int pass_filter(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode) {
    uint16_t m = 0;
    int16_t n = 0;
    int err = pass_word(in, out, m);
    note(mode, m);
    if (err || m == 0) return err;
    if ((err = pass_count(in, out, n))) return err;
    return pass_bytes(in, out, uint32_t(n) * 3, buf.bytes, buf.size);
}

int pass_flag_words(uint16_t in, uint16_t out, uint16_t words, int16_t* flag) {
    uint16_t f = 0, w = 0;
    int err = pass_word(in, out, f);
    note(flag, f);
    for (uint16_t i = 0; !err && f != 0 && i < words; ++i) err = pass_word(in, out, w);
    return err;
}

int pass_key_list(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode) {
    uint16_t m = 0, rest = 0;
    int16_t n = 0;
    int err = pass_word(in, out, m);
    note(mode, m);
    if (err || m == 0) return err;
    if ((err = pass_word(in, out, rest)) || (err = pass_count(in, out, n))) return err;
    return pass_bytes(in, out, uint32_t(n) * 2, buf.bytes, buf.size);
}

int pass_nbeleg(uint16_t in, uint16_t out, SectionBuf buf, int16_t* mode) {
    uint16_t m = 0;
    int err = pass_word(in, out, m);
    note(mode, m);
    if (err || m == 0) return err;
    for (;;) {
        uint16_t scan = 0, stat = 0;
        int16_t len = 0;
        if ((err = pass_word(in, out, scan)) || (err = pass_word(in, out, stat)) || (err = pass_count(in, out, len)))
            return err;
        if (scan == 0 && stat == 0 && len == 0) return 0;
        if ((err = pass_bytes(in, out, uint32_t(len) * 2, buf.bytes, buf.size))) return err;
    }
}

int pass_menu_block(uint16_t in, uint16_t out, SectionBuf buf, int16_t* flag) {
    uint16_t f = 0, len = 0;
    int err = pass_word(in, out, f);
    note(flag, f);
    if (!err) err = pass_word(in, out, len);
    if (!err) err = pass_bytes(in, out, len, buf.bytes, buf.size);
    return err;
}

}  // namespace up
