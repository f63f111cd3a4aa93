/*
 * Gives views their common behaviour: geometry relative to an owner, drawing, colours, state,
 * focus, events and the shared command set. Most questions are answered by walking the owner
 * chain, from coordinates and clipping to colours and the modal view. drawView does not paint but
 * invalidates the screen; in the drawing pass drawInto sets the view's screen origin and clip and
 * then calls draw, whose write calls depend on both. Event handlers mark an event as used with
 * clearEvent, which is how message learns who took it.
 */
#include "tv/view.h"

#include <algorithm>

#include "tv/group.h"
#include "tv/screen.h"

namespace tv {

namespace {
TCommandSet initialCommands() {
    TCommandSet s;
    s.enableAll();
    for (ushort c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.disableCmd(c);
    return s;
}
}  // namespace

TCommandSet TView::curCommandSet = initialCommands();
bool TView::commandSetChanged = false;
TPoint TView::shadowSize{2, 1};
uchar TView::shadowAttr = 0x08;
bool TView::showMarkers = false;
uchar TView::errorAttr = 0xCF;
TView* TView::TheTopView = nullptr;

TView::TView(const TRect& bounds) { setBounds(bounds); }

TView::~TView() {
    if (owner) owner->unlink(this);
    // TheTopView is a plain pointer that TopView returns unchecked, so it must not outlive the
    // view.
    if (TheTopView == this) TheTopView = nullptr;
}

void TView::shutDown() {
    hide();
    if (owner) owner->remove(this);
}

// ---------------------------------------------------------------- geometry

TRect TView::getBounds() const { return TRect(origin, origin + size); }

// The result is in this view's own coordinates; offset grows on the way up so that each owner's
// extent can be shifted into them. A 10 by 4 view at (5,3) in a 12 by 20 owner sees that owner as
// (-5,-3) to (7,17) and is clipped to (0,0) to (7,4).
TRect TView::getClipRect() const {
    TRect clip = getExtent();
    TPoint offset{};
    for (const TView* v = this; v->owner; v = v->owner) {
        offset += v->origin;
        TRect ownerExtent = v->owner->getExtent();
        ownerExtent.move(-offset.x, -offset.y);
        clip.intersect(ownerExtent);
    }
    return clip;
}

void TView::setBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

void TView::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    drawView();
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = TPoint{0, 0};
    max = owner ? owner->size : TPoint{maxViewWidth, maxViewWidth};
}

void TView::locate(TRect& bounds) {
    TPoint min, max;
    sizeLimits(min, max);
    // The top left corner stays and the size is fitted to the limits. std::clamp is undefined when
    // its lower limit exceeds the upper, as when an owner is smaller than the view's minimum,
    // hence the std::max; the minimum then wins. The caller's bounds are changed too.
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
    if (!(bounds == getBounds())) changeBounds(bounds);
}

void TView::moveTo(int x, int y) {
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::growTo(int x, int y) {
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

// Moves the edges whose growMode flag is set by delta. With the status line's flags, a delta of
// (20,5) shifts top and bottom down by 5 and the right edge out by 20, so its height is kept. The
// result is only handed back; nothing is applied here.
void TView::calcBounds(TRect& bounds, TPoint delta) {
    bounds = getBounds();
    if (growMode & gfGrowLoX) bounds.a.x += delta.x;
    if (growMode & gfGrowHiX) bounds.b.x += delta.x;
    if (growMode & gfGrowLoY) bounds.a.y += delta.y;
    if (growMode & gfGrowHiY) bounds.b.y += delta.y;
    TPoint min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
}

// The view's own origin counts as well: (1,1) in a view at (5,3), inside an owner at (10,2) that
// has no owner, becomes (16,6). makeLocal is the exact reverse.
TPoint TView::makeGlobal(TPoint source) const {
    for (const TView* v = this; v; v = v->owner) source += v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) const {
    for (const TView* v = this; v; v = v->owner) source -= v->origin;
    return source;
}

bool TView::mouseInView(TPoint mouse) const { return getExtent().contains(makeLocal(mouse)); }

bool TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

// ---------------------------------------------------------------- drawing

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

// A view counts as exposed when it and all its owners are visible and the topmost one is the
// screen's root. A tree not yet inserted there therefore causes no repaint.
bool TView::exposed() const {
    for (const TView* v = this; v; v = v->owner) {
        if (!(v->state & sfVisible)) return false;
        if (!v->owner) return v == TScreen::root;
    }
    return false;
}

void TView::drawView() {
    if (exposed()) TScreen::invalidate();
}

void TView::drawInto(const TRect& ownerClip, TPoint ownerOrigin) {
    // Both fields must be set before draw runs, since the write calls place and clip their cells
    // with them. ownerClip already carries the limits of the views above, so one intersection is
    // enough.
    drawOrigin = ownerOrigin + origin;
    drawClip = TRect(drawOrigin, drawOrigin + size);
    drawClip.intersect(ownerClip);
    if (!drawClip.isEmpty()) draw();
}

void TView::writeBuf(int x, int y, int w, int h, const void* buf) {
    // Outside a drawing pass the cells are not written; the call becomes a repaint request, and
    // draw has to be able to produce the same content again from the view's state.
    if (!TScreen::drawing()) return drawView();
    const ushort* cells = static_cast<const ushort*>(buf);
    for (int row = 0; row < h; ++row)
        TScreen::putCells(drawOrigin.x + x, drawOrigin.y + y + row, cells + row * w, w, drawClip);
}

void TView::writeLine(int x, int y, int w, int h, const void* buf) {
    if (!TScreen::drawing()) return drawView();
    const ushort* cells = static_cast<const ushort*>(buf);
    // The same row of cells is used for every line, whereas writeBuf steps on by w cells per row.
    for (int row = 0; row < h; ++row)
        TScreen::putCells(drawOrigin.x + x, drawOrigin.y + y + row, cells, w, drawClip);
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    writeLine(x, y, std::min(w, maxViewWidth), h, static_cast<const void*>(buf.cells()));
}

void TView::writeChar(int x, int y, char c, uchar color, int count) {
    TDrawBuffer b;
    count = std::min(count, maxViewWidth);
    b.moveChar(0, c, mapColor(color), count);
    writeLine(x, y, count, 1, b);
}

void TView::writeStr(int x, int y, const char* str, uchar color) {
    TDrawBuffer b;
    int n = b.moveStr(0, str, mapColor(color));
    writeLine(x, y, n, 1, b);
}

// ---------------------------------------------------------------- colours

const TPalette& TView::getPalette() const {
    static const TPalette none;
    return none;
}

// Maps two colours at once, one per byte: 0x0301 gives the attribute of entry 1 in the low byte
// and that of entry 3 in the high byte. A zero high byte stays zero instead of becoming errorAttr.
ushort TView::getColor(ushort color) {
    ushort result = mapColor(uchar(color & 0xFF));
    if (color >> 8) result = ushort(result | (mapColor(uchar(color >> 8)) << 8));
    return result;
}

uchar TView::mapColor(uchar color) {
    if (color == 0) return errorAttr;
    for (TView* v = this; v; v = v->owner) {
        const TPalette& p = v->getPalette();
        if (p.length() == 0) continue;
        if (color > p.length()) return errorAttr;
        color = p[color];
        if (color == 0) return errorAttr;
    }
    return color;
}

// ---------------------------------------------------------------- cursor

void TView::setCursor(int x, int y) {
    cursor = TPoint{x, y};
    resetCursor();
}

void TView::showCursor() { setState(sfCursorVis, true); }
void TView::hideCursor() { setState(sfCursorVis, false); }
void TView::normalCursor() { setState(sfCursorIns, false); }
void TView::blockCursor() { setState(sfCursorIns, true); }
void TView::resetCursor() {
    if (state & sfFocused) TScreen::invalidate();
}

// ---------------------------------------------------------------- state

void TView::setState(ushort aState, bool enable) {
    ushort before = state;
    state = enable ? ushort(state | aState) : ushort(state & ~aState);
    // Without an owner the flag alone changes: no repaint, no new current view and no focus
    // broadcast.
    if (!owner) return;
    if (aState & sfVisible) {
        TScreen::invalidate();
        // Hiding the current view makes the owner choose again; showing a selectable one does so
        // only if the owner has no current view.
        if (!enable && owner->current == this) owner->resetCurrent();
        else if (enable && !owner->current && (options & ofSelectable)) owner->resetCurrent();
    }
    if (aState & (sfCursorVis | sfCursorIns)) resetCursor();
    if (aState & sfShadow) TScreen::invalidate();
    // The comparison with the earlier state keeps a repeated call from broadcasting a focus change
    // that did not happen.
    if ((aState & sfFocused) && ((before ^ state) & sfFocused)) {
        resetCursor();
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void TView::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void TView::select() {
    if (!(options & ofSelectable) || !owner) return;
    if (options & ofTopSelect) owner->bringToFront(this, owner->first());
    owner->setCurrent(this, normalSelect);
}

// Focuses the owners first, from the outside in, then asks the view about to lose the focus if it
// has ofValidate. A refusal returns false and leaves that view current, though owners further out
// may already have changed theirs.
bool TView::focus() {
    if ((state & (sfSelected | sfModal)) || !owner) return true;
    if (!owner->focus()) return false;
    TView* cur = owner->current;
    if (cur && cur != this && (cur->options & ofValidate) && !cur->valid(cmReleasedFocus)) return false;
    select();
    return true;
}

void TView::makeFirst() {
    if (owner) putInFrontOf(owner->first());
}

void TView::putInFrontOf(TView* target) {
    if (owner && target != this) owner->bringToFront(this, target);
}

TView* TView::TopView() {
    if (TheTopView) return TheTopView;
    // The search starts with the view itself, so a modal view is its own top view; the result is
    // null when nothing in the chain is modal.
    TView* p = this;
    while (p && !(p->state & sfModal)) p = p->owner;
    return p;
}

ushort TView::getHelpCtx() { return (state & sfDragging) ? hcDragging : helpCtx; }

bool TView::valid(ushort) { return true; }

// ---------------------------------------------------------------- events

void TView::handleEvent(TEvent& event) {
    if (event.what != evMouseDown) return;
    // A click on an unselected view is used up by selecting it, unless ofFirstClick lets it
    // through. It is also cleared when focus is refused. Overrides that call this first must
    // therefore look at event.what afterwards.
    if ((state & (sfSelected | sfDisabled)) || !(options & ofSelectable)) return;
    if (!focus() || !(options & ofFirstClick)) clearEvent(event);
}

void TView::getEvent(TEvent& event) {
    if (owner) owner->getEvent(event);
    else event.what = evNothing;
}

void TView::putEvent(TEvent& event) {
    if (owner) owner->putEvent(event);
}

bool TView::eventAvail() {
    TEvent e;
    getEvent(e);
    if (e.what != evNothing) putEvent(e);
    return e.what != evNothing;
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

// Waits for an event in mask or the release of the button and drops others on the way. False means
// the release, whose data is left in event, so a do-while loop can follow a drag to its end.
bool TView::mouseEvent(TEvent& event, ushort mask) {
    do {
        getEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void TView::keyEvent(TEvent& event) {
    do {
        getEvent(event);
    } while (event.what != evKeyDown);
}

ushort TView::execute() { return cmCancel; }

void TView::endModal(ushort command) {
    TView* top = TopView();
    // Passes the request to the modal view; when this view is itself the top one, nothing happens
    // here, which also ends the recursion.
    if (top && top != this) top->endModal(command);
}

// ---------------------------------------------------------------- data

ushort TView::dataSize() { return 0; }
void TView::getData(void*) {}
void TView::setData(void*) {}

// ---------------------------------------------------------------- commands

bool TView::commandEnabled(ushort command) { return command > 255 || curCommandSet.has(command); }

void TView::setCommands(const TCommandSet& commands) {
    // The flag is raised only by a real difference, so it must be compared before the assignment.
    // Nothing is broadcast here.
    if (!(commands == curCommandSet)) commandSetChanged = true;
    curCommandSet = commands;
}

void TView::getCommands(TCommandSet& commands) { commands = curCommandSet; }

void TView::setCmdState(const TCommandSet& commands, bool enable) {
    TCommandSet s = curCommandSet;
    if (enable) s.enableCmd(commands);
    else s.disableCmd(commands);
    setCommands(s);
}

void TView::enableCommands(const TCommandSet& commands) { setCmdState(commands, true); }
void TView::disableCommands(const TCommandSet& commands) { setCmdState(commands, false); }

void TView::enableCommand(ushort command) {
    TCommandSet s;
    s.enableCmd(command);
    enableCommands(s);
}

void TView::disableCommand(ushort command) {
    TCommandSet s;
    // The set just names the command to act on, so it is enabled in s even though the aim is to
    // disable it.
    s.enableCmd(command);
    disableCommands(s);
}

void* message(TView* receiver, ushort what, ushort command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    receiver->handleEvent(event);
    // Works because clearEvent stores the clearing view in infoPtr; an event left uncleared yields
    // null, whatever infoPtr was passed in.
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}

}  // namespace tv
