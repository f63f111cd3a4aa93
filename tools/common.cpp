#include "tools/common.h"

#include "pc/bios.h"
#include "rt/conout.h"
#include "rt/path.h"
#include "rt/string.h"
#include "up/ausgabe.h"
#include "up/gettext.h"

namespace tools {

bool search_or_keep(const char* name, char* out, size_t capacity) {
    if (rt::path_search(name, out, capacity)) return true;
    rt::str_copy(out, name, capacity);
    return false;
}

void find_text_file(char* out, size_t capacity) { search_or_keep(up::TEXT_FILE_NAME, out, capacity); }

void show_text(const char* byOutNam, int number, const char* fallback) {
    if (up::Ausgabe(byOutNam, number) > 0) rt::out_text(fallback);
}

void show_number(int32_t value) {
    char digits[12];
    rt::int_to_str(value, digits, sizeof digits);
    rt::out_text(digits);
}

void drain_keyboard() {
    uint16_t key = 0;
    while (pc::bios_key_ready(key)) pc::bios_read_key();
}

}  // namespace tools
