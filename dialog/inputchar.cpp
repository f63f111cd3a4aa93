#include "dialog/inputchar.h"

#include <string.h>

#include "dialog/capture_hook.h"
#include "dialog/program_data.h"
#include "tv/msgbox.h"

namespace dialog {

namespace {

constexpr uint16_t SHOWN_ENTER = 0x00DD;
constexpr uint16_t SHOWN_SHIFT_TAB = 0x00E3;
constexpr uint16_t SHOWN_ESC = 0x00EE;
constexpr uint16_t SHOWN_OTHER = 0x00B1;
constexpr uint8_t MAKE_DELETE = 0x53;
constexpr int TEXT_FIELD_FULL = 103;

}  // namespace

uint16_t DisplayCode(uint16_t key, uint16_t tabCode) {
    if (key == tv::kbEnter) key = SHOWN_ENTER;
    if (key == tv::kbTab) key = tabCode;
    if (key == tv::kbShiftTab) key = SHOWN_SHIFT_TAB;
    if (key == tv::kbEsc) key = SHOWN_ESC;
    if ((key & 0xFF) == 0 && (key >> 8) != MAKE_DELETE) key = SHOWN_OTHER;
    return key;
}

InputChar::InputChar(const tv::TRect& bounds, int aMaxLen, uint16_t aTabCode)
    : TInputLine(bounds, aMaxLen), wTabCode(aTabCode) {
    eventMask |= tv::evBroadcast;
}

InputChar::~InputChar() {
    if (pFocus) end_scan(dialog::data().hook);
}

// The base line's character limit, and never more than wKeys holds.
int InputChar::keyLimit() const { return maxLen - 1 < INPUT_CHAR_KEYS ? maxLen - 1 : INPUT_CHAR_KEYS; }

void InputChar::removeKeys(int at, int count) {
    if (count <= 0 || at < 0 || at >= iKeyAnz) return;
    if (at + count > iKeyAnz) count = iKeyAnz - at;
    memmove(wKeys + at, wKeys + at + count, size_t(iKeyAnz - at - count) * sizeof wKeys[0]);
    iKeyAnz -= count;
}

void InputChar::insertKey(int at, uint16_t key) {
    if (at > iKeyAnz) at = iKeyAnz;
    memmove(wKeys + at + 1, wKeys + at, size_t(iKeyAnz - at) * sizeof wKeys[0]);
    wKeys[at] = key;
    ++iKeyAnz;
}

// Removes the selected words and the selected text together; the cursor
// goes to where the selection began. Whether anything was selected.
bool InputChar::removeSelection() {
    int len = int(strlen(data));
    if (selEnd > len) selEnd = len;
    if (selStart < 0 || selStart >= selEnd) return false;
    removeKeys(selStart, selEnd - selStart);
    memmove(data + selStart, data + selEnd, size_t(len - selEnd + 1));
    curPos = selEnd = selStart;
    return true;
}

// Inserts a character the base line would not type (a control character).
void InputChar::putChar(char c) {
    int len = int(strlen(data));
    if (curPos > len) curPos = len;
    if (len >= maxLen - 1) return;
    memmove(data + curPos + 1, data + curPos, size_t(len - curPos + 1));
    data[curPos++] = c;
    selStart = selEnd = curPos;
    if (curPos - firstPos > size.x - 2) firstPos = curPos - size.x + 2;
    if (firstPos < 0) firstPos = 0;
    drawView();
}

// Records the key at the cursor; false when the field is full (text 103).
bool InputChar::recordKey(tv::TEvent& event) {
    if (iKeyAnz >= keyLimit()) {
        clearEvent(event);
        tv::messageBox(dialog::text(TEXT_FIELD_FULL), tv::mfInformation | tv::mfOKButton);
        return false;
    }
    insertKey(curPos, event.keyDown.keyCode);
    return true;
}

// Backspace and Delete remove a word, a space next to a space is refused,
// any other key is recorded. Refused keys are cleared.
InputChar::Taken InputChar::takeKey(tv::TEvent& event) {
    uint16_t key = event.keyDown.keyCode;
    if (key == tv::kbBack) {
        if (curPos > 0) removeKeys(curPos - 1, 1);
        return Taken::edited;
    }
    if (key == tv::kbDel) {
        if (curPos < iKeyAnz) removeKeys(curPos, 1);
        return Taken::edited;
    }
    bool spaceBefore = curPos > 0 && wKeys[curPos - 1] == tv::kbSpace;
    bool spaceAt = curPos < iKeyAnz && wKeys[curPos] == tv::kbSpace;
    if (key == tv::kbSpace && (spaceBefore || spaceAt)) {
        clearEvent(event);
        return Taken::refused;
    }
    return recordKey(event) ? Taken::recorded : Taken::refused;
}

void InputChar::keyDown(tv::TEvent& event) {
    if (event.keyDown.charScan.charCode == 0xE0) event.keyDown.charScan.charCode = 0;
    uint16_t key = event.keyDown.keyCode;
    // The Shift chord only leaves the field; the text and its words stay as they are.
    if (key == KEY_SHIFT_CHORD) {
        event.keyDown.keyCode = tv::kbTab;
        return;
    }
    if (iKeyAnz > keyLimit()) iKeyAnz = keyLimit();
    if (iKeyAnz < 0) iKeyAnz = 0;
    if (removeSelection() && (key == tv::kbBack || key == tv::kbDel)) {
        clearEvent(event);  // the selection was the thing to delete
        drawView();
        return;
    }
    Taken taken = takeKey(event);
    if (taken == Taken::refused) {
        drawView();
        return;
    }
    event.keyDown.keyCode = DisplayCode(key, wTabCode);
    uint8_t shown = event.keyDown.charScan.charCode;
    if (taken == Taken::recorded && shown < ' ') {
        // Control characters: the base line would take them for editing
        // commands or leave them out, so the field shows them itself. Tab
        // goes on to the dialog, which moves the focus.
        putChar(char(shown));
        if (event.keyDown.keyCode != tv::kbTab) clearEvent(event);
    }
}

void InputChar::broadcast(const tv::TEvent& event) {
    CaptureHook& hook = dialog::data().hook;
    if (event.message.command == tv::cmReceivedFocus && (state & tv::sfFocused)) {
        pFocus = event.message.infoPtr;
        hook.DontScan = 1;
        start_scan(hook);
    } else if (event.message.command == tv::cmReleasedFocus && pFocus && event.message.infoPtr == pFocus) {
        end_scan(hook);
        pFocus = nullptr;
    }
}

void InputChar::handleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown) keyDown(event);
    else if (event.what == tv::evBroadcast) broadcast(event);
    TInputLine::handleEvent(event);
}

}  // namespace dialog
