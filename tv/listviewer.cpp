#include "tv/listviewer.h"

#include <algorithm>
#include <cstring>

#include "tv/collection.h"
#include "tv/group.h"
#include "tv/scrollbar.h"

namespace tv {

// Active, inactive, focused, selected, divider.
static const char cpListViewer[] = "\x1A\x1A\x1B\x1C\x1D";
const char TListViewer::separatorChar = '\xB3';

TListViewer::TListViewer(const TRect& bounds, ushort aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(std::max<int>(aNumCols, 1)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast;
    if (vScrollBar) {
        int pgStep = numCols == 1 ? size.y - 1 : size.y * numCols;
        vScrollBar->setParams(0, 0, 0, pgStep, numCols == 1 ? 1 : size.y);
    }
    if (hScrollBar) hScrollBar->setParams(0, 0, 0, size.x / numCols, 1);
}

void TListViewer::shutDown() {
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

const TPalette& TListViewer::getPalette() const {
    static const TPalette p(cpListViewer, 5);
    return p;
}

void TListViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    if (hScrollBar) hScrollBar->setStep(size.x / numCols, hScrollBar->arStep);
    if (vScrollBar) vScrollBar->setStep(numCols == 1 ? size.y - 1 : size.y * numCols, vScrollBar->arStep);
}

void TListViewer::getText(char* dest, int, int) { dest[0] = 0; }

bool TListViewer::isSelected(int item) { return item == focused; }

void TListViewer::selectItem(int) { message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::draw() {
    bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    ushort normal = getColor(active ? 1 : 2), focusedColor = getColor(3), selectedColor = getColor(4);
    ushort divider = getColor(5);
    int colWidth = size.x / numCols + 1;
    int indent = hScrollBar ? hScrollBar->value : 0;
    char text[256];
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b;
        for (int col = 0; col < numCols; ++col) {
            int item = col * size.y + row + topItem;
            int x = col * colWidth;
            ushort color = normal;
            if (active && item == focused && range > 0) color = focusedColor;
            else if (item < range && isSelected(item)) color = selectedColor;
            b.moveChar(x, ' ', color, colWidth);
            if (item < range) {
                getText(text, item, int(sizeof(text)) - 1);
                int len = int(std::strlen(text));
                if (indent < len) b.moveStr(x + 1, text + indent, color, colWidth - 1);
                if (showMarkers && item == focused) {
                    b.putChar(x, '\x10');
                    b.putChar(x + colWidth - 2, '\x11');
                }
            }
            b.moveChar(x + colWidth - 1, separatorChar, divider, 1);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

void TListViewer::focusItem(int item) {
    focused = item;
    if (vScrollBar) vScrollBar->setValue(item);
    int page = size.y * numCols;
    if (item < topItem) topItem = numCols == 1 ? item : item - item % size.y;
    else if (item >= topItem + page)
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    topItem = std::max(topItem, 0);
    drawView();
}

void TListViewer::focusItemNum(int item) {
    if (range == 0) return;
    focusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::setRange(int aRange) {
    range = std::max(aRange, 0);
    if (focused >= range) focused = std::max(range - 1, 0);
    if (topItem > focused) topItem = focused;
    if (vScrollBar) {
        int pgStep = numCols == 1 ? size.y - 1 : size.y * numCols;
        vScrollBar->setParams(focused, 0, std::max(range - 1, 0), pgStep, numCols == 1 ? 1 : size.y);
    }
    drawView();
}

int TListViewer::itemAt(TPoint local) const {
    int colWidth = size.x / numCols + 1;
    return topItem + (local.x / colWidth) * size.y + local.y;
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        int item = focused;
        do {
            TPoint p = makeLocal(event.mouse.where);
            if (getExtent().contains(p)) item = itemAt(p);
            else if (p.y < 0) item = focused - 1;
            else if (p.y >= size.y) item = focused + 1;
            focusItemNum(item);
        } while (!(event.mouse.eventFlags & meDoubleClick) && mouseEvent(event, evMouseMove | evMouseAuto));
        if ((event.mouse.eventFlags & meDoubleClick) && focused < range) selectItem(focused);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        int item = focused, page = size.y * numCols;
        if (event.keyDown.charScan.charCode == ' ' && focused < range) {
            selectItem(focused);
        } else {
            switch (ctrlToArrow(event.keyDown.keyCode)) {
                case kbUp: item--; break;
                case kbDown: item++; break;
                case kbRight: if (numCols > 1) item += size.y; else return; break;
                case kbLeft: if (numCols > 1) item -= size.y; else return; break;
                case kbPgDn: item += page; break;
                case kbPgUp: item -= page; break;
                case kbHome: item = topItem; break;
                case kbEnd: item = topItem + page - 1; break;
                case kbCtrlPgDn: item = range - 1; break;
                case kbCtrlPgUp: item = 0; break;
                default: return;
            }
            focusItemNum(item);
        }
        clearEvent(event);
    } else if (event.what == evBroadcast && (options & ofSelectable)) {
        void* bar = event.message.infoPtr;
        if (event.message.command == cmScrollBarClicked && bar && (bar == hScrollBar || bar == vScrollBar)) {
            focus();
        } else if (event.message.command == cmScrollBarChanged) {
            if (bar && bar == vScrollBar) focusItemNum(vScrollBar->value);
            else if (bar && bar == hScrollBar) drawView();
        }
    }
}

void TListViewer::showScrollBars() {
    bool on = (state & sfActive) && (state & sfVisible);
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (!bar) continue;
        if (on) bar->show();
        else bar->hide();
    }
}

void TListViewer::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        showScrollBars();
        drawView();
    }
}

// ---------------------------------------------------------------- list box

TListBox::TListBox(const TRect& bounds, ushort aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar) {
    setRange(0);
}

TListBox::~TListBox() { destroy(items); }

void TListBox::shutDown() {
    destroy(items);
    items = nullptr;
    TListViewer::shutDown();
}

ushort TListBox::dataSize() { return sizeof(TListBoxRec); }

void TListBox::getData(void* rec) {
    TListBoxRec r{items, ushort(focused)};
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::setData(void* rec) {
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    if (r.items != items) newList(r.items);
    focusItemNum(r.selection);
    drawView();
}

void TListBox::getText(char* dest, int item, int maxLen) {
    const char* s = items ? static_cast<const char*>(items->at(item)) : nullptr;
    if (!s || maxLen <= 0) {
        dest[0] = 0;
        return;
    }
    std::strncpy(dest, s, size_t(maxLen));
    dest[maxLen] = 0;
}

void TListBox::newList(TCollection* aList) {
    if (aList != items) destroy(items);
    items = aList;
    setRange(aList ? aList->getCount() : 0);
    if (range > 0) focusItem(0);
    drawView();
}

}  // namespace tv
