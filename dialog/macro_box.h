// The macro file dialog of TQmDial, built apart from running it so that its
// layout can be seen, and the record it exchanges.
#pragma once
#include <stdint.h>

namespace tv {
class TDialog;
}  // namespace tv

namespace dialog {

class InputChar;

constexpr int MACRO_KEYS_SIZE = 1024;  // the key text: 1023 keys and a zero
constexpr int MACRO_NAME_SIZE = 80;    // the file name: 79 characters and a zero
constexpr uint16_t MACRO_TAB_CODE = 0x00E7;

// The dialog's record, its fields in insertion order.
struct MacroRec {
    char szKeys[MACRO_KEYS_SIZE];
    char szName[MACRO_NAME_SIZE];
};
static_assert(sizeof(MacroRec) == 1104);

struct MacroBox {
    tv::TDialog* dialog;
    InputChar* keys;  // the key words come from the field, not the record
};

MacroBox NewEMakroBox();

}  // namespace dialog
