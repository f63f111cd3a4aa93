// The keyboard lock settings: the hot key that locks the keyboard with its
// modifiers, whether the mouse is off while locked, and the keys typed after
// the next login. Read when the dialog opens, written on OK only.
#include "dialog/lock_box.h"

#include <algorithm>

#include "dialog/commands.h"
#include "dialog/file_boxes.h"
#include "dialog/inputchar.h"
#include "dialog/keynames.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "rt/string.h"
#include "tv/tv.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"

namespace dialog {

using namespace tv;

namespace {

constexpr int TEXT_NO_FILE = 169;
constexpr int TEXT_NOT_WRITTEN = 102;
constexpr int TEXT_BAD_HOTKEY = 198;
constexpr int TEXT_KEYS_CUT = 233;
constexpr int MODIFIER_ITEMS = 6;
constexpr uint8_t HOTKEY_CHAR = 1;  // character byte of a hot key read from the file

// The items of a cluster from the texts first to first + count - 1.
TSItem* textItems(int first, int count) {
    TSItem* items = nullptr;
    for (int i = count - 1; i >= 0; --i) items = new TSItem(text(first + i), items);
    return items;
}

// The symbol a key text shows for a character byte.
char keySymbol(uint8_t c) {
    switch (c) {
        case 0x0D: return char(0xDD);
        case 0x09: return char(0xE7);
        case 0x1B: return char(0xEE);
        case 0x00: return char(0xB1);
        default: return char(c);
    }
}

// The character the code table has for make code `scan`; 0 when it has none
// or knows the key only by a name.
uint8_t tableChar(int scan, const up::CodeTable& table) {
    if (scan < 0 || scan >= up::CODE_KEYS) return 0;
    uint16_t c = table.CodeTab[scan];
    return c >= 1 && c <= 255 ? uint8_t(c) : 0;
}

void writeLock(const LockBox& box, const LockHotKey& key, const VerriegelRec& rec, int16_t rest) {
    int scan = key.given ? key.word >> 8 : -1;
    uint16_t stat = uint16_t(key.modifiers | LOCK_CARE);
    int r = up::SetEiVer(data().szEiDaNam, box.keys->wKeys, box.keys->iKeyAnz, scan, stat, int16_t(rec.mouse), rest,
                         up::NEU);
    if (r == up::EIDA_NO_NAME) TQmDial::FehlerBox(text(TEXT_NO_FILE));
    else if (r != 0) TQmDial::FehlerBox(text(TEXT_NOT_WRITTEN));
}

// The keys after the Enter that ends the Windows command, counted on copies.
int16_t windowsTail(const VerriegelRec& rec) {
    char keys[LOCK_KEYS_SIZE];
    char win[sizeof data().szWin];
    rt::str_copy(keys, rec.keys, sizeof keys);
    rt::str_copy(win, data().szWin, sizeof win);
    return int16_t(AnzWinZei(keys, win));
}

// The settings of the current file into the dialog. A list longer than the
// key text field is cut to what the field takes; the hot key, its modifiers
// and the mouse flag are shown all the same. Whether the list was cut; a file
// that cannot be read leaves the dialog empty.
bool readLock(LockBox& box, VerriegelRec& rec) {
    int16_t scan = -1, mouse = 0, rest = 0;
    uint16_t shift = 0;
    uint16_t words[LOCK_KEYS_SIZE];
    int n = up::GetEiVerCut(data().szEiDaNam, words, LOCK_KEYS_SIZE, scan, shift, mouse, rest);
    if (n < 0) {
        box.keys->iKeyAnz = 0;
        return false;
    }
    int shown = n < LOCK_KEYS_SIZE ? n : LOCK_KEYS_SIZE - 1;
    std::copy_n(words, shown, box.keys->wKeys);
    rec.modifiers = shift;
    rec.mouse = uint16_t(mouse);
    LoadLockFields(box, rec, shown, scan, data().codes);
    box.dialog->setData(&rec);
    return shown < n;
}

// Runs the dialog until it is left or a usable hot key is written. A hot key
// that is refused (text 198) leaves the dialog open with what was typed.
void runLock(LockBox& box, VerriegelRec& rec) {
    while (TProgram::deskTop->execView(box.dialog) == cmOK) {
        box.dialog->getData(&rec);
        LockHotKey key = HotKeyOf(box, rec);
        if (HotKeyAcceptable(key, rec, data().codes)) return writeLock(box, key, rec, windowsTail(rec));
        TQmDial::FehlerBox(text(TEXT_BAD_HOTKEY));
    }
}

}  // namespace

LockBox NewVerriegelBox() {
    LockBox box{};
    TDialog* d = NewTextDialog(TRect(10, 3, 68, 20), 185, hcLock);
    box.hotKey = new InputChar(TRect(46, 5, 50, 6), LOCK_HOTKEY_SIZE, LOCK_HOTKEY_TAB);
    box.hotKey->helpCtx = hcLockKeys;
    d->insert(box.hotKey);
    InsertTextLabel(d, TRect(45, 3, 54, 4), 194, box.hotKey);
    InsertTextLabel(d, TRect(45, 4, 54, 5), 195, box.hotKey);
    auto* mouse = new TRadioButtons(TRect(4, 8, 44, 10), textItems(192, 2));
    d->insert(mouse);
    InsertTextLabel(d, TRect(3, 7, 44, 8), 196, mouse);
    box.keys = new InputChar(TRect(4, 12, 54, 13), LOCK_KEYS_SIZE, LOCK_KEYS_TAB);
    box.keys->helpCtx = hcLockKeys;
    d->insert(box.keys);
    InsertTextLabel(d, TRect(3, 11, 53, 12), 160, box.keys);
    InsertTextButton(d, TRect(7, 14, 23, 16), 137, cmOK);
    InsertTextButton(d, TRect(34, 14, 50, 16), 138, cmCancel);
    auto* modifiers = new TCheckBoxes(TRect(4, 3, 44, 6), textItems(186, MODIFIER_ITEMS));
    d->insert(modifiers);
    InsertTextLabel(d, TRect(3, 2, 44, 3), 197, modifiers);
    box.dialog = d;
    return box;
}

void KeyTextOf(const uint16_t* wKeys, int n, char* text) {
    for (int i = 0; i < n; ++i) text[i] = keySymbol(uint8_t(wKeys[i]));
    text[n < 0 ? 0 : n] = 0;
}

void LoadLockFields(LockBox& box, VerriegelRec& rec, int n, int scan, const up::CodeTable& table) {
    box.keys->iKeyAnz = n;
    box.hotKey->wKeys[0] = uint16_t(scan * 256 + HOTKEY_CHAR);
    uint8_t c = tableChar(scan, table);
    rec.hotKey[0] = char(c);
    rec.hotKey[1] = 0;
    box.hotKey->iKeyAnz = c ? 1 : 0;
    KeyTextOf(box.keys->wKeys, n, rec.keys);
}

LockHotKey HotKeyOf(const LockBox& box, const VerriegelRec& rec) {
    LockHotKey key{};
    key.given = box.hotKey->iKeyAnz > 0;
    key.word = key.given ? box.hotKey->wKeys[0] : 0;
    key.modifiers = uint16_t(rec.modifiers & LOCK_MODIFIERS);
    return key;
}

bool HotKeyAcceptable(const LockHotKey& key, const VerriegelRec& rec, const up::CodeTable& table) {
    if (key.modifiers < LOCK_MODIFIERS_MIN && rec.hotKey[0] != 0) return false;
    if (!key.given) return true;
    if ((key.word & 0xFF) == 0) return false;
    // A make code beyond the table cannot be looked up; it is refused too.
    int scan = key.word >> 8;
    return scan < up::CODE_KEYS && table.CodeTab[scan] < up::CODE_NAMED;
}

void TQmDial::VerriegelBox() {
    if (data().szEiDaNam[0] == 0) {
        FehlerBox(text(TEXT_NO_FILE));
        return;
    }
    LockBox box = NewVerriegelBox();
    if (!TProgram::application->validView(box.dialog)) return;
    VerriegelRec rec = {};
    bool cut = readLock(box, rec);
    // Inserted, so that it stays visible under its messages.
    TProgram::deskTop->insert(box.dialog);
    if (cut) FehlerBox(text(TEXT_KEYS_CUT));
    runLock(box, rec);
    TProgram::deskTop->remove(box.dialog);
    destroy(box.dialog);
}

}  // namespace dialog
