#include "tv/button.h"

#include <cctype>

#include "tv/collection.h"
#include "tv/group.h"
#include "tv/screen.h"

namespace tv {

// Normal, default, selected, disabled text; the three shortcut colours; shadow.
static const char cpButton[] = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
const char TButton::shadows[] = "\xDC\xDB\xDF";
const char TButton::markers[] = "[]";

TButton::TButton(const TRect& bounds, const char* aTitle, ushort aCommand, ushort aFlags)
    : TView(bounds), title(newStr(aTitle)), command(aCommand), flags(aFlags), amDefault((aFlags & bfDefault) != 0) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!commandEnabled(aCommand)) state |= sfDisabled;
}

TButton::~TButton() { delete[] title; }

const TPalette& TButton::getPalette() const {
    static const TPalette p(cpButton, sizeof(cpButton) - 1);
    return p;
}

void TButton::draw() { drawState(down); }

// The face fills all but the last column and the last row, which hold the
// shadow; pressed, the face moves right over its shadow.
void TButton::drawState(bool pressed) {
    down = pressed;
    if (!TScreen::drawing()) return drawView();
    ushort colorText, colorShadow = getColor(8);
    if (state & sfDisabled) colorText = getColor(0x0404);
    else if (state & sfActive) {
        if (state & sfSelected) colorText = getColor(0x0703);
        else if (amDefault) colorText = getColor(0x0602);
        else colorText = getColor(0x0501);
    } else {
        colorText = getColor(0x0501);
    }
    int faceWidth = size.x - 1, faceRows = size.y > 1 ? size.y - 1 : 1;
    int textRow = (faceRows - 1) / 2;
    int shift = pressed ? 1 : 0;
    TDrawBuffer b;
    for (int y = 0; y <= faceRows - 1; ++y) {
        b.moveChar(0, ' ', colorShadow, size.x);
        b.moveChar(shift, ' ', colorText, faceWidth);
        if (y == textRow && title) {
            int len = cstrlen(title);
            int at = (flags & bfLeftJust) ? 1 : (faceWidth - len) / 2;
            if (at < 0) at = 0;
            b.moveCStr(at + shift, title, colorText);
            if (showMarkers && (state & sfSelected)) {
                b.putChar(shift, markers[0]);
                b.putChar(faceWidth - 1 + shift, markers[1]);
            }
        }
        if (!pressed && !showMarkers) b.moveChar(faceWidth, y == 0 ? shadows[0] : shadows[1], colorShadow, 1);
        writeLine(0, y, size.x, 1, b);
    }
    if (size.y > 1) {
        b.moveChar(0, ' ', colorShadow, size.x);
        if (!pressed && !showMarkers) b.moveChar(1, shadows[2], colorShadow, faceWidth);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void TButton::handleEvent(TEvent& event) {
    TRect clickRect = getExtent();
    clickRect.a.x++;
    clickRect.b.x--;
    clickRect.b.y--;
    if (event.what == evMouseDown && !clickRect.contains(makeLocal(event.mouse.where))) clearEvent(event);
    if (flags & bfGrabFocus) TView::handleEvent(event);

    switch (event.what) {
        case evMouseDown:
            if (!(state & sfDisabled)) {
                clickRect.b.x++;
                bool pressed = false;
                do {
                    bool inside = clickRect.contains(makeLocal(event.mouse.where));
                    if (inside != pressed) {
                        pressed = inside;
                        drawState(pressed);
                    }
                } while (mouseEvent(event, evMouseMove));
                if (pressed) {
                    press();
                    drawState(false);
                }
            }
            clearEvent(event);
            break;
        case evKeyDown: {
            char c = hotKey(title);
            ushort key = event.keyDown.keyCode;
            bool byAlt = c && key == getAltCode(c);
            bool byLetter = c && owner && owner->phase == phPostProcess &&
                            std::toupper(event.keyDown.charScan.charCode) == uchar(c);
            bool bySpace = (state & sfFocused) && event.keyDown.charScan.charCode == ' ';
            if (byAlt || byLetter || bySpace) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (amDefault && !(state & sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    if (flags & bfDefault) {
                        amDefault = event.message.command == cmReleaseDefault;
                        drawView();
                    }
                    break;
                case cmCommandSetChanged:
                    setState(sfDisabled, !commandEnabled(command));
                    drawView();
                    break;
            }
            break;
    }
}

void TButton::makeDefault(bool enable) {
    if (flags & bfDefault) return;
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(ushort aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive)) drawView();
    if (aState & sfFocused) makeDefault(enable);
}

void TButton::press() {
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
        return;
    }
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = this;
    putEvent(e);
}

}  // namespace tv
