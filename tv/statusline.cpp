/*
 * Shows a row of command items and a hint, and turns clicks and key presses into the items'
 * commands. update takes the help context of the top view, findItems picks the matching
 * definition, and drawing, mouse and key handling then walk the same items list. Definitions and
 * items are linked lists joined by operator+. The status line owns them and deletes them in its
 * destructor, so they must come from new.
 */
#include "tv/statusline.h"

#include <cstring>

#include "tv/collection.h"

namespace tv {

// Normal text, disabled text, shortcut, and the same three selected.
static const char cpStatusLine[] = "\x02\x03\x04\x05\x06\x07";
const char TStatusLine::hintSeparator[] = "\xB3 ";

TStatusItem::TStatusItem(const char* aText, ushort key, ushort cmd, TStatusItem* aNext)
    : next(aNext), text(newStr(aText)), keyCode(key), command(cmd) {}

TStatusItem::~TStatusItem() { delete[] text; }

TStatusDef::TStatusDef(ushort aMin, ushort aMax, TStatusItem* someItems, TStatusDef* aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems) {}

TStatusDef::~TStatusDef() {
    while (items) {
        TStatusItem* n = items->next;
        delete items;
        items = n;
    }
}

// Returning def rather than the definition that received the item keeps the head of the chain: in
// a + i1 + b + i2, i1 goes to a and i2 to b.
TStatusDef& operator+(TStatusDef& def, TStatusItem& item) {
    TStatusDef* last = &def;
    while (last->next) last = last->next;
    TStatusItem** at = &last->items;
    while (*at) at = &(*at)->next;
    *at = &item;
    return def;
}

TStatusDef& operator+(TStatusDef& first, TStatusDef& second) {
    TStatusDef* last = &first;
    while (last->next) last = last->next;
    last->next = &second;
    return first;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // helpCtx still has its initial hcNoContext here, and update returns early while the context
    // stays the same, so the first choice must be made now.
    findItems();
}

TStatusLine::~TStatusLine() {
    while (defs) {
        TStatusDef* n = defs->next;
        delete defs;
        defs = n;
    }
}

const TPalette& TStatusLine::getPalette() const {
    static const TPalette p(cpStatusLine, sizeof(cpStatusLine) - 1);
    return p;
}

// The first matching range wins: with 0 to 100 listed before 50 to 200, context 60 takes the
// former. Without a match items becomes null and just the hint is drawn.
void TStatusLine::findItems() {
    TStatusDef* d = defs;
    while (d && (helpCtx < d->min || helpCtx > d->max)) d = d->next;
    items = d ? d->items : nullptr;
}

void TStatusLine::update() {
    TView* top = TopView();
    ushort h = top ? top->getHelpCtx() : hcNoContext;
    if (h == helpCtx) return;
    helpCtx = h;
    findItems();
    drawView();
}

const char* TStatusLine::hint(ushort) { return ""; }

void TStatusLine::draw() { drawSelect(pressed); }

void TStatusLine::drawSelect(TStatusItem* selected) {
    TDrawBuffer b;
    // The low byte colours plain text and the high byte the shortcut, so 0x0301 pairs palette
    // entries 1 and 3.
    ushort normal = getColor(0x0301), normalSel = getColor(0x0604);
    ushort disabled = getColor(0x0202), disabledSel = getColor(0x0505);
    b.moveChar(0, ' ', normal, size.x);
    int x = 0;
    for (TStatusItem* t = items; t; t = t->next) {
        if (!t->text) continue;
        int len = cstrlen(t->text);
        // An item takes its text and a blank on either side: lengths 8 and 6 fill columns 0 to 9
        // and 10 to 17. itemMouseIsIn has to use the same widths.
        if (x + len + 2 > size.x) break;
        bool on = commandEnabled(t->command);
        ushort color = t == selected ? (on ? normalSel : disabledSel) : (on ? normal : disabled);
        b.moveChar(x, ' ', color, 1);
        b.moveCStr(x + 1, t->text, color);
        b.moveChar(x + len + 1, ' ', color, 1);
        x += len + 2;
    }
    const char* h = hint(helpCtx);
    if (h && *h && x < size.x) {
        if (x > 0) x += b.moveStr(x, hintSeparator, normal, size.x - x);
        b.moveStr(x, h, normal, size.x - x);
    }
    writeLine(0, 0, size.x, 1, b);
}

TStatusItem* TStatusLine::itemMouseIsIn(TPoint mouse) {
    if (mouse.y != 0) return nullptr;
    int x = 0;
    for (TStatusItem* t = items; t; t = t->next) {
        if (!t->text) continue;
        int end = x + cstrlen(t->text) + 2;
        if (mouse.x >= x && mouse.x < end) return t;
        x = end;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            do {
                pressed = itemMouseIsIn(makeLocal(event.mouse.where));
                drawView();
            } while (mouseEvent(event, evMouseMove));
            // The place of release decides, so sliding off an item before letting go cancels it.
            TStatusItem* t = itemMouseIsIn(makeLocal(event.mouse.where));
            pressed = nullptr;
            if (t && commandEnabled(t->command)) {
                event.what = evCommand;
                event.message.command = t->command;
                event.message.infoPtr = nullptr;
                putEvent(event);
            }
            clearEvent(event);
            drawView();
            break;
        }
        case evKeyDown:
            for (TStatusItem* t = items; t; t = t->next) {
                // Items with null text are matched too, unlike in drawing. The event is rewritten
                // and not cleared, so the caller goes on with a command instead of a key.
                if (event.keyDown.keyCode == t->keyCode && commandEnabled(t->command)) {
                    event.what = evCommand;
                    event.message.command = t->command;
                    event.message.infoPtr = nullptr;
                    return;
                }
            }
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
    }
}

}  // namespace tv
