// The option dialogs of TQmDial, built apart from running them so that their
// layout can be seen.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace tv {
class TDialog;
}  // namespace tv

namespace dialog {

constexpr int WIN_NAME_SIZE = 12;    // the Windows name field: 11 characters and a zero
constexpr int CODE_NAME_SIZE = 13;   // the code table field: 12 characters and a zero
constexpr int TKRIT_ITEMS = 5;       // check boxes for TKrit bits 0x01 to 0x10

// The record of the general options box, in the order of its fields.
struct AOptionRec {
    char szWin[WIN_NAME_SIZE];
    char byCoTaNam[CODE_NAME_SIZE];
};
static_assert(sizeof(AOptionRec) == 25);

// The general options: the Windows program name and the code table file.
tv::TDialog* NewAOptionBox();
// The key criteria: one check box per TKrit bit 0x01 to 0x10.
tv::TDialog* NewTOptionBox();

// Cuts `name` (a field of `capacity` bytes) at its first ".", dropping an
// extension; the bytes from there on are zero.
void CutExtension(char* name, size_t capacity);

}  // namespace dialog
