#include "tv/cluster.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tv/collection.h"
#include "tv/group.h"

namespace tv {

// Normal text, selected text, shortcut, selected shortcut, disabled item.
static const char cpCluster[] = "\x10\x11\x12\x12\x1F";
const char TCheckBoxes::button[] = " [ ] ";
const char TRadioButtons::button[] = " ( ) ";

TSItem::TSItem(const char* aValue, TSItem* aNext) : value(newStr(aValue)), next(aNext) {}
TSItem::~TSItem() { delete[] value; }

TCluster::TCluster(const TRect& bounds, TSItem* aStrings) : TView(bounds) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    while (aStrings) {
        strings.push_back(newStr(aStrings->value));
        TSItem* next = aStrings->next;
        delete aStrings;
        aStrings = next;
    }
    setCursor(2, 0);
    showCursor();
}

TCluster::~TCluster() {
    for (char* s : strings) delete[] s;
}

const TPalette& TCluster::getPalette() const {
    static const TPalette p(cpCluster, 5);
    return p;
}

const char* TCluster::itemText(int item) const {
    return item >= 0 && item < itemCount() ? strings[size_t(item)] : nullptr;
}

ushort TCluster::dataSize() { return sizeof(ushort); }

void TCluster::getData(void* rec) {
    uchar b[2] = {uchar(value), uchar(value >> 8)};
    std::memcpy(rec, b, 2);
}

void TCluster::setData(void* rec) {
    const uchar* b = static_cast<const uchar*>(rec);
    value = ushort(b[0] | (b[1] << 8));
    drawView();
}

ushort TCluster::getHelpCtx() { return helpCtx == hcNoContext ? hcNoContext : ushort(helpCtx + sel); }

bool TCluster::mark(int) { return false; }
void TCluster::press(int) {}
void TCluster::movedTo(int) {}

bool TCluster::buttonState(int item) const { return item < 32 && (enableMask & (1u << item)); }

void TCluster::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive)) drawView();
}

// Items run down the columns; a column is as wide as its longest item plus the box.
int TCluster::column(int item) const {
    if (size.y <= 0) return 0;
    int x = 0, width = 0;
    for (int i = 0; i < item && i < itemCount(); ++i) {
        width = std::max(width, cstrlen(strings[size_t(i)]) + 6);
        if ((i + 1) % size.y == 0) {
            x += width;
            width = 0;
        }
    }
    return x;
}

int TCluster::findSel(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    for (int i = 0; i < itemCount(); ++i) {
        int x = column(i);
        int next = column(i + size.y);
        if (row(i) == p.y && p.x >= x && (i + size.y >= itemCount() || p.x < next)) return i;
    }
    return -1;
}

void TCluster::drawBox(const char* icon, char marker) {
    bool focusedView = state & sfFocused;
    ushort normal = getColor(0x0301), selected = getColor(0x0402), disabled = getColor(0x0505);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', normal, size.x);
        for (int item = y; item < itemCount(); item += size.y) {
            int x = column(item);
            if (x >= size.x) break;
            ushort color = !buttonState(item) ? disabled : (item == sel && focusedView) ? selected : normal;
            b.moveChar(x, ' ', color, std::min(cstrlen(strings[size_t(item)]) + 6, size.x - x));
            b.moveStr(x, icon, color);
            if (mark(item)) b.putChar(x + 2, marker);
            b.moveCStr(x + 5, strings[size_t(item)], color);
            if (showMarkers && item == sel && focusedView) b.putChar(x, '\x10');
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        int item = findSel(makeLocal(event.mouse.where));
        while (mouseEvent(event, evMouseMove)) {}
        if (item >= 0 && item == findSel(makeLocal(event.mouse.where)) && buttonState(item)) {
            sel = item;
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    int n = itemCount();
    if ((state & sfFocused) && n > 0) {
        int moved = -1;
        switch (ctrlToArrow(event.keyDown.keyCode)) {
            case kbUp: moved = (sel + n - 1) % n; break;
            case kbDown: moved = (sel + 1) % n; break;
            case kbRight: moved = sel + size.y < n ? sel + size.y : sel; break;
            case kbLeft: moved = sel - size.y >= 0 ? sel - size.y : sel; break;
        }
        if (moved >= 0) {
            sel = moved;
            movedTo(sel);
            drawView();
            clearEvent(event);
            return;
        }
        if (event.keyDown.charScan.charCode == ' ') {
            press(sel);
            drawView();
            clearEvent(event);
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        char c = hotKey(strings[size_t(i)]);
        if (!c || !buttonState(i)) continue;
        bool byAlt = getAltCode(c) == event.keyDown.keyCode;
        bool byLetter = ((owner && owner->phase == phPostProcess) || (state & sfFocused)) &&
                        std::toupper(event.keyDown.charScan.charCode) == uchar(c);
        if (byAlt || byLetter) {
            if (focus()) {
                sel = i;
                movedTo(sel);
                press(sel);
                drawView();
            }
            clearEvent(event);
            return;
        }
    }
}

// ---------------------------------------------------------------- check boxes

void TCheckBoxes::draw() { drawBox(button, 'X'); }
bool TCheckBoxes::mark(int item) { return item < 16 && (value & (1u << item)); }
void TCheckBoxes::press(int item) {
    if (item < 16) value = ushort(value ^ (1u << item));
}

// ---------------------------------------------------------------- radio buttons

void TRadioButtons::draw() { drawBox(button, '\x07'); }
bool TRadioButtons::mark(int item) { return item == value; }
void TRadioButtons::movedTo(int item) { value = ushort(item); }
void TRadioButtons::press(int item) { value = ushort(item); }

void TRadioButtons::setData(void* rec) {
    TCluster::setData(rec);
    sel = value < itemCount() ? value : 0;
}

}  // namespace tv
