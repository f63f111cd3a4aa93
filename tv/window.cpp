#include "tv/window.h"

#include "tv/collection.h"
#include "tv/frame.h"
#include "tv/scrollbar.h"

namespace tv {

TPoint TWindow::minWinSize{16, 6};

static const char cpBlueWindow[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
static const char cpCyanWindow[] = "\x10\x11\x12\x13\x14\x15\x16\x17";
static const char cpGrayWindow[] = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

TWindow::TWindow(const TRect& bounds, const char* aTitle, short aNumber)
    : TGroup(bounds), zoomRect(getBounds()), number(aNumber), title(newStr(aTitle)) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = initFrame(getExtent());
    if (frame) insert(frame);
}

TWindow::~TWindow() { delete[] title; }

void TWindow::shutDown() {
    frame = nullptr;
    TGroup::shutDown();
}

TFrame* TWindow::initFrame(TRect bounds) { return new TFrame(bounds); }

void TWindow::close() {
    if (valid(cmClose)) destroy(this);
}

const char* TWindow::getTitle(short) { return title; }

const TPalette& TWindow::getPalette() const {
    static const TPalette palettes[] = {
        TPalette(cpBlueWindow, 8),
        TPalette(cpCyanWindow, 8),
        TPalette(cpGrayWindow, 8),
    };
    return palettes[palette >= wpBlueWindow && palette <= wpGrayWindow ? palette : wpBlueWindow];
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    bool forMe = event.what == evCommand && (!event.message.infoPtr || event.message.infoPtr == this);
    if (forMe && event.message.command == cmClose && (flags & wfClose)) {
        clearEvent(event);
        if (state & sfModal) {
            event.what = evCommand;
            event.message.command = cmCancel;
            event.message.infoPtr = nullptr;
            putEvent(event);
            clearEvent(event);
        } else {
            close();
        }
    } else if (forMe && event.message.command == cmZoom && (flags & wfZoom)) {
        zoom();
        clearEvent(event);
    } else if (event.what == evKeyDown && event.keyDown.keyCode == kbTab) {
        focusNext(true);
        clearEvent(event);
    } else if (event.what == evKeyDown && event.keyDown.keyCode == kbShiftTab) {
        focusNext(false);
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoInt == number && (options & ofSelectable)) {
        select();
        clearEvent(event);
    }
}

void TWindow::setState(ushort aState, bool enable) {
    TGroup::setState(aState, enable);
    if (!(aState & sfSelected)) return;
    setState(sfActive, enable);
    TCommandSet windowCommands;
    windowCommands += cmNext;
    windowCommands += cmPrev;
    if (flags & (wfGrow | wfMove)) windowCommands += cmResize;
    if (flags & wfClose) windowCommands += cmClose;
    if (flags & wfZoom) windowCommands += cmZoom;
    if (enable) enableCommands(windowCommands);
    else disableCommands(windowCommands);
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    min = minWinSize;
}

TScrollBar* TWindow::standardScrollBar(ushort aOptions) {
    TRect r = getExtent();
    if (aOptions & sbVertical) r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* s = new TScrollBar(r);
    insert(s);
    if (aOptions & sbHandleKeyboard) s->options |= ofPostProcess;
    return s;
}

void TWindow::zoom() {
    if (!owner) return;
    TPoint min, max;
    sizeLimits(min, max);
    TRect r;
    if (!(size == max)) {
        zoomRect = getBounds();
        r = TRect(0, 0, max.x, max.y);
    } else {
        r = zoomRect;
    }
    locate(r);
}

}  // namespace tv
