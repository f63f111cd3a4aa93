/*
 * Draws a menu bar with its drop-down box and runs the choice of an item as a modal loop.
 * handleEvent decides whether an event starts the menu, keeps a copy in startEvent and has the
 * owner execute the bar; run then replays that copy and reads further events until keyInMenu or
 * mouseInMenu reports an end. The box only draws and maps points to items, while the bar handles
 * the input and sets the box's current item. A chosen command is queued as a new event. The bar
 * deletes the menu tree; the box merely points into it.
 */
#include "tv/menuview.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tv/group.h"

namespace tv {

// Normal, disabled, shortcut; selected normal, selected disabled, selected shortcut.
static const char cpMenuView[] = "\x02\x03\x04\x05\x06\x07";
// Top-left, horizontal, top-right, vertical, bottom-left, bottom-right, separator ends.
const char TMenuBox::frameChars[] = "\xDA\xC4\xBF\xB3\xC0\xD9\xC3\xB4";

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TView(bounds), menu(aMenu), parentMenu(aParent) {
    // Broadcasts are asked for so that the bar hears cmCommandSetChanged and can redraw its
    // titles.
    eventMask |= evBroadcast;
}

const TPalette& TMenuView::getPalette() const {
    static const TPalette p(cpMenuView, 6);
    return p;
}

// A submenu counts as enabled without a look at its command, which its constructor sets to 0. Null
// and separators give false, so callers may pass current unchecked.
bool TMenuView::enabled(const TMenuItem* item) {
    return item && item->name && !item->disabled && (item->subMenu || commandEnabled(item->command));
}

ushort TMenuView::getHelpCtx() {
    // The search goes from this view up through its parents, so the innermost current item with a
    // help context of its own wins over the view's helpCtx.
    for (TMenuView* v = this; v; v = v->parentMenu)
        if (v->current && v->current->name && v->current->helpCtx != hcNoContext) return v->current->helpCtx;
    return helpCtx;
}

TMenuItem* TMenuView::findItem(char ch) {
    // Hot keys are compared in upper case. The cast to uchar keeps characters above 127 from
    // reaching toupper as negative numbers, for which it is undefined.
    ch = char(std::toupper(uchar(ch)));
    if (!menu || !ch) return nullptr;
    // The tv:: prefix is needed because the member function hotKey hides the free function of that
    // name.
    for (TMenuItem* p = menu->items; p; p = p->next)
        if (p->name && tv::hotKey(p->name) == ch) return p;
    return nullptr;
}

TMenuItem* TMenuView::findAltItem(ushort keyCode) {
    // Without this test kbNoKey would match a submenu whose own keyCode is kbNoKey.
    if (!menu || keyCode == kbNoKey) return nullptr;
    for (TMenuItem* p = menu->items; p; p = p->next)
        if (p->name && p->subMenu && p->keyCode == keyCode) return p;
    return findItem(getAltChar(keyCode));
}

// Searches depth first in menu order, so the first of two items with the same key wins. Disabled
// items are returned as well, and the callers test enabled(). A submenu's own key is not compared
// here, as it opens a title and stands for no command.
TMenuItem* TMenuView::findShortcut(TMenuItem* items, ushort keyCode) {
    for (TMenuItem* p = items; p; p = p->next) {
        if (!p->name) continue;
        if (p->subMenu) {
            if (TMenuItem* q = findShortcut(p->subMenu->items, keyCode)) return q;
        } else if (p->keyCode != kbNoKey && p->keyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}

TMenuItem* TMenuView::hotKey(ushort keyCode) { return menu ? findShortcut(menu->items, keyCode) : nullptr; }

// ---------------------------------------------------------------- the bar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

TMenuBar::~TMenuBar() {
    // The box goes first because its menu and current pointers lead into the tree deleted next.
    closeBox();
    delete menu;
}

// Each title takes its length plus a blank on either side, from column 1 on. With two titles of
// length 4 the first starts at 1 and the second at 1 + 4 + 2 = 7. draw, titleAt and openBox all
// rely on this one layout.
int TMenuBar::titleX(const TMenuItem* title) const {
    int x = 1;
    for (TMenuItem* p = menu ? menu->items : nullptr; p && p != title; p = p->next)
        if (p->name) x += cstrlen(p->name) + 2;
    return x;
}

TMenuItem* TMenuBar::titleAt(int x) const {
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        if (!p->name) continue;
        int at = titleX(p);
        if (x >= at && x < at + cstrlen(p->name) + 2) return p;
    }
    return nullptr;
}

void TMenuBar::draw() {
    // The low byte picks the colour of the text and the high byte that of the shortcut letter. The
    // disabled pairs name the same entry twice, so the letter does not stand out there.
    ushort normal = getColor(0x0301), selected = getColor(0x0604);
    ushort disabled = getColor(0x0202), selectedDisabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', normal, size.x);
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        if (!p->name) continue;
        int x = titleX(p), len = cstrlen(p->name);
        // A title must fit whole: at column 75 with length 4 it would need 81 columns, so on a bar
        // of 80 it and those after it are not drawn.
        if (x + len + 2 > size.x) break;
        bool on = enabled(p), sel = active && p == current;
        ushort color = sel ? (on ? selected : selectedDisabled) : (on ? normal : disabled);
        b.moveChar(x, ' ', color, len + 2);
        b.moveCStr(x + 1, p->name, color);
    }
    writeLine(0, 0, size.x, 1, b);
}

ushort TMenuBar::getHelpCtx() {
    if (box && box->current && box->current->name && box->current->helpCtx != hcNoContext) return box->current->helpCtx;
    return TMenuView::getHelpCtx();
}

void TMenuBar::handleEvent(TEvent& event) {
    if (!menu) return;
    switch (event.what) {
        case evMouseDown:
            if (!mouseInView(event.mouse.where)) return;
            start = Start::Mouse;
            break;
        case evKeyDown: {
            // Title keys are tried before shortcuts, so a key that is both opens the menu.
            if (findAltItem(event.keyDown.keyCode)) {
                start = Start::Key;
                break;
            }
            TMenuItem* p = hotKey(event.keyDown.keyCode);
            if (p && enabled(p)) {
                // The key becomes a queued command, to be dispatched like any other, and the key
                // event itself is then cleared so that no other view acts on it.
                event.what = evCommand;
                event.message.command = p->command;
                event.message.infoPtr = nullptr;
                putEvent(event);
                clearEvent(event);
            }
            return;
        }
        case evCommand:
            if (event.message.command != cmMenu) return;
            start = Start::Command;
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged) drawView();
            return;
        default:
            return;
    }
    // execute() takes no arguments, so the starting event reaches it through this member.
    startEvent = event;
    ushort command = owner ? owner->execView(this) : 0;
    if (command && commandEnabled(command)) {
        event.what = evCommand;
        event.message.command = command;
        event.message.infoPtr = nullptr;
        putEvent(event);
    }
    clearEvent(event);
}

void TMenuBar::openBox() {
    // An earlier box is closed before the checks, so at most one is open, and moving to a title
    // without a submenu leaves none.
    closeBox();
    if (!current || !current->subMenu || !owner) return;
    // The box starts one row below the bar and one column left of the title's cells: a title at 7
    // gives column 6, counted from the bar's left edge.
    TPoint at = origin + TPoint{titleX(current) - 1, 1};
    box = new TMenuBox(TMenuBox::boundsFor(current->subMenu, at, owner->size), current->subMenu, this);
    box->current = nullptr;
    // The first item that is no separator is highlighted, even a disabled one, and this is settled
    // before insert() so that the box has its highlight when it appears.
    for (TMenuItem* p = current->subMenu->items; p; p = p->next)
        if (p->name) {
            box->current = p;
            break;
        }
    owner->insert(box);
}

void TMenuBar::closeBox() {
    if (!box) return;
    // The member is cleared before the box is destroyed, so a call to getHelpCtx in the meantime
    // cannot reach a box that is going away.
    TMenuBox* b = box;
    box = nullptr;
    destroy(b);
}

void TMenuBar::moveTitle(int step) {
    std::vector<TMenuItem*> titles;
    for (TMenuItem* p = menu->items; p; p = p->next)
        if (p->name) titles.push_back(p);
    if (titles.empty()) return;
    auto it = std::find(titles.begin(), titles.end(), current);
    int i = it == titles.end() ? 0 : int(it - titles.begin());
    int n = int(titles.size());
    // The added n keeps the index from going negative: with 3 titles, a step of -1 from 0 gives
    // (-1 % 3 + 3) % 3 = 2, the last title.
    current = titles[size_t(((i + step) % n + n) % n)];
    drawView();
}

void TMenuBar::moveItem(int step) {
    if (!box || !box->menu) return;
    std::vector<TMenuItem*> items;
    for (TMenuItem* p = box->menu->items; p; p = p->next)
        if (p->name) items.push_back(p);
    if (items.empty()) return;
    auto it = std::find(items.begin(), items.end(), box->current);
    int i = it == items.end() ? 0 : int(it - items.begin());
    int n = int(items.size());
    // A step of 0x7FFF or -0x7FFF means the last or first item, not a distance; other steps wrap
    // round as in moveTitle.
    if (step == 0x7FFF) i = n - 1;
    else if (step == -0x7FFF) i = 0;
    else i = ((i + step) % n + n) % n;
    box->current = items[size_t(i)];
    box->drawView();
}

// Keys while the menu runs; returns true when the menu ends (with `result`).
bool TMenuBar::keyInMenu(TEvent& e, ushort& result) {
    ushort key = e.keyDown.keyCode;
    result = 0;
    // Only the switch sees the key translated to an arrow; the letter and shortcut tests below
    // need the key as it was typed.
    switch (ctrlToArrow(key)) {
        case kbEsc:
        case kbF10: return true;
        case kbLeft: moveTitle(-1); if (box) openBox(); return false;
        case kbRight: moveTitle(1); if (box) openBox(); return false;
        case kbUp: if (box) moveItem(-1); return false;
        case kbHome: if (box) moveItem(-0x7FFF); return false;
        case kbEnd: if (box) moveItem(0x7FFF); return false;
        case kbDown: if (box) moveItem(1); else openBox(); return false;
        case kbEnter:
            if (!box) {
                openBox();
                return false;
            }
            // Enter on a disabled item or on one with a submenu leaves the menu open.
            if (enabled(box->current) && !box->current->subMenu) {
                result = box->current->command;
                return true;
            }
            return false;
    }
    char alt = getAltChar(key);
    char c = alt ? alt : char(std::toupper(e.keyDown.charScan.charCode));
    // With a box open, a plain letter is looked up among its items before the titles, so an item
    // wins over a title with the same letter. Alt keys skip the box and go to the titles.
    if (c && box && !alt) {
        for (TMenuItem* p = box->menu->items; p; p = p->next)
            if (p->name && tv::hotKey(p->name) == c) {
                box->current = p;
                box->drawView();
                if (!enabled(p) || p->subMenu) return false;
                result = p->command;
                return true;
            }
    }
    if (TMenuItem* t = alt ? findAltItem(key) : findItem(c)) {
        current = t;
        drawView();
        openBox();
        return false;
    }
    // A shortcut key chooses its item while the menu is open, too.
    TMenuItem* p = hotKey(key);
    if (p && enabled(p)) {
        result = p->command;
        return true;
    }
    return false;
}

// Mouse while the menu runs: a press on a title opens it, a release over an
// item chooses it, a press anywhere else leaves the menu.
bool TMenuBar::mouseInMenu(TEvent& e, ushort& result) {
    result = 0;
    if (mouseInView(e.mouse.where)) {
        if (e.what == evMouseDown || e.what == evMouseMove || e.what == evMouseAuto) {
            TMenuItem* t = titleAt(makeLocal(e.mouse.where).x);
            // Only a change of title opens a new box, otherwise each mouse move within a title
            // would rebuild it. The second branch serves a press on the title that is already
            // current, as after execute() has preset it.
            if (t && t != current) {
                current = t;
                drawView();
                openBox();
            } else if (t && !box && e.what == evMouseDown) {
                openBox();
            }
        }
        return false;
    }
    if (box && box->mouseInView(e.mouse.where)) {
        TMenuItem* p = box->itemAt(box->makeLocal(e.mouse.where));
        // Frame and separators give null, which leaves the highlight where it was.
        if (p && p != box->current) {
            box->current = p;
            box->drawView();
        }
        if (e.what == evMouseUp && p && enabled(p) && !p->subMenu) {
            result = p->command;
            return true;
        }
        return false;
    }
    // A press out here ends the menu with result still 0; moves and releases are ignored.
    return e.what == evMouseDown;
}

ushort TMenuBar::run(TEvent& first) {
    ushort result = 0;
    // A start by cmMenu matches neither branch, so the loop begins with a highlighted title and no
    // box.
    if (first.what == evKeyDown) {
        current = findAltItem(first.keyDown.keyCode);
        openBox();
    } else if (first.what == evMouseDown) {
        if (mouseInMenu(first, result)) return result;
    }
    for (;;) {
        TEvent e;
        getEvent(e);
        if (e.what == evKeyDown) {
            if (keyInMenu(e, result)) return result;
        } else if (e.what & evMouse) {
            if (mouseInMenu(e, result)) return result;
        } else if (e.what == evCommand) {
            // A command from elsewhere (the status line) ends the menu and
            // is carried out, except the one that opens it.
            if (e.message.command != cmMenu) putEvent(e);
            return 0;
        }
    }
}

ushort TMenuBar::execute() {
    if (!menu || !menu->items) return 0;
    active = true;
    current = menu->deflt ? menu->deflt : menu->items;
    drawView();
    TEvent first = startEvent;
    ushort result = run(first);
    // Leaving undoes what execute() set up, and the last drawView shows the bar without a
    // highlight because draw() tests active.
    closeBox();
    active = false;
    current = nullptr;
    drawView();
    return result;
}

// ---------------------------------------------------------------- boxes

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TMenuView(bounds, aMenu, aParentMenu) {
    state |= sfShadow;
}

TRect TMenuBox::boundsFor(TMenu* aMenu, TPoint at, TPoint limit) {
    int width = 10, rows = 0;
    for (TMenuItem* p = aMenu ? aMenu->items : nullptr; p; p = p->next, ++rows) {
        if (!p->name) continue;
        // The 6 columns hold the frame and two blanks on each side of the name. A name of length 4
        // with the hint "F3" needs 4 + 6 + 2 + 2 = 14.
        int w = cstrlen(p->name) + 6;
        if (p->param) w += int(std::strlen(p->param)) + 2;
        width = std::max(width, w);
    }
    TRect r(at.x, at.y, at.x + width, at.y + rows + 2);
    // A box that passes the right edge is moved left: 14 columns from 70 end at 84, so with a
    // limit of 80 it moves to 66. One wider than the limit then starts at column 0, and one that
    // is too tall is cut at the bottom.
    if (r.b.x > limit.x) r.move(limit.x - r.b.x, 0);
    if (r.a.x < 0) r.move(-r.a.x, 0);
    if (r.b.y > limit.y) r.b.y = limit.y;
    return r;
}

TMenuItem* TMenuBox::itemAt(TPoint local) const {
    if (local.x < 1 || local.x >= size.x - 1) return nullptr;
    // Separators use up a row here just as in draw(), so both must count rows alike.
    int y = 1;
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next, ++y)
        if (y == local.y) return p->name ? p : nullptr;
    return nullptr;
}

void TMenuBox::draw() {
    ushort normal = getColor(0x0301), selected = getColor(0x0604);
    ushort disabled = getColor(0x0202), selectedDisabled = getColor(0x0505);
    ushort frame = getColor(1);
    TDrawBuffer b;
    b.moveChar(0, frameChars[0], frame, 1);
    b.moveChar(1, frameChars[1], frame, size.x - 2);
    b.moveChar(size.x - 1, frameChars[2], frame, 1);
    writeLine(0, 0, size.x, 1, b);
    int y = 1;
    // The last row is kept for the bottom frame, so a box that boundsFor has cut short is still
    // closed.
    for (TMenuItem* p = menu ? menu->items : nullptr; p && y < size.y - 1; p = p->next, ++y) {
        if (!p->name) {
            b.moveChar(0, frameChars[6], frame, 1);
            b.moveChar(1, frameChars[1], frame, size.x - 2);
            b.moveChar(size.x - 1, frameChars[7], frame, 1);
        } else {
            bool on = enabled(p), sel = p == current;
            ushort color = sel ? (on ? selected : selectedDisabled) : (on ? normal : disabled);
            b.moveChar(0, frameChars[3], frame, 1);
            b.moveChar(1, ' ', color, size.x - 2);
            b.moveCStr(3, p->name, color);
            // The hint is right-aligned with two blanks before the frame: in a box 14 wide "F3"
            // starts at 14 - 3 - 2 = 9.
            if (p->param) b.moveStr(size.x - 3 - int(std::strlen(p->param)), p->param, color);
            b.moveChar(size.x - 1, frameChars[3], frame, 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
    b.moveChar(0, frameChars[4], frame, 1);
    b.moveChar(1, frameChars[1], frame, size.x - 2);
    b.moveChar(size.x - 1, frameChars[5], frame, 1);
    writeLine(0, size.y - 1, size.x, 1, b);
}

}  // namespace tv
