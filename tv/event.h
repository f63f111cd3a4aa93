// Events, and where they come from: the BIOS keyboard (INT 16h) and the mouse
// driver (INT 33h), or any other source a test or front end installs.
#pragma once
#include "tv/consts.h"

namespace tv {

struct MouseEventType {
    TPoint where;  // screen cell
    uchar eventFlags;  // meMouseMoved, meDoubleClick
    uchar controlKeyState;
    uchar buttons;  // mbLeftButton, mbRightButton
};

struct CharScanType {
    uchar charCode;
    uchar scanCode;
};

struct KeyDownEvent {
    union {
        ushort keyCode;  // the BIOS key word
        CharScanType charScan;
    };
    ushort controlKeyState;  // shift state bits (kbShift, kbCtrlShift, ...)
};

struct MessageEvent {
    ushort command;
    union {
        void* infoPtr;
        long infoLong;
        ushort infoWord;
        short infoInt;
        uchar infoByte;
        char infoChar;
    };
};

struct TEvent {
    ushort what = evNothing;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };
    TEvent() : message{0, {nullptr}} {}
};

// Something that hands out input events. `getEvent` never waits: it sets
// evNothing when nothing is there.
class TEventSource {
public:
    virtual ~TEventSource() = default;
    virtual void getEvent(TEvent& event) = 0;
};

// The PC's own input: the mouse through INT 33h (polled), then the keyboard
// through INT 16h. Key words come as the BIOS gives them, except that the
// 0E0h character byte of the grey keys is made 0 like the other extended keys.
class TEventQueue : public TEventSource {
public:
    void getEvent(TEvent& event) override;

    static void resume();   // finds the mouse driver, shows its pointer
    static void suspend();  // hides the pointer
    static bool mousePresent() { return mouseFound; }
    static void hideMouse();
    static void showMouse();
    static void getMouseEvent(TEvent& event);
    static void getKeyEvent(TEvent& event);

    static ushort doubleDelay;  // timer ticks between the clicks of a double click
    static ushort repeatDelay;  // ticks before a held button repeats (evMouseAuto)

private:
    static uint32_t ticks();
    static bool mouseFound;
    static uchar lastButtons;
    static TPoint lastWhere;
    static uchar downButtons;
    static TPoint downWhere;
    static uint32_t downTicks;
    static uint32_t autoTicks;
    static bool lastWasDouble;
};

}  // namespace tv
