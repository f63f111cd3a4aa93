/*
 * Keeps a set of child views, passes events to them, draws them and runs modal loops. The lists
 * inserted and zorder hold the same children in different orders, and insertAt and unlink change
 * both together with the child's owner. Keyboard input goes to current, and setCurrent moves the
 * selected and focused states along with it. execView makes a view modal, runs its execute loop
 * until endState is set and valid agrees, then restores what it changed. Several loops walk a copy
 * of a list, because a child's code may change the list meanwhile.
 */
#include "tv/group.h"

#include <algorithm>
#include <cstring>

#include "tv/screen.h"

namespace tv {

// A group takes every kind of event, so that broadcasts and mouse events
// reach the views inside it; each child still filters by its own mask.
TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    std::vector<TView*> copy = inserted;
    for (TView* v : copy) delete v;
}

// Hides every child before any is destroyed, so that no child reaches a
// sibling that is gone (a list its scroll bar, a label its link).
void TGroup::shutDown() {
    // Deselects while all children still exist, since setState on the old current view may reach
    // its siblings.
    setCurrent(nullptr, normalSelect);
    std::vector<TView*> copy = inserted;
    for (TView* v : copy) v->hide();
    for (TView* v : copy)
        if (contains(v)) destroy(v);
    TView::shutDown();
}

// ---------------------------------------------------------------- children

bool TGroup::contains(const TView* p) const { return indexOf(p) >= 0; }

int TGroup::indexOf(const TView* p) const {
    auto it = std::find(inserted.begin(), inserted.end(), p);
    return it == inserted.end() ? -1 : int(it - inserted.begin());
}

// Centres only on the axes the view asks for: a width of 50 in a group of 80 gives x = 15. Called
// before the view is linked, and not again when the group changes size.
void TGroup::centre(TView* p) {
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
}

// In front of the present first view and last in Tab order. In an empty group first() is null,
// which means the back, and that is the same place.
void TGroup::insert(TView* p) { insertAt(p, first(), inserted.size()); }

void TGroup::insertBefore(TView* p, TView* target) {
    if (target && target->owner != this) return;
    insertAt(p, target, target ? size_t(indexOf(target) + 1) : 0);
}

// `p` goes right in front of `zTarget` (at the back when null) and to place
// `tabIndex` of the insertion order.
void TGroup::insertAt(TView* p, TView* zTarget, size_t tabIndex) {
    // A view that already has an owner is refused, so it can't stand in two groups or twice in
    // one.
    if (!p || p->owner) return;
    centre(p);
    p->owner = this;
    zorder.insert(zTarget ? std::find(zorder.begin(), zorder.end(), zTarget) : zorder.end(), p);
    inserted.insert(inserted.begin() + std::ptrdiff_t(tabIndex), p);
    p->setState(sfActive, (state & sfActive) != 0);
    // A hidden view joins both lists but does not become current.
    if (!(p->state & sfVisible)) return;
    TScreen::invalidate();
    if ((p->options & ofSelectable) && (!current || (p->options & ofTopSelect))) setCurrent(p, normalSelect);
}

void TGroup::remove(TView* p) {
    if (!p || p->owner != this) return;
    bool wasVisible = p->state & sfVisible;
    p->hide();
    // Done while p is still a child, so that it loses sfSelected and sfFocused through setState;
    // unlink alone only drops the pointer.
    if (current == p) setCurrent(nullptr, normalSelect);
    unlink(p);
    // Puts back the bit that hide took away, so the view shows again when it is inserted
    // elsewhere.
    if (wasVisible) p->state |= sfVisible;
    TScreen::invalidate();
}

void TGroup::unlink(TView* p) {
    std::erase(inserted, p);
    std::erase(zorder, p);
    if (current == p) current = nullptr;
    p->owner = nullptr;
}

void TGroup::bringToFront(TView* p, TView* target) {
    // p leaves the list before the target is looked up, so p can't be its own target. Tab order is
    // not touched.
    if (!contains(p) || p == target) return;
    std::erase(zorder, p);
    auto at = target ? std::find(zorder.begin(), zorder.end(), target) : zorder.end();
    zorder.insert(at, p);
    TScreen::invalidate();
}

// Both masks must match in full. Views with ofTopSelect are tried first, front to back, so the
// frontmost one wins; the others follow in insertion order.
TView* TGroup::firstMatch(ushort aState, ushort aOptions) {
    auto matches = [&](TView* v) {
        return (v->state & aState) == aState && (v->options & aOptions) == aOptions;
    };
    for (TView* v : zorder)
        if ((v->options & ofTopSelect) && matches(v)) return v;
    for (TView* v : inserted)
        if (matches(v)) return v;
    return nullptr;
}

// ---------------------------------------------------------------- focus

void TGroup::setCurrent(TView* p, selectMode mode) {
    // The old view loses focus before selection, and the new one gains them in reverse. With
    // enterSelect the old view keeps sfSelected, and leaveSelect relies on that when it returns to
    // it without setting the bit again; execView uses the two as a pair.
    if (current == p) return;
    TView* old = current;
    if (old && (state & sfFocused)) old->setState(sfFocused, false);
    if (old && mode != enterSelect) old->setState(sfSelected, false);
    current = p;
    if (p && mode != leaveSelect) p->setState(sfSelected, true);
    // The call above may have changed current, so focus is given only if p still holds the place.
    if (p && (state & sfFocused) && current == p) p->setState(sfFocused, true);
}

void TGroup::resetCurrent() { setCurrent(firstMatch(sfVisible, ofSelectable), normalSelect); }

TView* TGroup::findNext(bool forwards) {
    if (inserted.empty()) return nullptr;
    int n = int(inserted.size());
    // With no current view the start is chosen so that the first step lands on index 0 forwards,
    // or on n - 1 backwards.
    int start = current ? indexOf(current) : (forwards ? n - 1 : 0);
    for (int step = 1; step <= n; ++step) {
        // The second modulo keeps the index positive: with n = 3, going back from 0 gives -1, then
        // 2.
        int i = ((start + (forwards ? step : -step)) % n + n) % n;
        TView* v = inserted[size_t(i)];
        if (v == current) break;
        if ((v->state & sfVisible) && !(v->state & sfDisabled) && (v->options & ofSelectable)) return v;
    }
    return nullptr;
}

bool TGroup::focusNext(bool forwards) {
    TView* p = findNext(forwards);
    // Having nowhere to go counts as success; otherwise the answer is that of focus().
    return p ? p->focus() : true;
}

void TGroup::selectNext(bool forwards) {
    if (TView* p = findNext(forwards)) p->select();
}

// ---------------------------------------------------------------- modal execution

ushort TGroup::execView(TView* p) {
    if (!p) return cmCancel;
    ushort saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = current;
    TCommandSet saveCommands;
    getCommands(saveCommands);

    TheTopView = p;
    // Without ofSelectable, insertAt won't make the view current with normalSelect, which would
    // clear sfSelected on the old current view before enterSelect can keep it.
    p->options &= ushort(~ofSelectable);
    p->setState(sfModal, true);
    if (!saveOwner) insert(p);
    setCurrent(p, enterSelect);
    ushort result = p->execute();
    // The earlier current view may have been removed while the modal loop ran.
    if (saveCurrent && !contains(saveCurrent)) saveCurrent = nullptr;
    setCurrent(saveCurrent, leaveSelect);
    // Only a view inserted here is taken out again; one that had an owner stays with it.
    if (!saveOwner) remove(p);
    p->setState(sfModal, false);
    p->options = saveOptions;
    TheTopView = saveTopView;
    setCommands(saveCommands);
    return result;
}

ushort TGroup::execute() {
    do {
        // When valid refuses the ending command, the loop starts over with endState cleared.
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing) eventError(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(ushort command) {
    // Only a modal group ends its own loop; any other hands the command to the base class.
    if (state & sfModal) endState = command;
    else TView::endModal(command);
}

void TGroup::eventError(TEvent& event) {
    if (owner) owner->eventError(event);
}

// ---------------------------------------------------------------- events

void TGroup::handleChild(TView* p, TEvent& event) {
    if (!p || event.what == evNothing) return;
    // A disabled view gets no mouse or focused events but still receives the other kinds, such as
    // broadcasts.
    if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (phase == phPreProcess && !(p->options & ofPreProcess)) return;
    if (phase == phPostProcess && !(p->options & ofPostProcess)) return;
    if (event.what & p->eventMask) p->handleEvent(event);
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) return;
    phaseType saved = phase;
    auto each = [&](phaseType ph) {
        forEach([&](TView* v) {
            // Set anew for each child, since the one before may have run code that changed it.
            phase = ph;
            handleChild(v, event);
        });
    };
    // Three passes: ofPreProcess views, the current view, then ofPostProcess views. Once a view
    // clears the event, handleChild skips the rest.
    if (event.what & focusedEvents) {
        each(phPreProcess);
        phase = phFocused;
        handleChild(current, event);
        each(phPostProcess);
    } else if (event.what & positionalEvents) {
        phase = phFocused;
        // Only the frontmost view under the mouse is offered the event, even if its mask rejects
        // it.
        handleChild(firstThat([&](TView* v) { return v->containsMouse(event); }), event);
    } else {
        each(phFocused);
    }
    phase = saved;
}

// ---------------------------------------------------------------- drawing

void TGroup::draw() {
    for (auto it = zorder.rbegin(); it != zorder.rend(); ++it) {
        TView* v = *it;
        if (!(v->state & sfVisible)) continue;
        v->drawInto(screenClip(), screenOrigin());
        // Drawn right after its view and before those in front, so it darkens only what lies
        // behind.
        if ((v->state & sfShadow) && (shadowSize.x || shadowSize.y)) drawShadow(v);
    }
}

void TGroup::drawShadow(TView* p) {
    TPoint o = screenOrigin() + p->origin;
    // The two strips don't overlap, so no cell is shaded twice. A 20 by 6 view at (10, 5) with
    // shadow 2 by 1 gets columns 30 to 31 of rows 6 to 11, and columns 12 to 29 of row 11.
    TRect right(o.x + p->size.x, o.y + shadowSize.y, o.x + p->size.x + shadowSize.x, o.y + p->size.y + shadowSize.y);
    TRect below(o.x + shadowSize.x, o.y + p->size.y, o.x + p->size.x, o.y + p->size.y + shadowSize.y);
    TScreen::shadeCells(right, screenClip());
    TScreen::shadeCells(below, screenClip());
}

void TGroup::changeBounds(const TRect& bounds) {
    // Taken before setBounds replaces size. A plain move gives zero and leaves the children alone,
    // as their origins are relative to the group.
    TPoint delta = (bounds.b - bounds.a) - size;
    setBounds(bounds);
    if (delta.x || delta.y) {
        for (TView* v : inserted) {
            TRect r;
            v->calcBounds(r, delta);
            v->changeBounds(r);
        }
    }
    drawView();
}

// ---------------------------------------------------------------- state and data

void TGroup::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    ushort shared = aState & (sfActive | sfDragging);
    if (shared)
        for (TView* v : std::vector<TView*>(inserted)) v->setState(shared, enable);
    // Focus goes to the current view alone, while the shared bits above go to every child.
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
}

ushort TGroup::getHelpCtx() {
    ushort h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? TView::getHelpCtx() : h;
}

bool TGroup::valid(ushort command) {
    // Leaving a view asks only the current child, and only if it has ofValidate; other commands
    // ask the children in turn and stop at the first refusal.
    if (command == cmReleasedFocus)
        return !current || !(current->options & ofValidate) || current->valid(command);
    for (TView* v : std::vector<TView*>(inserted))
        if (contains(v) && !v->valid(command)) return false;
    return true;
}

ushort TGroup::dataSize() {
    unsigned total = 0;
    for (TView* v : inserted) total += v->dataSize();
    return ushort(total);
}

void TGroup::getData(void* rec) {
    // Records lie back to back in insertion order: children of 2 and 80 bytes sit at offsets 0 and
    // 2. setData walks the same order, and rec must have room for dataSize() bytes.
    char* at = static_cast<char*>(rec);
    for (TView* v : inserted) {
        v->getData(at);
        at += v->dataSize();
    }
}

void TGroup::setData(void* rec) {
    char* at = static_cast<char*>(rec);
    for (TView* v : std::vector<TView*>(inserted)) {
        v->setData(at);
        at += v->dataSize();
    }
}

}  // namespace tv
