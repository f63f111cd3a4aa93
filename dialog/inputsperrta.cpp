#include "dialog/inputsperrta.h"

#include "dialog/capture_hook.h"
#include "dialog/commands.h"
#include "dialog/program_data.h"
#include "tv/group.h"
#include "tv/msgbox.h"
#include "up/mani_tst.h"

namespace dialog {

namespace {

constexpr uint8_t MAKE_LSHIFT = 0x2A, MAKE_RSHIFT = 0x36, MAKE_CTRL = 0x1D;
constexpr uint8_t MAKE_KEYPAD_FIRST = 0x47, MAKE_KEYPAD_LAST = 0x53;
constexpr uint16_t HELD_ALT_CTRL = 0x003C;
constexpr uint16_t ANY_SHIFT_OR_CAPS = up::TST_RSHIFT | up::TST_LSHIFT | up::TST_CAPSLOCK;
constexpr uint16_t SHIFT_OR_CAPS_CARE = up::TST_CARE_SHIFT | up::TST_CARE_CAPSLOCK;
constexpr int TEXT_FIELD_FULL = 103;
// What the field shows: Enter, Esc, and a block for any other key without a
// character of its own.
constexpr uint16_t SHOWN_ENTER = 0x00DD, SHOWN_ESC = 0x00EE, SHOWN_OTHER = 0x00B1;

// The word with the two bits `a` and `b` exchanged.
uint16_t swapBits(uint16_t w, uint16_t a, uint16_t b) {
    bool hasA = w & a, hasB = w & b;
    w = uint16_t(w & ~(a | b));
    if (hasA) w |= b;
    if (hasB) w |= a;
    return w;
}

bool oneCtrl(uint16_t w) {
    uint16_t c = w & (up::TST_RCTRL | up::TST_LCTRL);
    return c == up::TST_RCTRL || c == up::TST_LCTRL;
}

// The character shown for the last key: its own, or a symbol.
uint16_t sperrDisplay(uint16_t key, bool heldAltCtrl) {
    if (heldAltCtrl) key = SHOWN_OTHER;
    if (key == tv::kbEnter) key = SHOWN_ENTER;
    if (key == tv::kbEsc) key = SHOWN_ESC;
    if (key == tv::kbTab || key == tv::kbBack) key = SHOWN_OTHER;
    if ((key & 0xFF) == 0 || (key & 0xFF) == KEY_MARKER_CHAR) key = SHOWN_OTHER;
    return key;
}

}  // namespace

uint16_t CaptureWord(uint8_t scan, uint16_t stat, uint16_t mask, uint16_t tkrit) {
    uint16_t w = uint16_t(stat | mask);
    bool together = tkrit & KRIT_SHIFT_IS_CAPS;
    if (tkrit & KRIT_SHIFT) w |= uint16_t(up::TST_CARE_SHIFT | (together ? up::TST_CARE_CAPSLOCK : 0));
    if (tkrit & KRIT_CAPS) w |= uint16_t(up::TST_CARE_CAPSLOCK | (together ? up::TST_CARE_SHIFT : 0));
    if (together && (w & ANY_SHIFT_OR_CAPS) && (w & SHIFT_OR_CAPS_CARE)) w |= up::TST_SHIFT_OR_CAPS;
    if ((tkrit & KRIT_NUMPAD) && scan >= MAKE_KEYPAD_FIRST && scan <= MAKE_KEYPAD_LAST) w |= up::TST_CARE_NUMLOCK;
    return w;
}

InputSperrTa::InputSperrTa(const tv::TRect& bounds, int aMaxLen)
    : TInputLine(bounds, aMaxLen), iKeyMax(aMaxLen < SPERR_KEYS_MAX ? aMaxLen : SPERR_KEYS_MAX) {
    if (iKeyMax < 0) iKeyMax = 0;
    eventMask |= tv::evBroadcast;
}

InputSperrTa::~InputSperrTa() {
    if (pFocus) end_scan(dialog::data().hook);
}

// Puts the entry at index iKeyAnz unless an equal one is held; the index of
// the entry that stands for it.
int InputSperrTa::addEntry(uint8_t scan, uint16_t stat, int& added) {
    byKeyScan[iKeyAnz] = scan;
    wKeyStat[iKeyAnz] = stat;
    int same = up::doppelt(byKeyScan, wKeyStat, iKeyAnz);
    if (same >= 0) return same;
    ++added;
    return iKeyAnz++;
}

// Both Shift keys: the entry with the other Shift key.
void InputSperrTa::addShiftTwin(int k, int& added) {
    uint8_t scan = byKeyScan[k];
    if (iKeyAnz >= iKeyMax) return;
    if (!(wKeyStat[k] & (up::TST_RSHIFT | up::TST_LSHIFT)) && scan != MAKE_LSHIFT && scan != MAKE_RSHIFT) return;
    uint8_t twin = scan == MAKE_LSHIFT ? MAKE_RSHIFT : scan == MAKE_RSHIFT ? MAKE_LSHIFT : scan;
    addEntry(twin, swapBits(wKeyStat[k], up::TST_RSHIFT, up::TST_LSHIFT), added);
}

// Both Ctrl keys: the entry with the other Ctrl key for entry j.
void InputSperrTa::addCtrlTwin(int j, int& added) {
    if (iKeyAnz >= iKeyMax) return;
    uint8_t scan = byKeyScan[j];
    if (!oneCtrl(wKeyStat[j]) && scan != MAKE_CTRL) return;
    uint16_t w = swapBits(wKeyStat[j], up::TST_RCTRL, up::TST_LCTRL);
    if (scan == MAKE_CTRL) w ^= up::TST_E0;  // left Ctrl is 1Dh, right Ctrl E0h 1Dh
    addEntry(scan, w, added);
}

int InputSperrTa::get_code(uint16_t mask) {
    DialogData& d = dialog::data();
    int added = 0;
    while (capture_pending(d.hook)) {
        if (iKeyAnz >= iKeyMax) {
            tv::messageBox(dialog::text(TEXT_FIELD_FULL), tv::mfInformation | tv::mfOKButton);
            return added;
        }
        uint8_t scan = 0;
        uint16_t stat = 0;
        capture_take(d.hook, scan, stat);
        int k = addEntry(scan, CaptureWord(scan, stat, mask, d.TKrit), added);
        // Twins are made for this key's entry and for the entries made for it
        // since, not for older entries that follow a duplicate.
        int firstTwin = iKeyAnz;
        if (d.TKrit & KRIT_BOTH_SHIFT) addShiftTwin(k, added);
        if (d.TKrit & KRIT_BOTH_CTRL) {
            int end = iKeyAnz;
            addCtrlTwin(k, added);
            for (int j = firstTwin; j < end; ++j) addCtrlTwin(j, added);
        }
    }
    return added;
}

// One cmKeyAdded to the dialog per new entry, oldest first.
void InputSperrTa::reportKeys(int n, uint8_t ch) {
    for (int i = iKeyAnz - n; i < iKeyAnz; ++i) {
        KeyAdded rec{ch, byKeyScan[i], wKeyStat[i]};
        tv::message(owner, tv::evBroadcast, cmKeyAdded, &rec);
    }
}

void InputSperrTa::keyDown(tv::TEvent& event) {
    if (event.keyDown.charScan.charCode == 0xE0) event.keyDown.charScan.charCode = 0;
    selStart = selEnd = curPos;
    if (event.keyDown.keyCode == KEY_SHIFT_CHORD) {
        event.keyDown.keyCode = tv::kbTab;
        return;
    }
    int n = get_code(dialog::data().mask);
    if (n <= 0) {
        clearEvent(event);
        return;
    }
    data[0] = 0;
    curPos = selStart = selEnd = firstPos = 0;
    bool held = iKeyAnz > 0 && (wKeyStat[iKeyAnz - 1] & HELD_ALT_CTRL);
    event.keyDown.keyCode = sperrDisplay(event.keyDown.keyCode, held);
    reportKeys(n, event.keyDown.charScan.charCode);
}

void InputSperrTa::broadcast(const tv::TEvent& event) {
    CaptureHook& hook = dialog::data().hook;
    if (event.message.command == tv::cmReceivedFocus && (state & tv::sfFocused)) {
        pFocus = event.message.infoPtr;
        hook.DontScan = 0;
        start_scan(hook);
        selStart = selEnd = curPos;
        drawView();
    } else if (event.message.command == tv::cmReleasedFocus && pFocus && event.message.infoPtr == pFocus) {
        end_scan(hook);
        pFocus = nullptr;
    }
}

void InputSperrTa::handleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown) keyDown(event);
    else if (event.what == tv::evBroadcast) broadcast(event);
    TInputLine::handleEvent(event);
}

}  // namespace dialog
