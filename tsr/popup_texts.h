// The login popup's lines: numbers of the text file, and the built-in lines
// written instead when a text cannot be read. Each built-in line is a field
// of fixed width, written whole, trailing blanks included.
#pragma once
#include <stdint.h>

namespace tsr {

constexpr int16_t TXT_USER = 0;
constexpr int16_t TXT_PASSWORD = 1;
constexpr int16_t TXT_USER_FILE_ERROR = 2;
constexpr int16_t TXT_WRONG_PASSWORD = 3;
constexpr int16_t TXT_NO_SUCH_USER = 4;
constexpr int16_t TXT_ANY_KEY_WINDOW = 5;
constexpr int16_t TXT_ANY_KEY_STRIP = 6;

// Most characters of a text shown.
constexpr int16_t PROMPT_MAX = 20;
constexpr int16_t WINDOW_LINE_MAX = 28;
constexpr int16_t STRIP_LINE_MAX = 20;

constexpr char FALLBACK_USER[] = "Diskerror!   User  :";
constexpr char FALLBACK_PASSWORD[] = "Diskerror! Password:";
constexpr char FALLBACK_USER_FILE_ERROR[] = "Diskerror! Any key to continue          ";
constexpr char FALLBACK_WRONG_PASSWORD[] = " Incorrect password!";
constexpr char FALLBACK_NO_SUCH_USER[] = " No such user !     ";
constexpr char FALLBACK_ANY_KEY[] = " Any key to continue";
constexpr char LINE_ERROR_00[] = " Error 00 !         ";

constexpr int16_t FALLBACK_WIDTH = 20;
constexpr int16_t FALLBACK_USER_FILE_ERROR_WIDTH = 40;
static_assert(sizeof FALLBACK_USER - 1 == FALLBACK_WIDTH && sizeof FALLBACK_PASSWORD - 1 == FALLBACK_WIDTH);
static_assert(sizeof FALLBACK_WRONG_PASSWORD - 1 == FALLBACK_WIDTH && sizeof FALLBACK_NO_SUCH_USER - 1 == FALLBACK_WIDTH);
static_assert(sizeof FALLBACK_ANY_KEY - 1 == FALLBACK_WIDTH && sizeof LINE_ERROR_00 - 1 == FALLBACK_WIDTH);
static_assert(sizeof FALLBACK_USER_FILE_ERROR - 1 == FALLBACK_USER_FILE_ERROR_WIDTH);

}  // namespace tsr
