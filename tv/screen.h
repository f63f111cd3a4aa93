// The text screen: video mode, the cell buffer the views draw into, and
// presenting it in video memory (B800h, or B000h in monochrome) together with
// the hardware cursor (INT 10h). The whole view tree is redrawn into the
// buffer when something changed, and only the cells that differ from what the
// screen shows are written, just before the program waits for input.
#pragma once
#include <vector>

#include "tv/objects.h"

namespace tv {

class TView;

class TScreen {
public:
    static ushort screenMode;  // BIOS video mode: 2, 3 or 7
    static int screenWidth;
    static int screenHeight;
    static ushort startupMode;
    static TView* root;  // the tree that is drawn (the application)

    static void resume();   // takes over the screen: text mode, buffers, cursor
    static void suspend();  // gives it back: original mode or a cleared screen
    static bool isMonochrome() { return screenMode == 7; }
    static bool isBlackWhite() { return screenMode == 2 || screenMode == 0; }

    // Something must be drawn again before the next wait.
    static void invalidate() {
        if (!inDraw) dirty = true;
    }
    // Forget what the screen shows: the next flush writes every cell.
    static void repaintAll();
    static bool needsFlush() { return dirty; }
    // Redraws the tree if needed and brings screen and cursor up to date.
    static void flush();
    // Redraws the tree into the buffer only (no screen access); for benchmarks.
    static void render();

    // Used while the tree is drawn: copies cells into the buffer, clipped.
    static bool drawing() { return inDraw; }
    static void putCells(int x, int y, const ushort* cells, int count, const TRect& clip);
    static void shadeCells(const TRect& r, const TRect& clip);
    static ushort bufferCell(int x, int y);

private:
    static void present();
    static void placeCursor();
    static void setHardwareCursor(bool visible, int x, int y, bool block);
    static uint16_t videoSegment();
    static uint16_t pageOffset();

    static bool dirty;
    static bool inDraw;
    static std::vector<ushort> buffer;
    static std::vector<ushort> shown;
    static bool shownValid;
    static int cursorX, cursorY, cursorShape;
    static uint16_t startupCursorShape;
    static bool modeChanged;
};

}  // namespace tv
