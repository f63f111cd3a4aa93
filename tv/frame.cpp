/*
 * Draws a window's border and turns a click on its close icon into a cmClose command. Title,
 * number and flags are read from the owning window at each draw, so nothing is cached here, and
 * without such an owner only the plain border appears. The state bit sfActive picks line style and
 * colours, and setState redraws when it changes. The close icon is tracked inside handleEvent,
 * which keeps reading mouse events until the button is released.
 */
#include "tv/frame.h"

#include <algorithm>
#include <cstring>

#include "tv/window.h"

namespace tv {

// Passive frame, passive title, active frame, active title, icons.
static const char cpFrame[] = "\x01\x01\x02\x02\x03";
const char TFrame::closeIcon[] = "[\xFE]";

namespace {
struct FrameChars {
    char topLeft, top, topRight, side, bottomLeft, bottomRight;
};
constexpr FrameChars kSingle{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
constexpr FrameChars kDouble{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // TGroup::handleChild tests this mask, so broadcasts would not arrive without the bit.
    eventMask |= evBroadcast;
}

const TPalette& TFrame::getPalette() const {
    static const TPalette p(cpFrame, sizeof(cpFrame) - 1);
    return p;
}

void TFrame::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging)) drawView();
}

void TFrame::draw() {
    bool active = state & sfActive;
    const FrameChars& fc = active ? kDouble : kSingle;
    ushort frameColor = getColor(active ? 3 : 1);
    ushort titleColor = getColor(active ? 4 : 2);
    ushort iconColor = getColor(5);
    auto* window = owner ? owner->asWindow() : nullptr;
    int w = size.x;

    TDrawBuffer b;
    b.moveChar(0, fc.side, frameColor, 1);
    b.moveChar(1, ' ', frameColor, w - 2);
    b.moveChar(w - 1, fc.side, frameColor, 1);
    for (int y = 1; y < size.y - 1; ++y) writeLine(0, y, w, 1, b);

    b.moveChar(0, fc.bottomLeft, frameColor, 1);
    b.moveChar(1, fc.top, frameColor, w - 2);
    b.moveChar(w - 1, fc.bottomRight, frameColor, 1);
    writeLine(0, size.y - 1, w, 1, b);

    b.moveChar(0, fc.topLeft, frameColor, 1);
    b.moveChar(1, fc.top, frameColor, w - 2);
    b.moveChar(w - 1, fc.topRight, frameColor, 1);
    if (window) {
        const char* title = window->getTitle(w - 10);
        if (title && *title) {
            int len = std::min<int>(int(std::strlen(title)), w - 10);
            int at = (w - len) / 2;
            // In a width of 50, a title of 4 starts at column 23, with blanks at 22 and 27. The
            // longest, 40, covers 5 to 44 and stays clear of the number at 46.
            b.moveChar(at - 1, ' ', titleColor, 1);
            b.moveBuf(at, title, titleColor, len);
            b.moveChar(at + len, ' ', titleColor, 1);
        }
        // There is one cell for the number, so 10 and above are not shown.
        if (window->number != wnNoNumber && window->number < 10) b.moveChar(w - 4, char('0' + window->number), frameColor, 1);
        if (active && (window->flags & wfClose)) b.moveStr(2, closeIcon, iconColor);
    }
    writeLine(0, 0, w, 1, b);
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    auto* window = owner ? owner->asWindow() : nullptr;
    TPoint mouse = makeLocal(event.mouse.where);
    // Columns 2 to 4 are the three cells where draw puts closeIcon, and like there the window must
    // be active.
    if (window && mouse.y == 0 && (window->flags & wfClose) && (state & sfActive) && mouse.x >= 2 && mouse.x <= 4) {
        // The window closes when the button is released over the icon.
        while (mouseEvent(event, evMouseMove)) {}
        mouse = makeLocal(event.mouse.where);
        if (mouse.y == 0 && mouse.x >= 2 && mouse.x <= 4) {
            event.what = evCommand;
            event.message.command = cmClose;
            event.message.infoPtr = owner;
            putEvent(event);
        }
        // The command travels on through putEvent; clearing this copy keeps the caller from
        // handling it as well.
        clearEvent(event);
    }
}

}  // namespace tv
