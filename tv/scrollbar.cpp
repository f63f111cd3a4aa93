/*
 * Shows a value as an indicator between two arrows and turns mouse and keys into new values. Every
 * change ends in setParams, which clamps it, redraws the bar and, if the value itself moved, tells
 * the owner through scrollDraw. Cell 0 and the last cell are the arrows; getPos maps the value to
 * the cells between them, and dragging in handleEvent does the reverse.
 */
#include "tv/scrollbar.h"

#include <algorithm>
#include <cstring>

#include "tv/group.h"

namespace tv {

// Page area, arrows, indicator.
static const char cpScrollBar[] = "\x04\x05\x05";

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    if (isVertical()) {
        // A vertical bar follows the owner's right edge and stretches downwards; a horizontal one
        // follows the bottom edge and stretches to the right.
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, "\x1E\x1F\xB1\xFE\xB2", 5);
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, "\x11\x10\xB1\xFE\xB2", 5);
    }
}

const TPalette& TScrollBar::getPalette() const {
    static const TPalette p(cpScrollBar, 3);
    return p;
}

// At least 3: two arrows and one cell for the indicator.
int TScrollBar::getSize() const { return std::max(isVertical() ? size.y : size.x, 3); }

int TScrollBar::getPos() const {
    int range = maxVal - minVal;
    if (range <= 0) return 1;
    // Half the range is added to round to the nearest cell. With size 13, range 0 to 100 and value
    // 50: (500 + 50) / 100 + 1 = 6; value 100 gives 11, the last cell before the arrow.
    return int((long(value - minVal) * (getSize() - 3) + range / 2) / range) + 1;
}

void TScrollBar::draw() {
    int s = getSize(), pos = getPos();
    TDrawBuffer b;
    b.moveChar(0, chars[0], getColor(2), 1);
    b.moveChar(1, chars[2], getColor(1), s - 2);
    // Drawn after the page area, which it overwrites.
    b.moveChar(pos, chars[3], getColor(3), 1);
    b.moveChar(s - 1, chars[1], getColor(2), 1);
    if (!isVertical()) return writeLine(0, 0, s, 1, b);
    // A vertical bar uses the same buffer, putting one cell on each row.
    for (int y = 0; y < s; ++y) writeBuf(0, y, 1, 1, b.cells() + y);
}

int TScrollBar::getPartCode(TPoint local) const {
    int along = isVertical() ? local.y : local.x;
    int across = isVertical() ? local.x : local.y;
    if (across != 0 || along < 0 || along >= getSize()) return -1;
    int s = getSize(), pos = getPos(), part;
    if (along == pos) return sbIndicator;
    if (along < 1) part = sbLeftArrow;
    else if (along < pos) part = sbPageLeft;
    else if (along < s - 1) part = sbPageRight;
    else part = sbRightArrow;
    // Adding 4 leaves the two low bits alone, and those are all scrollStep reads: bit 1 chooses
    // page or arrow step, bit 0 the direction.
    return isVertical() ? part + 4 : part;
}

int TScrollBar::scrollStep(int part) {
    int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::scrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

// A maximum below the minimum is raised to it, so the clamp has a valid range. The steps are not
// part of the picture and need no redraw.
void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    if (aMax < aMin) aMax = aMin;
    aValue = std::clamp(aValue, aMin, aMax);
    int old = value;
    if (old != aValue || minVal != aMin || maxVal != aMax) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        drawView();
        if (old != aValue) scrollDraw();
    }
    pgStep = aPgStep;
    arStep = aArStep;
}

void TScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pgStep, arStep); }
void TScrollBar::setStep(int aPgStep, int aArStep) { setParams(value, minVal, maxVal, aPgStep, aArStep); }
void TScrollBar::setValue(int aValue) { setParams(aValue, minVal, maxVal, pgStep, arStep); }

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        int part = getPartCode(makeLocal(event.mouse.where));
        if (part == sbIndicator) {
            do {
                TPoint p = makeLocal(event.mouse.where);
                int along = std::clamp(isVertical() ? p.y : p.x, 1, getSize() - 2);
                int span = std::max(getSize() - 3, 1);
                // The reverse of getPos, rounded too: cell 6 of size 13 over 0 to 100 gives (5 *
                // 100 + 5) / 10 = 50.
                setValue(minVal + int((long(along - 1) * (maxVal - minVal) + span / 2) / span));
            } while (mouseEvent(event, evMouseMove));
        } else if (part >= 0) {
            do {
                // Stepping pauses when the mouse leaves the part, or when the indicator arrives
                // under it.
                if (getPartCode(makeLocal(event.mouse.where)) == part) setValue(value + scrollStep(part));
            } while (mouseEvent(event, evMouseAuto));
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || !(state & sfVisible)) return;
    int v = value;
    ushort key = ctrlToArrow(event.keyDown.keyCode);
    if (isVertical()) {
        switch (key) {
            case kbUp: v -= arStep; break;
            case kbDown: v += arStep; break;
            case kbPgUp: v -= pgStep; break;
            case kbPgDn: v += pgStep; break;
            case kbCtrlPgUp: v = minVal; break;
            case kbCtrlPgDn: v = maxVal; break;
            // Other keys return uncleared, so other views can still use them.
            default: return;
        }
    } else {
        switch (key) {
            case kbLeft: v -= arStep; break;
            case kbRight: v += arStep; break;
            case kbCtrlLeft: v -= pgStep; break;
            case kbCtrlRight: v += pgStep; break;
            case kbHome: v = minVal; break;
            case kbEnd: v = maxVal; break;
            default: return;
        }
    }
    // May be out of range here; setParams clamps it.
    setValue(v);
    clearEvent(event);
}

}  // namespace tv
