// The settings file format: section modes, limits, the end mark and the
// result codes of the routines that create, rewrite and read settings files.
#pragma once
#include <stdint.h>

namespace up {

// Section mode.
enum STEUER : int16_t { NICHT = 0, NEU = 1, DAZU = 2 };

// Limits of the sections.
constexpr int16_t FILTER_MAX = 300;    // filter entries
constexpr int16_t TNA_MAX = 140;       // after-login key words the controller holds
constexpr int16_t TNI_MAX = 1024;      // macro key words
constexpr int16_t NBELEG_MAX = 140;    // reassignment records
constexpr int16_t NBELEG_WORDS = 1024; // key words of all reassignment records
constexpr int16_t LIST_MAX = 1024;     // any list after an adding merge

// Menu reference blocks: flag, length word 80, 80 bytes of path.
constexpr uint16_t MENU_PATH_LEN = 80;
constexpr uint16_t MENU_BLOCK_SIZE = 4 + MENU_PATH_LEN;
constexpr uint16_t MENU_BLOCKS_SIZE = 2 * MENU_BLOCK_SIZE;

// The four bytes that end every settings file.
constexpr uint8_t END_MARK[4] = {'@', 'Q', 'M', '$'};
constexpr uint16_t END_MARK_SIZE = 4;

// An empty settings file: six zero section words, two menu blocks, end mark.
constexpr uint16_t EMPTY_EIDA_SIZE = 12 + MENU_BLOCKS_SIZE + END_MARK_SIZE;
static_assert(EMPTY_EIDA_SIZE == 184);

// Work buffer of the Copy routines.
constexpr uint16_t EIDA_BUF_SIZE = 2048;

// Results.
constexpr int MAKE_NO_CREATE = 380;  // MakEinD0/MakMakD0: the file cannot be created
constexpr int MAKE_NO_WRITE = 382;   // a write failed; the file is deleted
constexpr int EIDA_FILE_ERROR = 400; // plus the error number
constexpr int EIDA_RENAMED = 490;    // the new content is left under the temporary name
constexpr int EIDA_NO_NAME = 492;    // no current settings file
constexpr int EIDA_REFUSED = 495;    // arguments beyond the format's limits
constexpr int EIDA_BAD_END = 990;    // GetDatInfo: the end mark is wrong

}  // namespace up
