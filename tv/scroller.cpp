/*
 * Keeps the shown position, delta, equal to the values of up to two scroll bars. A bar's broadcast
 * reaches handleEvent, which calls scrollDraw to copy the values and redraw; scrollTo and setLimit
 * work by setting the bars and then take the same path.
 */
#include "tv/scroller.h"

#include <algorithm>

#include "tv/scrollbar.h"

namespace tv {

// Normal text, selected text.
static const char cpScroller[] = "\x06\x07";

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

void TScroller::shutDown() {
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

const TPalette& TScroller::getPalette() const {
    static const TPalette p(cpScroller, 2);
    return p;
}

void TScroller::changeBounds(const TRect& bounds) {
    // The size must be set first, because setLimit derives the bar ranges from it.
    setBounds(bounds);
    setLimit(limit.x, limit.y);
    drawView();
}

// An axis without a bar stays at 0. The comparison avoids a second redraw when a broadcast has
// already brought delta up to date.
void TScroller::scrollDraw() {
    TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (!(d == delta)) {
        delta = d;
        drawView();
    }
}

void TScroller::scrollTo(int x, int y) {
    if (hScrollBar) hScrollBar->setValue(x);
    if (vScrollBar) vScrollBar->setValue(y);
    scrollDraw();
}

void TScroller::setLimit(int x, int y) {
    limit = TPoint{x, y};
    if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, std::max(x - size.x, 0), size.x - 1, 1);
    // With 100 lines in a view of 20, the bar runs from 0 to 80 and pages by 19, keeping one line
    // in sight.
    if (vScrollBar) vScrollBar->setParams(vScrollBar->value, 0, std::max(y - size.y, 0), size.y - 1, 1);
    scrollDraw();
}

void TScroller::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && event.message.infoPtr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        scrollDraw();
}

void TScroller::showScrollBars() {
    bool on = (state & sfActive) && (state & sfVisible);
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (!bar) continue;
        if (on) bar->show();
        else bar->hide();
    }
}

void TScroller::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected | sfVisible)) showScrollBars();
}

}  // namespace tv
