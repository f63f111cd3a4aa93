/*
 * Polls the mouse driver and the BIOS keyboard and turns what changed into events. Each mouse poll
 * is compared with the buttons and position kept from the one before, so resume must set that
 * state before polling starts. The keyboard is asked only when the mouse has nothing to report.
 */
#include "tv/event.h"

#include "pc/bios.h"
#include "pc/memory.h"
#include "tv/keys.h"

namespace tv {

// Both delays count BIOS timer ticks, about 18.2 a second, so 8 is roughly 0.44 seconds.
ushort TEventQueue::doubleDelay = 8;
ushort TEventQueue::repeatDelay = 8;
bool TEventQueue::mouseFound = false;
uchar TEventQueue::lastButtons = 0;
TPoint TEventQueue::lastWhere{};
uchar TEventQueue::downButtons = 0;
TPoint TEventQueue::downWhere{};
uint32_t TEventQueue::downTicks = 0;
uint32_t TEventQueue::autoTicks = 0;
bool TEventQueue::lastWasDouble = false;

namespace {
constexpr uint16_t kMouseInstalled = 0xFFFF;
constexpr int kPixelsPerCell = 8;
}  // namespace

uint32_t TEventQueue::ticks() {
    return uint32_t(pc::bda_word(pc::BDA_TIMER_COUNT)) | (uint32_t(pc::bda_word(pc::BDA_TIMER_COUNT + 2)) << 16);
}

void TEventQueue::resume() {
    mouseFound = pc::mouse_call(0x0000) == kMouseInstalled;
    lastButtons = 0;
    downButtons = 0;
    lastWasDouble = false;
    if (!mouseFound) return;
    pc::Regs r{};
    r.ax = 0x0003;
    pc::int86(0x33, r);
    // Starts from the real position, so that the first poll does not report a move that never
    // happened.
    lastWhere = TPoint{r.cx / kPixelsPerCell, r.dx / kPixelsPerCell};
    showMouse();
}

void TEventQueue::suspend() {
    if (mouseFound) hideMouse();
}

void TEventQueue::hideMouse() {
    if (mouseFound) pc::mouse_call(0x0002);
}

void TEventQueue::showMouse() {
    if (mouseFound) pc::mouse_call(0x0001);
}

void TEventQueue::getEvent(TEvent& event) {
    getMouseEvent(event);
    if (event.what == evNothing) getKeyEvent(event);
}

void TEventQueue::getMouseEvent(TEvent& event) {
    event.what = evNothing;
    if (!mouseFound) return;
    pc::Regs r{};
    r.ax = 0x0003;
    pc::int86(0x33, r);
    uchar buttons = uchar(r.bx & (mbLeftButton | mbRightButton));
    TPoint where{r.cx / kPixelsPerCell, r.dx / kPixelsPerCell};
    uint32_t now = ticks();

    event.mouse.where = where;
    event.mouse.buttons = buttons;
    event.mouse.eventFlags = 0;
    event.mouse.controlKeyState = pc::bda_byte(pc::BDA_KBD_FLAGS1);

    if (buttons && !lastButtons) {
        event.what = evMouseDown;
        // A double click cannot be the start of another: presses at ticks 100, 106 and 110 on one
        // cell give single, double, single.
        bool isDouble = !lastWasDouble && buttons == downButtons && where == downWhere &&
                        now - downTicks <= doubleDelay;
        if (isDouble) event.mouse.eventFlags = meDoubleClick;
        lastWasDouble = isDouble;
        downButtons = buttons;
        downWhere = where;
        downTicks = now;
        autoTicks = now + repeatDelay;
    } else if (!buttons && lastButtons) {
        event.what = evMouseUp;
        // The current state is 0 after a release, so the event carries the buttons that were held.
        event.mouse.buttons = lastButtons;
    } else if (!(where == lastWhere)) {
        event.what = evMouseMove;
        event.mouse.eventFlags = meMouseMoved;
    } else if (buttons && now >= autoTicks) {
        event.what = evMouseAuto;
        // After the first delay the repeat comes at most once a tick: pressed at 100 and held
        // still, from 108 on.
        autoTicks = now + 1;
    }
    lastButtons = buttons;
    lastWhere = where;
}

void TEventQueue::getKeyEvent(TEvent& event) {
    uint16_t key;
    event.what = evNothing;
    if (!pc::bios_key_ready(key)) return;
    key = pc::bios_read_key();
    // Extended keys carry 0xE0 in the low byte; clearing it turns 0x48E0 into 0x4800, the code of
    // the plain key. With a scan code of 0 it is a typed character and stays.
    if ((key & 0xFF) == 0xE0 && (key >> 8) != 0) key &= 0xFF00;
    event.what = evKeyDown;
    event.keyDown.keyCode = key;
    event.keyDown.controlKeyState = pc::bda_byte(pc::BDA_KBD_FLAGS1);
}

}  // namespace tv
