// The keyboard lock dialog of TQmDial: its record, its layout built apart
// from running it, and the steps between the record and the settings file.
#pragma once
#include <stdint.h>

#include "up/getcodet.h"

namespace tv {
class TDialog;
}  // namespace tv

namespace dialog {

class InputChar;

constexpr int LOCK_HOTKEY_SIZE = 2;     // one key and the zero
constexpr int LOCK_KEYS_SIZE = 140;     // at most 139 keys and the zero
constexpr uint16_t LOCK_HOTKEY_TAB = 0x0F09;
constexpr uint16_t LOCK_KEYS_TAB = 0x00E7;
constexpr uint16_t LOCK_MODIFIERS = 0x003F;  // the six state bits of the check boxes
constexpr uint16_t LOCK_CARE = 0x7800;       // care for Shift, right Alt, left Alt and Ctrl
constexpr uint16_t LOCK_MODIFIERS_MIN = 3;   // Alt or Ctrl, or both Shift keys

// The dialog's record, in the order of its fields.
struct VerriegelRec {
    char hotKey[LOCK_HOTKEY_SIZE];
    uint16_t mouse;
    char keys[LOCK_KEYS_SIZE];
    uint16_t modifiers;
};
static_assert(sizeof(VerriegelRec) == 146);

// The dialog and its two key fields.
struct LockBox {
    tv::TDialog* dialog;
    InputChar* hotKey;
    InputChar* keys;
};

LockBox NewVerriegelBox();

// The key text shown for `n` key words: each word's character, with Enter,
// Tab, Esc and characterless keys as their symbols; `text` holds n + 1 bytes.
void KeyTextOf(const uint16_t* wKeys, int n, char* text);

// Puts what GetEiVer read (n, hot key `scan` and the record's fields) into
// the fields and the record before the record is set into the dialog.
void LoadLockFields(LockBox& box, VerriegelRec& rec, int n, int scan, const up::CodeTable& table);

// The lock hot key as the dialog gives it.
struct LockHotKey {
    bool given;       // the hot key field holds a key
    uint16_t word;    // its keystroke word (make code high, character low)
    uint16_t modifiers;
};
LockHotKey HotKeyOf(const LockBox& box, const VerriegelRec& rec);
// Whether the hot key may be written: enough modifiers for a character, a
// key with a character, and one the code table does not know only by name.
bool HotKeyAcceptable(const LockHotKey& key, const VerriegelRec& rec, const up::CodeTable& table);

}  // namespace dialog
