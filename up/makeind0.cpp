#include "up/makeind0.h"

#include "pc/dos.h"
#include "rt/path.h"
#include "rt/string.h"
#include "up/dosfile.h"
#include "up/eidaform.h"

namespace up {

namespace {

void put_word(uint8_t* at, uint16_t w) {
    at[0] = uint8_t(w);
    at[1] = uint8_t(w >> 8);
}

// The whole empty file; block B names `menu_name` when it is not empty.
void build_empty(uint8_t (&image)[EMPTY_EIDA_SIZE], const char* menu_name) {
    rt::mem_set(image, 0, sizeof image);
    uint8_t* block_a = image + 12;
    uint8_t* block_b = block_a + MENU_BLOCK_SIZE;
    put_word(block_a + 2, MENU_PATH_LEN);
    put_word(block_b + 2, MENU_PATH_LEN);
    if (menu_name[0]) {
        put_word(block_b, 1);
        rt::str_copy(reinterpret_cast<char*>(block_b + 4), menu_name, MENU_PATH_LEN);
    }
    rt::mem_copy(block_b + MENU_BLOCK_SIZE, END_MARK, END_MARK_SIZE);
}

int write_empty(const char* name, const char* menu_name) {
    uint8_t image[EMPTY_EIDA_SIZE];
    build_empty(image, menu_name);
    uint16_t h = 0;
    if (pc::dos_create(name, 0, h) != 0) return MAKE_NO_CREATE;
    int err = write_exact(h, image, sizeof image);
    int close_err = pc::dos_close(h);
    if (err || close_err) {
        pc::dos_delete(name);
        return MAKE_NO_WRITE;
    }
    return 0;
}

}  // namespace

int MakEinD0(const char* szEinDat, char* szEiMeNam) {
    rt::PathParts parts;
    rt::path_split(szEinDat, parts);
    rt::str_copy(parts.ext, ".BPD", sizeof parts.ext);
    char menu[rt::PATH_CAPACITY];  // the parts' fields make at most 79 characters
    rt::path_merge(menu, sizeof menu, parts);
    rt::str_copy(szEiMeNam, menu, rt::PATH_CAPACITY);
    return write_empty(szEinDat, menu);
}

int MakMakD0(const char* szEinDat) { return write_empty(szEinDat, ""); }

}  // namespace up
