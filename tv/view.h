// The view: a rectangle of the screen that draws itself and handles events.
#pragma once
#include "tv/cmdset.h"
#include "tv/drawbuf.h"
#include "tv/event.h"
#include "tv/keys.h"
#include "tv/palette.h"

namespace tv {

class TGroup;
class TWindow;
class TInputLine;

// Base of everything in the view tree. Positions are relative to the owner, and a view without one
// can be changed freely but is not drawn unless it is the screen's root.
class TView : public TObject {
public:
    enum phaseType { phFocused, phPreProcess, phPostProcess };
    enum selectMode { normalSelect, enterSelect, leaveSelect };

    explicit TView(const TRect& bounds);
    ~TView() override;
    // What dynamic_cast would find (the real DOS build has no RTTI).
    virtual TGroup* asGroup() { return nullptr; }
    virtual TWindow* asWindow() { return nullptr; }
    virtual TInputLine* asInputLine() { return nullptr; }
    void shutDown() override;

    // ---- geometry
    TRect getBounds() const;
    TRect getExtent() const { return TRect(0, 0, size.x, size.y); }
    TRect getClipRect() const;
    // Stores the rectangle without checking limits or repainting. changeBounds adds the repaint,
    // and locate, moveTo and growTo apply sizeLimits first.
    void setBounds(const TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    // Consulted by both locate and calcBounds, so one override governs moving, resizing and
    // following the owner.
    virtual void sizeLimits(TPoint& min, TPoint& max);
    void locate(TRect& bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    virtual void calcBounds(TRect& bounds, TPoint delta);
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;
    bool mouseInView(TPoint mouse) const;
    bool containsMouse(const TEvent& event) const;

    // ---- drawing
    virtual void draw();
    void drawView();
    bool exposed() const;
    // buf must hold w * h cells of type ushort, row after row; the raw writeLine below needs just
    // w.
    void writeBuf(int x, int y, int w, int h, const void* buf);
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& buf) { writeBuf(x, y, w, h, buf.cells()); }
    void writeChar(int x, int y, char c, uchar color, int count);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void writeLine(int x, int y, int w, int h, const void* buf);
    void writeStr(int x, int y, const char* str, uchar color);
    // The tree walk: places the view under its owner's clip and draws it.
    void drawInto(const TRect& ownerClip, TPoint ownerOrigin);
    // Meaningful once drawInto has run; moving the view does not update it until the next drawing.
    TPoint screenOrigin() const { return drawOrigin; }
    const TRect& screenClip() const { return drawClip; }

    // ---- colours
    virtual const TPalette& getPalette() const;
    ushort getColor(ushort color);
    // getColor sends both of its bytes through this, so an override affects the colours of
    // writeChar and writeStr as well.
    virtual uchar mapColor(uchar color);

    // ---- the cursor
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void normalCursor();
    void blockCursor();
    void resetCursor();

    // ---- state
    virtual void setState(ushort aState, bool enable);
    // True only if all the given bits are set, so asking for two flags together is not an
    // either-or test.
    bool getState(ushort aState) const { return (state & aState) == aState; }
    void hide();
    void show();
    void select();
    bool focus();
    void makeFirst();
    void putInFrontOf(TView* target);
    TView* TopView();
    virtual ushort getHelpCtx();
    virtual bool valid(ushort command);

    // ---- events
    virtual void handleEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    // Takes an event and puts it back, so it goes through the owner's getEvent and putEvent like a
    // real read.
    bool eventAvail();
    void clearEvent(TEvent& event);
    bool mouseEvent(TEvent& event, ushort mask);
    void keyEvent(TEvent& event);
    virtual ushort execute();
    virtual void endModal(ushort command);

    // ---- data exchange
    virtual ushort dataSize();
    virtual void getData(void* rec);
    virtual void setData(void* rec);

    // ---- commands
    static bool commandEnabled(ushort command);
    static void disableCommands(const TCommandSet& commands);
    static void enableCommands(const TCommandSet& commands);
    static void disableCommand(ushort command);
    static void enableCommand(ushort command);
    static void getCommands(TCommandSet& commands);
    static void setCommands(const TCommandSet& commands);
    static void setCmdState(const TCommandSet& commands, bool enable);
    static TCommandSet curCommandSet;
    // Raised by setCommands and not lowered in this class; whoever announces the change has to
    // reset it.
    static bool commandSetChanged;

    // The destructor unlinks the view from its owner, so the owner must still be alive then or
    // this must be null.
    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uchar growMode = 0;
    uchar dragMode = 0;
    ushort helpCtx = hcNoContext;
    ushort state = sfVisible;
    ushort options = 0;
    // Broadcasts are not in the default mask; a view that wants them adds evBroadcast, as
    // TStatusLine does in its constructor.
    ushort eventMask = evMouseDown | evKeyDown | evCommand;

    static TPoint shadowSize;
    static uchar shadowAttr;
    static bool showMarkers;
    static uchar errorAttr;
    // When set, it overrides the search for a modal owner in TopView, and so decides where
    // endModal goes and whose help context the status line shows.
    static TView* TheTopView;

private:
    // Screen coordinates, unlike origin; written by drawInto and valid for the drawing pass that
    // set them.
    TPoint drawOrigin;
    TRect drawClip;
};

// Delivers an event to `receiver` at once. Returns the view that cleared it
// (its infoPtr), or null when nobody handled it.
void* message(TView* receiver, ushort what, ushort command, void* infoPtr);

}  // namespace tv
