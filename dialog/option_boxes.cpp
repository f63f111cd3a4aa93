// The general options (Windows program name, code table file) and the key
// criteria for captured keys.
#include "dialog/option_boxes.h"

#include <cstring>

#include "dialog/commands.h"
#include "dialog/file_boxes.h"
#include "dialog/inputlinecr.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "rt/string.h"
#include "tv/tv.h"
#include "up/getcodet.h"

namespace dialog {

using namespace tv;

namespace {

// Takes the Windows name of the record without its extension; text 202 when
// nothing is left of it. An empty name would make every key list with Enter
// look like a Windows start.
void takeWinName(AOptionRec& rec) {
    CutExtension(rec.szWin, sizeof rec.szWin);
    if (rec.szWin[0] == 0) {
        TQmDial::FehlerBox(text(202));
        return;
    }
    // The whole field, with the zeros after the name.
    static_assert(sizeof rec.szWin == sizeof data().szWin);
    std::memcpy(data().szWin, rec.szWin, sizeof rec.szWin);
}

// Takes the code table name when its table loads, and the table with it.
// A name whose table cannot be used (text 102) is not taken: the name, path
// and table that loaded last stay, so that the options file never names a
// table that would stop the next start.
void takeCodeTable(const AOptionRec& rec) {
    if (rec.byCoTaNam[0] == 0) {
        TQmDial::FehlerBox(text(202));
        return;
    }
    DialogData& d = data();
    char name[sizeof d.byCoTaNam] = {};
    char path[sizeof d.CodeTabNam] = {};
    static_assert(sizeof rec.byCoTaNam <= sizeof name);
    std::memcpy(name, rec.byCoTaNam, sizeof rec.byCoTaNam);
    up::CodeTable table;
    if (up::GetCodeTab(name, table, path) > 0) {
        TQmDial::FehlerBox(text(102));
    } else {
        std::memcpy(d.byCoTaNam, name, sizeof name);
        std::memcpy(d.CodeTabNam, path, sizeof path);
        d.codes = table;
    }
}

}  // namespace

TDialog* NewAOptionBox() {
    TDialog* d = NewTextDialog(TRect(14, 5, 66, 15), 199, hcOptions);
    InsertTextButton(d, TRect(29, 7, 45, 9), 138, cmCancel);
    auto* win = new InputLineCR(TRect(32, 2, 48, 3), WIN_NAME_SIZE);
    d->insert(win);
    auto* codes = new InputLineCR(TRect(32, 4, 48, 5), CODE_NAME_SIZE);
    d->insert(codes);
    InsertTextButton(d, TRect(6, 7, 22, 9), 137, cmOK);
    InsertTextLabel(d, TRect(3, 2, 31, 3), 200, win);
    InsertTextLabel(d, TRect(3, 4, 31, 5), 201, codes);
    d->selectFirstField();  // the Windows name, not Cancel, which comes first in the Tab order
    return d;
}

TDialog* NewTOptionBox() {
    TDialog* d = NewTextDialog(TRect(11, 4, 66, 18), 203, hcKeyCriteria);
    InsertTextButton(d, TRect(7, 11, 22, 13), 137, cmOK);
    InsertTextButton(d, TRect(31, 11, 46, 13), 138, cmCancel);
    TSItem* items = nullptr;
    for (int i = TKRIT_ITEMS - 1; i >= 0; --i) items = new TSItem(text(204 + i), items);
    auto* boxes = new TCheckBoxes(TRect(4, 4, 51, 9), items);
    d->insert(boxes);
    InsertTextLabel(d, TRect(3, 3, 48, 4), 209, boxes);
    return d;
}

void CutExtension(char* name, size_t capacity) {
    // The rest of the field is cleared too, so that the options file holds
    // nothing of the extension.
    if (char* dot = std::strchr(name, '.')) std::memset(dot, 0, capacity - size_t(dot - name));
}

void TQmDial::AOptionBox() {
    DialogData& dd = data();
    AOptionRec rec = {};
    rt::str_copy(rec.szWin, dd.szWin, sizeof rec.szWin);
    rt::str_copy(rec.byCoTaNam, dd.byCoTaNam, sizeof rec.byCoTaNam);
    TDialog* d = NewAOptionBox();
    d->setData(&rec);
    ushort c = RunDialog(d);
    if (!d) return;
    if (c != cmCancel) {
        d->getData(&rec);
        takeWinName(rec);
        takeCodeTable(rec);
    }
    destroy(d);
}

void TQmDial::TOptionBox() {
    uint16_t rec = data().TKrit;
    TDialog* d = NewTOptionBox();
    d->setData(&rec);
    ushort c = RunDialog(d);
    if (!d) return;
    // The check boxes change only their own bits; the others come back as set.
    if (c != cmCancel) {
        d->getData(&rec);
        data().TKrit = rec;
    }
    destroy(d);
}

}  // namespace dialog
