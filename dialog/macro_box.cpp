// Recording a macro: the keys typed into a key text field become the key
// list of a new macro file. The current settings file is not touched.
#include "dialog/macro_box.h"

#include <string.h>

#include "dialog/commands.h"
#include "dialog/file_boxes.h"
#include "dialog/inputchar.h"
#include "dialog/inputlinecr.h"
#include "dialog/keynames.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "rt/path.h"
#include "rt/string.h"
#include "tv/tv.h"
#include "up/eidaform.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"
#include "up/pfaddazu.h"

namespace dialog {

using namespace tv;

namespace {

constexpr int TEXT_NO_NAME = 140;
constexpr int TEXT_NO_KEYS = 162;
constexpr int TEXT_BAD_NAME = 101;
constexpr int TEXT_NOT_CREATED = 143;
constexpr int TEXT_NOT_WRITTEN = 102;
constexpr size_t QUESTION_PART = 40;  // each of the three pieces of the overwrite question

// Appends at most `n` characters of `src` to `dst` of `capacity`.
void appendCut(char* dst, size_t capacity, const char* src, size_t n) {
    size_t at = strlen(dst);
    for (size_t i = 0; i < n && src[i] && at + 1 < capacity; ++i) dst[at++] = src[i];
    dst[at] = 0;
}

// Where the macro file goes, into `target` (MACRO_NAME_SIZE bytes); false
// when nothing is to be written.
bool chooseTarget(char* name, char* target) {
    char found[rt::PATH_CAPACITY];
    if (rt::path_search(name, found, sizeof found) && SameDirectory(name, found)) {
        char question[3 * QUESTION_PART + 1] = "";
        appendCut(question, sizeof question, text(141), QUESTION_PART);
        appendCut(question, sizeof question, found, QUESTION_PART);
        appendCut(question, sizeof question, text(142), QUESTION_PART);
        if (!TQmDial::JaNeBox(question, text(137), text(138))) return false;
        rt::str_copy(target, found, MACRO_NAME_SIZE);
        return true;
    }
    if (up::PlusPfad(target, name) != 0) {
        TQmDial::FehlerBox(text(TEXT_BAD_NAME));
        return false;
    }
    return true;
}

// The keys after the Enter that ends the Windows command. The command is
// counted on a copy: AnzWinZei turns it to upper case in place.
int windowsTail(char* keys) {
    char win[sizeof data().szWin];
    rt::str_copy(win, data().szWin, sizeof win);
    return AnzWinZei(keys, win);
}

// Creates the macro file for the confirmed record and writes the key list.
void writeMacro(MacroRec& rec, const InputChar& keyText) {
    rec.szKeys[MACRO_KEYS_SIZE - 1] = 0;
    rec.szName[MACRO_NAME_SIZE - 1] = 0;
    if (rec.szName[0] == 0) return TQmDial::FehlerBox(text(TEXT_NO_NAME));
    if (rec.szKeys[0] == 0) return TQmDial::FehlerBox(text(TEXT_NO_KEYS));
    int rest = windowsTail(rec.szKeys);
    char target[MACRO_NAME_SIZE] = "";
    if (!chooseTarget(rec.szName, target)) return;
    if (up::MakMakD0(target) != 0) return TQmDial::FehlerBox(text(TEXT_NOT_CREATED));
    if (up::SetMakro(target, keyText.wKeys, keyText.iKeyAnz, int16_t(rest), up::NEU) != 0)
        TQmDial::FehlerBox(text(TEXT_NOT_WRITTEN));
}

}  // namespace

MacroBox NewEMakroBox() {
    TDialog* d = NewTextDialog(TRect(15, 4, 63, 15), 159, hcMacro);
    auto* keyText = new InputChar(TRect(4, 6, 44, 7), MACRO_KEYS_SIZE, MACRO_TAB_CODE);
    keyText->helpCtx = hcMacroKeys;
    d->insert(keyText);
    InsertTextLabel(d, TRect(3, 5, 43, 6), 160, keyText);
    InsertTextButton(d, TRect(6, 8, 22, 10), 137, cmOK);
    InsertTextButton(d, TRect(25, 8, 41, 10), 138, cmCancel);
    auto* name = new InputLineCR(TRect(4, 3, 44, 4), MACRO_NAME_SIZE);
    d->insert(name);
    InsertTextLabel(d, TRect(3, 2, 43, 3), 161, name);
    return {d, keyText};
}

void TQmDial::EMakroBox() {
    MacroBox box = NewEMakroBox();
    ushort c = RunDialog(box.dialog);
    if (!box.dialog) return;
    if (c == cmOK) {
        MacroRec rec;
        box.dialog->getData(&rec);
        writeMacro(rec, *box.keys);
    }
    destroy(box.dialog);
}

}  // namespace dialog
