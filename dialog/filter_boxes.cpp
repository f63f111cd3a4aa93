// The filter list: the keys the resident controller swallows. The keys are
// captured in a key field whose arrays are the working copy of the list;
// each entry is one line of the key list; OK writes the list to the current
// settings file.
#include "dialog/filter_boxes.h"

#include "dialog/commands.h"
#include "dialog/file_boxes.h"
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

namespace dialog {

using namespace tv;

namespace {

constexpr int TEXT_NO_FILE = 169;
constexpr int TEXT_NOT_WRITTEN = 102;

// Reads the filter list of the current settings file into the field; an
// unreadable list starts empty.
void readFilter(InputSperrTa& field) {
    int n = up::GetFilterDa(data().szEiDaNam, field.byKeyScan, field.wKeyStat, field.iKeyMax);
    field.iKeyAnz = n < 0 ? 0 : n;
}

// Writes the field's entries as the new filter section; the message for a
// failure.
void writeFilter(const InputSperrTa& field) {
    int r = up::SetFilter(data().szEiDaNam, field.byKeyScan, field.wKeyStat, field.iKeyAnz, up::NEU);
    if (r == up::EIDA_NO_NAME) TQmDial::FehlerBox(text(TEXT_NO_FILE));
    else if (r != 0) TQmDial::FehlerBox(text(TEXT_NOT_WRITTEN));
}

}  // namespace

FilterBox NewTastSperrBox() {
    FilterBox box{};
    TDialog* d = NewTextDialog(TRect(12, 2, 66, 20), 175, hcFilter);
    auto* bar = new TScrollBar(TRect(34, 4, 35, 16));
    box.list = new KeyListBox(TRect(4, 4, 34, 16), 1, bar,
                              new ListCollection(FILTER_LIST_LIMIT, FILTER_LIST_DELTA));
    d->insert(box.list);
    d->insert(bar);
    InsertTextButton(d, TRect(38, 5, 51, 7), 137, cmOK);
    InsertTextButton(d, TRect(38, 8, 51, 10), 176, cmYes);
    InsertTextButton(d, TRect(38, 11, 51, 13), 149, cmNo);
    InsertTextButton(d, TRect(38, 14, 51, 16), 138, cmCancel);
    box.field = new InputSperrTa(TRect(30, 3, 34, 4), FILTER_FIELD_KEYS);
    box.field->helpCtx = hcFilterKeys;
    d->insert(box.field);
    InsertTextLabel(d, TRect(3, 3, 28, 4), 177, box.field);
    box.dialog = d;
    return box;
}

int FillFilterList(FilterBox& box) {
    DialogData& dd = data();
    InputSperrTa& f = *box.field;
    TCollection* items = box.list->list();
    int lines = 0;
    while (items && lines < f.iKeyAnz && !lowMemory()) {
        VerbalKeys(dd.strList, f.byKeyScan[lines], f.wKeyStat[lines], KEY_NAME_LEN, dd.codes);
        items->insert(newStr(dd.strList));
        ++lines;
    }
    // Line i stands for entry i, so entries without a line are dropped.
    f.iKeyAnz = lines;
    box.list->setRange(lines);
    return lines;
}

void DeleteFilterEntry(FilterBox& box) {
    KeyListBox& list = *box.list;
    InputSperrTa& f = *box.field;
    TCollection* items = list.list();
    if (!items || list.range <= 0 || items->getCount() <= 0) return;
    int at = list.focused;
    if (at < 0 || at >= items->getCount()) return;
    if (at == list.range - 1) {
        f.data[0] = 0;
        f.curPos = f.selStart = f.selEnd = f.firstPos = 0;
        f.drawView();
    }
    if (at < f.iKeyAnz) {
        for (int i = at; i + 1 < f.iKeyAnz; ++i) {
            f.byKeyScan[i] = f.byKeyScan[i + 1];
            f.wKeyStat[i] = f.wKeyStat[i + 1];
        }
        --f.iKeyAnz;
    }
    items->atFree(at);
    list.setRange(list.range - 1);
    list.drawView();
}

void TQmDial::TastSperrBox() {
    if (data().szEiDaNam[0] == 0) {
        FehlerBox(text(TEXT_NO_FILE));
        return;
    }
    FilterBox box = NewTastSperrBox();
    readFilter(*box.field);
    FillFilterList(box);
    if (!application->validView(box.dialog)) return;
    deskTop->insert(box.dialog);
    // The dialog stays on the desktop while the key criteria run over it.
    while (box.dialog->valid(cmValid)) {
        ushort c = deskTop->execView(box.dialog);
        if (c == cmOK) {
            writeFilter(*box.field);
            break;
        }
        if (c == cmYes) TOptionBox();
        else if (c == cmNo) DeleteFilterEntry(box);
        else break;
    }
    destroy(box.dialog);
}

}  // namespace dialog
