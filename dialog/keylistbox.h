// The list of key names of a key dialog: it grows by one line for every
// key entry a key field reports with cmKeyAdded.
#pragma once
#include "dialog/listcollection.h"
#include "tv/listviewer.h"

namespace dialog {

class KeyListBox : public tv::TListBox {
public:
    KeyListBox(const tv::TRect& bounds, tv::ushort aNumCols, tv::TScrollBar* aScrollBar, ListCollection* aList);
    void handleEvent(tv::TEvent& event) override;

private:
    void addKey(uint8_t scan, uint16_t stat);
};

}  // namespace dialog
