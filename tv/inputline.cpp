#include "tv/inputline.h"

#include <algorithm>
#include <cstring>

namespace tv {

// Passive, active, selected text, arrows.
static const char cpInputLine[] = "\x13\x13\x14\x15";
const char TInputLine::rightArrow = '\x10';
const char TInputLine::leftArrow = '\x11';

TInputLine::TInputLine(const TRect& bounds, int aMaxLen) : TView(bounds), maxLen(std::max(aMaxLen, 1)) {
    data = new char[size_t(maxLen)]();
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

TInputLine::~TInputLine() { delete[] data; }

const TPalette& TInputLine::getPalette() const {
    static const TPalette p(cpInputLine, 4);
    return p;
}

int TInputLine::length() const { return int(std::strlen(data)); }

// Other code may change `data` or the positions directly; keep them inside the text.
void TInputLine::clampPositions() {
    data[maxLen - 1] = 0;
    int len = length();
    curPos = std::clamp(curPos, 0, len);
    selStart = std::clamp(selStart, 0, len);
    selEnd = std::clamp(selEnd, selStart, len);
    firstPos = std::clamp(firstPos, 0, len);
}

ushort TInputLine::dataSize() { return ushort(maxLen); }

// The record holds the text, its terminating zero and zeros after it.
void TInputLine::getData(void* rec) {
    data[maxLen - 1] = 0;
    size_t len = std::strlen(data);
    std::memset(rec, 0, size_t(maxLen));
    std::memcpy(rec, data, len);
}

void TInputLine::setData(void* rec) {
    std::memcpy(data, rec, size_t(maxLen));
    data[maxLen - 1] = 0;
    selectAll(true);
}

bool TInputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    return length() - firstPos + 2 > size.x;
}

void TInputLine::draw() {
    clampPositions();
    ushort color = (state & sfFocused) ? getColor(2) : getColor(1);
    int visible = std::max(size.x - 2, 0);
    int len = length();
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    for (int i = 0; i < visible && firstPos + i < len; ++i) b.moveChar(1 + i, maskChar ? maskChar : data[firstPos + i], color, 1);
    if (canScroll(1)) b.moveChar(size.x - 1, rightArrow, getColor(4), 1);
    if (canScroll(-1)) b.moveChar(0, leftArrow, getColor(4), 1);
    if ((state & sfSelected) && selStart < selEnd) {
        int l = std::max(selStart - firstPos, 0), r = std::min(selEnd - firstPos, visible);
        for (int i = l; i < r; ++i) b.putAttribute(1 + i, getColor(3));
    }
    writeLine(0, 0, size.x, size.y, b);
    cursor = TPoint{curPos - firstPos + 1, 0};
}

void TInputLine::selectAll(bool enable) {
    selStart = 0;
    curPos = selEnd = enable ? length() : 0;
    firstPos = std::max(0, curPos - size.x + 2);
    anchor = 0;
    drawView();
}

void TInputLine::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
}

void TInputLine::deleteSelect() {
    if (selStart >= selEnd) return;
    std::memmove(data + selStart, data + selEnd, size_t(length() - selEnd + 1));
    curPos = selStart;
    selEnd = selStart;
}

void TInputLine::adjustSelectBlock() {
    selStart = std::min(anchor, curPos);
    selEnd = std::max(anchor, curPos);
}

void TInputLine::scrollToCursor() {
    if (firstPos > curPos) firstPos = curPos;
    int least = curPos - size.x + 2;
    if (firstPos < least) firstPos = least;
    firstPos = std::max(firstPos, 0);
}

int TInputLine::prevWord(int pos) const {
    while (pos > 0 && data[pos - 1] == ' ') --pos;
    while (pos > 0 && data[pos - 1] != ' ') --pos;
    return pos;
}

int TInputLine::nextWord(int pos) const {
    int len = length();
    while (pos < len && data[pos] != ' ') ++pos;
    while (pos < len && data[pos] == ' ') ++pos;
    return pos;
}

void TInputLine::typeChar(char c) {
    deleteSelect();
    int len = length();
    if ((state & sfCursorIns) && curPos < len) {
        data[curPos++] = c;
        return;
    }
    if (len >= maxLen - 1) return;
    std::memmove(data + curPos + 1, data + curPos, size_t(len - curPos + 1));
    data[curPos++] = c;
}

int TInputLine::mousePos(const TEvent& event) {
    int x = makeLocal(event.mouse.where).x;
    return std::clamp(x + firstPos - 1, 0, length());
}

// Returns whether the key was one of the editing keys.
bool TInputLine::editKey(ushort key) {
    int len = length();
    switch (key) {
        case kbLeft: if (curPos > 0) --curPos; break;
        case kbRight: if (curPos < len) ++curPos; break;
        case kbCtrlLeft: curPos = prevWord(curPos); break;
        case kbCtrlRight: curPos = nextWord(curPos); break;
        case kbHome: curPos = 0; break;
        case kbEnd: curPos = len; break;
        case kbBack:
            if (selStart == selEnd && curPos > 0) selStart = curPos - 1, selEnd = curPos;
            deleteSelect();
            break;
        case kbDel:
            if (selStart == selEnd && curPos < len) selStart = curPos, selEnd = curPos + 1;
            deleteSelect();
            break;
        case kbIns: setState(sfCursorIns, !(state & sfCursorIns)); break;
        default: return false;
    }
    return true;
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;
    clampPositions();
    if (event.what == evMouseDown) {
        TPoint mouse = makeLocal(event.mouse.where);
        if (mouse.x == 0 && canScroll(-1)) {
            do {
                if (canScroll(-1)) --firstPos;
                drawView();
            } while (mouseEvent(event, evMouseAuto));
        } else if (mouse.x == size.x - 1 && canScroll(1)) {
            do {
                if (canScroll(1)) ++firstPos;
                drawView();
            } while (mouseEvent(event, evMouseAuto));
        } else if (event.mouse.eventFlags & meDoubleClick) {
            selectAll(true);
        } else {
            anchor = mousePos(event);
            do {
                curPos = mousePos(event);
                adjustSelectBlock();
                drawView();
            } while (mouseEvent(event, evMouseMove | evMouseAuto));
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;

    ushort key = ctrlToArrow(event.keyDown.keyCode);
    bool extendable = key == kbLeft || key == kbRight || key == kbHome || key == kbEnd || key == kbCtrlLeft ||
                      key == kbCtrlRight;
    bool extend = extendable && (event.keyDown.controlKeyState & kbShift);
    if (extend) anchor = selStart == selEnd ? curPos : (curPos == selStart ? selEnd : selStart);

    if (!editKey(key)) {
        uchar c = event.keyDown.charScan.charCode;
        if ((event.keyDown.keyCode & 0xFF) == (kbCtrlY & 0xFF)) {
            data[0] = 0;
            curPos = 0;
        } else if (c >= ' ') {
            typeChar(char(c));
        } else {
            return;  // not an editing key: left for the dialog
        }
    }
    if (extend) adjustSelectBlock();
    else selStart = selEnd = curPos;
    scrollToCursor();
    drawView();
    clearEvent(event);
}

}  // namespace tv
