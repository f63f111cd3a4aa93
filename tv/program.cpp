/*
 * Runs the program from the root of the view tree. The constructor takes over the screen and
 * input, then builds the desktop, status line and menu bar through the functions kept in TProgInit
 * and publishes them in static pointers that the other methods share. Events come from getEvent,
 * which hands out a put-back event first and otherwise flushes the screen, asks the event source
 * and calls idle when nothing arrived. The status line sees keys there, before handleEvent passes
 * them down the tree. A null status line is allowed for.
 */
#include "tv/program.h"

#include <cstdint>

#include "pc/bios.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/memory.h"
#include "tv/menuview.h"
#include "tv/screen.h"
#include "tv/statusline.h"

namespace tv {

TProgram* TProgram::application = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
int TProgram::appPalette = apColor;
TEvent TProgram::pending;
TEventSource* TProgram::source = nullptr;

namespace {
TCommandSet startupCommands() {
    TCommandSet s;
    s.enableAll();
    for (ushort c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.disableCmd(c);
    return s;
}
}  // namespace

TProgInit::TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect),
                     TDeskTop* (*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop) {}

TProgInit::TProgInit()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop) {}

// Evaluated as the argument of the TGroup constructor, so the screen size has been measured before
// the root takes its bounds.
TRect TProgram::screenBounds() {
    TScreen::resume();
    TEventQueue::resume();
    return TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight);
}

// TProgInit is a virtual base: when a derived class is being built, the language ignores this
// initialiser and uses the one of the most derived class.
TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop), TGroup(screenBounds()) {
    application = this;
    TScreen::root = this;
    // During construction this virtual call reaches TProgram's version, even if a derived class
    // overrides it.
    initScreen();
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    curCommandSet = startupCommands();
    commandSetChanged = false;
    pending.what = evNothing;
    TheTopView = nullptr;
    if (createDeskTop && (deskTop = createDeskTop(getExtent()))) insert(deskTop);
    if (createStatusLine && (statusLine = createStatusLine(getExtent()))) insert(statusLine);
    if (createMenuBar && (menuBar = createMenuBar(getExtent()))) insert(menuBar);
}

// The statics are cleared only while they still belong to this program, so destroying an older one
// leaves its successor's alone.
TProgram::~TProgram() {
    if (application == this) {
        application = nullptr;
        statusLine = nullptr;
        menuBar = nullptr;
        deskTop = nullptr;
    }
    if (TScreen::root == this) {
        TScreen::root = nullptr;
        TEventQueue::suspend();
        TScreen::suspend();
    }
}

// Drops the pointers before the group shuts down, so nothing called from there can reach the three
// views through them.
void TProgram::shutDown() {
    statusLine = nullptr;
    menuBar = nullptr;
    deskTop = nullptr;
    TGroup::shutDown();
}

void TProgram::setEventSource(TEventSource* s) { source = s; }

TEventSource* TProgram::eventSource() {
    static TEventQueue bios;
    return source ? source : &bios;
}

// Takes the bottom row, row 24 of 25. Only the first item has text; the others just tie a key to a
// command.
TStatusLine* TProgram::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusItem(nullptr, kbAltF3, cmClose) +
                                  *new TStatusItem(nullptr, kbF6, cmNext));
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, static_cast<TMenu*>(nullptr));
}

// Leaves out the first and last rows: on 25 rows the desktop covers rows 1 to 23.
TDeskTop* TProgram::initDeskTop(TRect r) {
    r.a.y++;
    r.b.y--;
    return new TDeskTop(r);
}

// Mode 7 gets markers and no shadow, mode 2 gets both, and mode 3 gets a shadow without markers.
void TProgram::initScreen() {
    if (TScreen::isMonochrome()) {
        shadowSize = TPoint{0, 0};
        showMarkers = true;
        appPalette = apMonochrome;
    } else {
        shadowSize = TPoint{2, 1};
        showMarkers = TScreen::isBlackWhite();
        appPalette = TScreen::isBlackWhite() ? apBlackWhite : apColor;
    }
}

// The order matters: resume measures the new mode and reallocates the buffers, initScreen picks
// the palette, and only then can the tree be laid out again.
void TProgram::setScreenMode(ushort mode) {
    pc::bios_set_mode(uint8_t(mode));
    TScreen::resume();
    initScreen();
    TRect r(0, 0, TScreen::screenWidth, TScreen::screenHeight);
    changeBounds(r);
    TScreen::repaintAll();
}

const TPalette& TProgram::getPalette() const { return tv::appPalette(appPalette); }

bool TProgram::canMoveFocus() { return !deskTop || deskTop->valid(cmReleasedFocus); }

// Takes ownership of the dialog and destroys it on every path. The data is read back before that,
// and not after a cancel; an unusable dialog also returns cmCancel. Needs a desktop.
ushort TProgram::executeDialog(TDialog* dialog, void* data) {
    ushort c = cmCancel;
    if (validView(dialog)) {
        if (data) dialog->setData(data);
        c = deskTop->execView(dialog);
        if (c != cmCancel && data) dialog->getData(data);
        destroy(dialog);
    }
    return c;
}

// On null the window has already been destroyed. The focus is asked for first, because the current
// view may refuse to give it up.
TWindow* TProgram::insertWindow(TWindow* window) {
    if (!validView(window)) return nullptr;
    if (!canMoveFocus()) {
        destroy(window);
        return nullptr;
    }
    deskTop->insert(window);
    return window;
}

TView* TProgram::validView(TView* p) {
    if (!p) return nullptr;
    if (lowMemory()) {
        destroy(p);
        outOfMemory();
        return nullptr;
    }
    if (!p->valid(cmValid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

void TProgram::outOfMemory() {}

void TProgram::getEvent(TEvent& event) {
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
    } else {
        // Changes made while handling the last event reach the screen here, in one go, before
        // waiting for input.
        TScreen::flush();
        eventSource()->getEvent(event);
        if (event.what == evNothing) idle();
    }
    if (!statusLine) return;
    // The status line must be the first view found under the mouse; a click that another view
    // claims first is left to that view.
    bool onStatusLine = (event.what & evMouseDown) &&
                        firstThat([&](TView* v) { return v->containsMouse(event); }) == statusLine;
    if ((event.what & evKeyDown) || onStatusLine) {
        // The keys of the status line follow the view focused right now, even
        // when no idle time has passed since the focus moved.
        statusLine->update();
        statusLine->handleEvent(event);
    }
}

// There is one slot: a second call before getEvent overwrites the first event.
void TProgram::putEvent(TEvent& event) { pending = event; }

void TProgram::handleEvent(TEvent& event) {
    // Alt-1 to Alt-9 select a window by number; Alt-3 sends 3 in the info pointer. If nobody
    // answers the broadcast, the key goes on to the group.
    if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && canMoveFocus() &&
            message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(intptr_t(c - '0'))))
            clearEvent(event);
    }
    TGroup::handleEvent(event);
    // Tested after the group has handled the event, so a view may consume cmQuit first.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::idle() {
    if (statusLine) statusLine->update();
    // Several command changes between two idle calls lead to a single broadcast.
    if (commandSetChanged) {
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = false;
    }
    TVMemMgr::restoreSafetyPool();
}

void TProgram::run() { execute(); }

void TProgram::eventError(TEvent&) {}

// These functions are the ones used when a TApplication is the most derived object; the views are
// already built when the body runs.
TApplication::TApplication()
    : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {
    TVMemMgr::resizeSafetyPool();
    TVMemMgr::install();
}

TApplication::~TApplication() { TVMemMgr::uninstall(); }

}  // namespace tv
