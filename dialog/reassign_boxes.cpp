// The key reassignments of the current settings file: the list of reassigned
// keys with New and Delete, and the capture dialog that New opens. The list
// works on arrays of its own; the file is written only when the list is
// confirmed with OK.
#include "dialog/reassign_boxes.h"

#include <new>

#include "dialog/commands.h"
#include "dialog/file_boxes.h"
#include "dialog/inputchar.h"
#include "dialog/inputsperrta.h"
#include "dialog/keylistbox.h"
#include "dialog/keynames.h"
#include "dialog/listcollection.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "tv/tv.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/lbuffcpy.h"
#include "up/mani_tst.h"

namespace dialog {

using namespace tv;

namespace {

constexpr int TEXT_NO_FILE = 169;
constexpr int TEXT_NOT_WRITTEN = 102;
constexpr int TEXT_FULL = 180;
constexpr int TEXT_NO_KEYS = 184;
constexpr int TEXT_NO_MEMORY = 135;
constexpr int TEXT_CUT = 234;
// SetNBeleg takes one record fewer than the working arrays hold.
constexpr int ENTRIES_WRITTEN = REASSIGN_MAX - 1;
constexpr int LIST_LIMIT = 10;  // the list's collection: first size
constexpr int LIST_DELTA = 5;   // and growth step

// The working arrays of the list dialog.
struct Reassignments {
    uint8_t byScan[REASSIGN_MAX];
    uint16_t wStat[REASSIGN_MAX];
    uint16_t* wTxt[REASSIGN_MAX];
    int lens[REASSIGN_MAX];
    int count;
    int total;  // key words of all entries
};

uint16_t* newKeyArray(int words) { return new (std::nothrow) uint16_t[words > 0 ? words : 1]; }

void freeEntries(Reassignments& r, int from, int to) {
    for (int i = from; i < to; ++i) {
        delete[] r.wTxt[i];
        r.wTxt[i] = nullptr;
    }
}

void clear(Reassignments& r) {
    for (int i = 0; i < REASSIGN_MAX; ++i) r.byScan[i] = 0, r.wStat[i] = 0, r.wTxt[i] = nullptr, r.lens[i] = 0;
    r.count = r.total = 0;
}

// Keeps the entries that SetNBeleg can save: from the one that would pass
// ENTRIES_WRITTEN entries or bring the key words to NBELEG_WORDS on, they
// are dropped. Whether any were.
bool keepSavable(Reassignments& r) {
    int kept = 0;
    r.total = 0;
    while (kept < r.count && kept < ENTRIES_WRITTEN && r.total + r.lens[kept] < up::NBELEG_WORDS)
        r.total += r.lens[kept++];
    if (kept == r.count) return false;
    freeEntries(r, kept, r.count);
    for (int i = kept; i < r.count; ++i) r.byScan[i] = 0, r.wStat[i] = 0, r.lens[i] = 0;
    r.count = kept;
    return true;
}

// The entries of the file that can be saved again, their names in a
// collection for the list; `cut` tells whether some were left out.
ListCollection* readEntries(Reassignments& r, bool& cut) {
    int n = up::GetNBeleg(data().szEiDaNam, r.byScan, r.wStat, r.wTxt, r.lens, newKeyArray);
    r.count = n < 0 ? 0 : n;
    // Arrays made before a failed read are the dialog's too.
    if (n < 0) freeEntries(r, 0, REASSIGN_MAX);
    cut = keepSavable(r);
    auto* list = new ListCollection(LIST_LIMIT, LIST_DELTA);
    for (int i = 0; i < r.count; ++i) {
        // Short of memory the list shows fewer names; the entries stay.
        if (lowMemory()) break;
        VerbalKeys(data().strList, r.byScan[i], r.wStat[i], KEY_NAME_LEN, data().codes);
        list->insert(newStr(data().strList));
    }
    return list;
}

struct ListBox {
    TDialog* dialog;
    KeyListBox* keys;
};

ListBox newListBox(ListCollection* names) {
    TDialog* d = NewTextDialog(TRect(2, 1, 56, 19), 178, hcReassign);
    auto* bar = new TScrollBar(TRect(34, 4, 35, 16));
    auto* keys = new KeyListBox(TRect(4, 4, 34, 16), 1, bar, names);
    d->insert(keys);
    d->insert(bar);
    InsertTextLabel(d, TRect(3, 3, 28, 4), 179, keys);
    InsertTextButton(d, TRect(38, 11, 51, 13), 149, cmNo);
    InsertTextButton(d, TRect(38, 14, 51, 16), 138, cmCancel);
    InsertTextButton(d, TRect(38, 5, 51, 7), 137, cmOK);
    InsertTextButton(d, TRect(38, 8, 51, 10), 148, cmYes);
    return {d, keys};
}

void writeEntries(const Reassignments& r) {
    int result = up::SetNBeleg(data().szEiDaNam, r.byScan, r.wStat, r.wTxt, r.lens, r.count, up::NEU);
    if (result == up::EIDA_NO_NAME)
        TQmDial::FehlerBox(text(TEXT_NO_FILE));
    else if (result != 0)
        TQmDial::FehlerBox(text(TEXT_NOT_WRITTEN));
}

// Counts the entries New added from `first` on; from the one that would
// bring the key words to NBELEG_WORDS on they are dropped. The others are
// named in the list.
void takeNewEntries(Reassignments& r, int first, TDialog* d) {
    for (int i = first; i < r.count; ++i) {
        r.total += r.lens[i];
        if (r.total >= up::NBELEG_WORDS) {
            r.total -= r.lens[i];
            freeEntries(r, i, r.count);
            r.count = i;
            TQmDial::FehlerBox(text(TEXT_FULL));
            return;
        }
        KeyAdded rec{0, r.byScan[i], r.wStat[i]};
        message(d, evBroadcast, cmKeyAdded, &rec);
    }
}

void deleteFocused(Reassignments& r, KeyListBox* keys) {
    TCollection* names = keys->list();
    if (!names || names->getCount() == 0 || keys->range == 0) return;
    int f = keys->focused;
    if (f < 0 || f >= names->getCount() || f >= r.count) return;
    r.total -= r.lens[f];
    delete[] r.wTxt[f];
    names->atFree(f);
    keys->setRange(keys->range - 1);
    for (int i = f; i + 1 < r.count; ++i) {
        r.byScan[i] = r.byScan[i + 1], r.wStat[i] = r.wStat[i + 1];
        r.wTxt[i] = r.wTxt[i + 1], r.lens[i] = r.lens[i + 1];
    }
    --r.count;
    r.wTxt[r.count] = nullptr, r.lens[r.count] = 0;
    keys->drawView();
}

// Runs the list until OK, Cancel or closing.
void runList(TQmDial& app, Reassignments& r, ListBox box) {
    for (;;) {
        ushort c = TProgram::deskTop->execView(box.dialog);
        if (c == cmOK) {
            writeEntries(r);
            return;
        }
        if (c == cmYes) {
            int old = r.count;
            app.TastNeBelBox(r.byScan, r.wStat, r.wTxt, r.lens, r.count);
            takeNewEntries(r, old, box.dialog);
        } else if (c == cmNo) {
            deleteFocused(r, box.keys);
        } else {
            return;
        }
    }
}

// ---- the capture dialog

struct CaptureBox {
    TDialog* dialog;
    InputChar* text;
    InputSperrTa* keys;
};

CaptureBox newCaptureBox() {
    TDialog* d = NewTextDialog(TRect(36, 8, 77, 21), 181, hcReassign);
    auto* keyText = new InputChar(TRect(3, 6, 38, 7), REASSIGN_TEXT_LEN, REASSIGN_TAB_CODE);
    keyText->helpCtx = hcReassignKeys;
    d->insert(keyText);
    InsertTextLabel(d, TRect(2, 5, 18, 6), 182, keyText);
    InsertTextButton(d, TRect(2, 9, 14, 11), 137, cmOK);
    InsertTextButton(d, TRect(14, 9, 26, 11), 176, cmYes);
    InsertTextButton(d, TRect(26, 9, 38, 11), 138, cmCancel);
    auto* keys = new InputSperrTa(TRect(34, 3, 38, 4), REASSIGN_CAPTURE);
    keys->helpCtx = hcReassignKeys;
    d->insert(keys);
    InsertTextLabel(d, TRect(2, 3, 18, 4), 183, keys);
    return {d, keyText, keys};
}

}  // namespace

int AddReassignments(const InputSperrTa& keys, const InputChar& keyText, uint8_t* byScan, uint16_t* wStat,
                     uint16_t** wTxt, int* lens, int& count) {
    for (int j = 0; j < keys.iKeyAnz; ++j) {
        if (keyText.iKeyAnz <= 0) return TEXT_NO_KEYS;
        if (count >= ENTRIES_WRITTEN) return TEXT_FULL;
        byScan[count] = keys.byKeyScan[j];
        wStat[count] = keys.wKeyStat[j];
        if (up::doppelt(byScan, wStat, count) >= 0) continue;  // reassigned already
        uint16_t* words = newKeyArray(keyText.iKeyAnz);
        if (!words) return TEXT_NO_MEMORY;
        lens[count] = keyText.iKeyAnz;
        up::lBuffCpy(words, keyText.wKeys, long(keyText.iKeyAnz) * 2, long(keyText.iKeyAnz) * 2);
        wTxt[count] = words;
        ++count;
    }
    return 0;
}

void TQmDial::TastNeBelBox(uchar* byScan, ushort* wStat, ushort** wTxt, int* lens, int& count) {
    CaptureBox box = newCaptureBox();
    if (!TProgram::application->validView(box.dialog)) return;
    for (;;) {
        ushort c = TProgram::deskTop->execView(box.dialog);
        if (c == cmYes) {
            TOptionBox();  // the fields keep what they hold
            continue;
        }
        if (c == cmOK) {
            int failText = AddReassignments(*box.keys, *box.text, byScan, wStat, wTxt, lens, count);
            if (failText) FehlerBox(text(failText));
        }
        break;
    }
    destroy(box.dialog);
}

void TQmDial::NeuBelegBox() {
    if (data().szEiDaNam[0] == 0) {
        FehlerBox(text(TEXT_NO_FILE));
        return;
    }
    auto* r = new (std::nothrow) Reassignments;
    if (!r) {
        FehlerBox(text(TEXT_NO_MEMORY));
        return;
    }
    clear(*r);
    bool cut = false;
    ListBox box = newListBox(readEntries(*r, cut));
    // Inserted, so that it stays visible under the capture and option dialogs.
    if (TProgram::application->validView(box.dialog)) {
        TProgram::deskTop->insert(box.dialog);
        if (cut) FehlerBox(text(TEXT_CUT));
        runList(*this, *r, box);
        TProgram::deskTop->remove(box.dialog);
        destroy(box.dialog);
    }
    freeEntries(*r, 0, REASSIGN_MAX);
    delete r;
}

}  // namespace dialog
