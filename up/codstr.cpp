#include "up/codstr.h"

namespace up {

namespace {

uint8_t rotate_left(uint8_t b, int bits) { return uint8_t((b << bits) | (b >> (8 - bits))); }
uint8_t rotate_right(uint8_t b, int bits) { return uint8_t((b >> bits) | (b << (8 - bits))); }

int32_t multiplier(int16_t sum) {
    switch (sum % 3) {
        case 0: return SCRAMBLE_K0;
        case 2: return SCRAMBLE_K2;
        default: return SCRAMBLE_K1;
    }
}

uint8_t fold(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

}  // namespace

void codstr(uint8_t* User, uint8_t* Password, int iLenU, int iLenP) {
    int16_t sum = 0;
    for (int i = 0; i < iLenU && User[i] != 0; ++i) {
        sum = int16_t(sum + int8_t(User[i]));
        User[i] = rotate_left(User[i], SCRAMBLE_ROTATE);
    }
    int32_t k = multiplier(sum);
    for (int j = 0; j < iLenP && Password[j] != 0; ++j) {
        if (Password[j] >= SCRAMBLE_M) continue;
        uint32_t product = uint32_t(k * int32_t(int8_t(Password[j])));
        Password[j] = uint8_t(product % SCRAMBLE_M);
    }
}

void plain_user_name(const UserDat& record, char* name) {
    int n = record.iUserLan;
    if (n < 0) n = 0;
    if (n > USER_NAME_MAX) n = USER_NAME_MAX;
    for (int i = 0; i < n; ++i) name[i] = char(rotate_right(record.UserNam[i], SCRAMBLE_ROTATE));
    name[n] = 0;
}

bool same_scrambled(const uint8_t* a, const uint8_t* b, int n) {
    for (int i = 0; i < n; ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool user_name_is(const UserDat& record, const uint8_t* name, int length) {
    return length >= 1 && length <= USER_NAME_MAX && record.iUserLan == length &&
           same_scrambled(record.UserNam, name, length);
}

bool user_password_is(const UserDat& record, const uint8_t* password, int length) {
    return length >= 0 && length <= USER_PASS_MAX && record.iPassLan == length &&
           same_scrambled(record.Password, password, length);
}

}  // namespace up
