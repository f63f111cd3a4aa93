// The scan-code table file: what is printed on each key of the keyboard.
#pragma once
#include <stdint.h>

namespace up {

constexpr char CODE_TABLE_NAME[] = "CODE.DAT";
constexpr int CODE_KEYS = 128;
constexpr int CODE_SLOTS = 40;
constexpr int CODE_SLOT_LEN = 10;
constexpr uint16_t CODE_NAMED = 256;  // an entry 256 + k names slot k

// The file as it lies on disk: 256 bytes of key table, 400 of names.
struct CodeTable {
    uint16_t CodeTab[CODE_KEYS];
    char TaBez[CODE_SLOTS][CODE_SLOT_LEN];
};
static_assert(sizeof(CodeTable) == 656);

constexpr int CODE_NO_NAME = 91;    // PlusPfad formed no full name
constexpr int CODE_NO_OPEN = 92;
constexpr int CODE_TOO_SHORT = 93;

// Resolves `byCoTaNam` with PlusPfad into `CodeTabNam` (80 bytes) and loads the
// first 656 bytes of the file into `table`. Every name slot ends with a zero
// byte inside the slot afterwards. 0, 91, 92 or 93; after 93 whatever was read
// stays in the table.
int GetCodeTab(char* byCoTaNam, CodeTable& table, char* CodeTabNam);

}  // namespace up
