/*
 * Turns Esc and Enter into dialog events and ends a modal run when a closing command arrives. A
 * key is not acted on directly: it is queued as a new event, so cmCancel comes round again and
 * closes the dialog on a later pass.
 */
#include "tv/dialog.h"

#include "tv/inputline.h"

namespace tv {

// The dialog's 32 colours are application entries 32 to 63.
static const char cpGrayDialog[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";

TDialog::TDialog(const TRect& bounds, const char* aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

const TPalette& TDialog::getPalette() const {
    static const TPalette p(cpGrayDialog, sizeof(cpGrayDialog) - 1);
    return p;
}

void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    if (event.what == evKeyDown && (event.keyDown.keyCode == kbEsc || event.keyDown.keyCode == kbEnter)) {
        bool esc = event.keyDown.keyCode == kbEsc;
        event.what = esc ? evCommand : evBroadcast;
        event.message.command = esc ? cmCancel : cmDefault;
        event.message.infoPtr = nullptr;
        // Must come before clearEvent, which empties the event being queued.
        putEvent(event);
        clearEvent(event);
    } else if (event.what == evCommand && (state & sfModal)) {
        ushort c = event.message.command;
        if (c == cmOK || c == cmCancel || c == cmYes || c == cmNo) {
            endModal(c);
            clearEvent(event);
        }
    }
}

// Cancelling skips the window's check, so bad input cannot keep the dialog open.
bool TDialog::valid(ushort command) { return command == cmCancel || TWindow::valid(command); }

void TDialog::selectFirstField() {
    TView* first = nullptr;
    for (TView* v : subViews()) {
        if (!v->asInputLine() || !(v->state & sfVisible) || (v->state & sfDisabled)) continue;
        // Compares rows first, then columns: a field at x 20, y 3 comes before one at x 2, y 5.
        bool earlier = !first || v->origin.y < first->origin.y ||
                       (v->origin.y == first->origin.y && v->origin.x < first->origin.x);
        if (earlier) first = v;
    }
    if (first) first->select();
}

}  // namespace tv
