// The user file: 128-byte records of a scrambled name and password and the
// plain name of the user's settings file.
#pragma once
#include <stdint.h>

namespace up {

constexpr char USER_FILE_NAME[] = "@QM$USER.DAT";
constexpr int16_t iUDLan = 128;
constexpr int16_t USER_NAME_MAX = 20;
constexpr int16_t USER_PASS_MAX = 20;
constexpr int16_t USER_EIDA_LEN = 80;
constexpr int16_t USER_LIST_MAX = 100;  // users the configuration program lists

struct UserDat {
    int16_t iUserLan;  // 1 to 20
    int16_t iPassLan;  // 0 to 20
    uint8_t UserNam[20];
    uint8_t Password[20];
    char EiDaNam[80];  // NUL-terminated, empty when the user has none
    uint8_t Reserve[4];
};
static_assert(sizeof(UserDat) == iUDLan);

// Result of a name and password check.
enum Ergebnis : int16_t { FEHLT = 0, NOK = 1, OK = 2, ERR = 3 };

// Scrambling constants; part of the file format.
constexpr int SCRAMBLE_ROTATE = 7;  // R: name bytes are rotated left by 7 bits
constexpr int32_t SCRAMBLE_K0 = 13741;
constexpr int32_t SCRAMBLE_K1 = 21148;
constexpr int32_t SCRAMBLE_K2 = 28719;
constexpr uint8_t SCRAMBLE_M = 251;

// Result bases.
constexpr int USER_CHECK_ERROR = 500;  // Pr_User, Add_User: plus the DOS error
constexpr int USER_LIST_ERROR = 700;   // ListUser
constexpr int USER_EIDA_ERROR = 1000;  // GetEinDa
constexpr int USER_EIDA_NO_USER = 1070;
constexpr int USER_EIDA_NONE = 1080;

}  // namespace up
