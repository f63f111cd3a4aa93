// The program and the application: the root of the view tree, owner of the
// desktop, status line and menu bar, and of the event loop.
#pragma once
#include "tv/group.h"

namespace tv {

class TStatusLine;
class TMenuBar;
class TDeskTop;
class TDialog;
class TWindow;

// Which functions build the status line, menu bar and desktop. A virtual base,
// so the most derived application class names its own functions.
class TProgInit {
public:
    // The program's own functions (TProgram::initStatusLine and the others).
    TProgInit();
    TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect), TDeskTop* (*cDeskTop)(TRect));

protected:
    TStatusLine* (*createStatusLine)(TRect);
    TMenuBar* (*createMenuBar)(TRect);
    TDeskTop* (*createDeskTop)(TRect);
};

class TProgram : public TGroup, public virtual TProgInit {
public:
    TProgram();
    ~TProgram() override;
    void shutDown() override;

    virtual bool canMoveFocus();
    virtual ushort executeDialog(TDialog* dialog, void* data = nullptr);
    void getEvent(TEvent& event) override;
    void putEvent(TEvent& event) override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    virtual void idle();
    virtual void initScreen();
    virtual void outOfMemory();
    virtual void run();
    virtual TWindow* insertWindow(TWindow* window);
    void setScreenMode(ushort mode);
    // Returns `p` if it can be used; otherwise destroys it and returns null
    // (calling outOfMemory when memory is low).
    TView* validView(TView* p);
    void eventError(TEvent& event) override;

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDeskTop* initDeskTop(TRect r);

    // Where input comes from: the BIOS unless another source is set (null: the BIOS).
    static void setEventSource(TEventSource* source);
    static TEventSource* eventSource();

    static TProgram* application;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
    static TDeskTop* deskTop;
    static int appPalette;
    static TEvent pending;

private:
    static TRect screenBounds();
    static TEventSource* source;
};

class TApplication : public TProgram {
public:
    TApplication();
    ~TApplication() override;
};

}  // namespace tv
