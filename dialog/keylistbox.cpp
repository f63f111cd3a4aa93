#include "dialog/keylistbox.h"

#include "dialog/commands.h"
#include "dialog/keynames.h"
#include "dialog/program_data.h"

namespace dialog {

KeyListBox::KeyListBox(const tv::TRect& bounds, tv::ushort aNumCols, tv::TScrollBar* aScrollBar,
                       ListCollection* aList)
    : TListBox(bounds, aNumCols, aScrollBar) {
    eventMask |= tv::evBroadcast;
    newList(aList);
}

// The key's name goes to the end of the list and becomes the focused line.
void KeyListBox::addKey(uint8_t scan, uint16_t stat) {
    DialogData& d = data();
    VerbalKeys(d.strList, scan, stat, KEY_NAME_LEN, d.codes);
    if (!items) return;
    items->insert(tv::newStr(d.strList));
    setRange(items->getCount());
    if (range > 0) focusItem(range - 1);
    drawView();
}

void KeyListBox::handleEvent(tv::TEvent& event) {
    if (event.what == tv::evBroadcast && event.message.command == cmKeyAdded && event.message.infoPtr) {
        const KeyAdded* rec = static_cast<const KeyAdded*>(event.message.infoPtr);
        addKey(rec->scan, rec->stat);
        clearEvent(event);
    }
    TListBox::handleEvent(event);
}

}  // namespace dialog
