/*
 * Keeps the text screen in step with the view tree through two cell arrays: buffer, into which the
 * tree is drawn, and shown, a copy of what was last written to video memory. When dirty is set,
 * flush redraws the whole tree, writes the differing cells and then places the cursor. resume must
 * run first, since it finds the screen size and allocates both arrays; suspend hands the screen
 * back.
 */
#include "tv/screen.h"

#include <algorithm>

#include "pc/bios.h"
#include "pc/memory.h"
#include "tv/event.h"
#include "tv/group.h"

namespace tv {

ushort TScreen::screenMode = 3;
int TScreen::screenWidth = 80;
int TScreen::screenHeight = 25;
ushort TScreen::startupMode = 3;
TView* TScreen::root = nullptr;
bool TScreen::dirty = true;
bool TScreen::inDraw = false;
std::vector<ushort> TScreen::buffer;
std::vector<ushort> TScreen::shown;
// While false, shown is not trusted and present writes every cell.
bool TScreen::shownValid = false;
// The value -1 matches no real position or shape, so the next visible cursor is sent to the BIOS.
int TScreen::cursorX = -1;
int TScreen::cursorY = -1;
int TScreen::cursorShape = -1;
uint16_t TScreen::startupCursorShape = 0x0607;
bool TScreen::modeChanged = false;

namespace {
constexpr uint16_t kColourSeg = 0xB800;
constexpr uint16_t kMonoSeg = 0xB000;
constexpr uint16_t kHiddenCursor = 0x2000;
// A space (20h) in the low byte and attribute 07h in the high byte, the layout of a text cell in
// video memory.
constexpr ushort kBlank = 0x0720;

bool isTextMode80(uint8_t mode) { return mode == 2 || mode == 3 || mode == 7; }

uint8_t currentMode() {
    uint8_t columns, page;
    return pc::bios_get_mode(columns, page);
}
}  // namespace

uint16_t TScreen::videoSegment() { return screenMode == 7 ? kMonoSeg : kColourSeg; }
uint16_t TScreen::pageOffset() { return pc::bda_word(pc::BDA_VIDEO_PAGE_START); }

void TScreen::resume() {
    uint8_t row, col;
    // Cursor shape and mode are read before a mode change below can replace them.
    pc::bios_get_cursor(pc::bda_byte(pc::BDA_VIDEO_PAGE), row, col, startupCursorShape);
    // Bit 7 is the BIOS flag for keeping the screen contents, not part of the mode number.
    startupMode = currentMode() & 0x7F;
    modeChanged = false;
    if (!isTextMode80(uint8_t(startupMode))) {
        pc::bios_set_mode(3);
        modeChanged = true;
    }
    uint8_t mode = currentMode() & 0x7F;
    screenMode = isTextMode80(mode) ? mode : 3;
    // The BIOS stores the number of rows less one, so 24 means 25. A result outside 25 to 50 is
    // replaced by 25.
    uint8_t rows = uint8_t(pc::bda_byte(pc::BDA_VIDEO_ROWS) + 1);
    screenWidth = 80;  // the kit runs in the 80-column text modes only
    screenHeight = rows >= 25 && rows <= 50 ? rows : 25;
    buffer.assign(size_t(screenWidth * screenHeight), kBlank);
    shown.assign(buffer.size(), kBlank);
    shownValid = false;
    cursorX = cursorY = cursorShape = -1;
    dirty = true;
}

// Setting the old mode clears the screen by itself. If the mode was never changed, the page is
// blanked by hand and the cursor goes home with its startup shape.
void TScreen::suspend() {
    if (modeChanged) {
        pc::bios_set_mode(uint8_t(startupMode));
    } else {
        std::vector<ushort> blank(buffer.size(), kBlank);
        // The pointer is hidden during the write, or the mouse driver could later put back the old
        // cell it saved beneath it.
        TEventQueue::hideMouse();
        pc::far_write(pc::FarPtr{pageOffset(), videoSegment()}, blank.data(), uint16_t(blank.size() * 2));
        TEventQueue::showMouse();
        pc::bios_set_cursor(pc::bda_byte(pc::BDA_VIDEO_PAGE), 0, 0);
        pc::Regs r{};
        r.ax = 0x0100;
        r.cx = startupCursorShape;
        pc::int86(0x10, r);
    }
    shownValid = false;
}

void TScreen::repaintAll() {
    shownValid = false;
    dirty = true;
}

ushort TScreen::bufferCell(int x, int y) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return 0;
    return buffer[size_t(y * screenWidth + x)];
}

// The clip must lie within the screen, as nothing else bounds the index. With x = -2, five cells
// and a clip from column 0, cells 2 to 4 land in columns 0 to 2.
void TScreen::putCells(int x, int y, const ushort* cells, int count, const TRect& clip) {
    if (y < clip.a.y || y >= clip.b.y) return;
    int from = std::max(x, clip.a.x), to = std::min(x + count, clip.b.x);
    for (int gx = from; gx < to; ++gx) buffer[size_t(y * screenWidth + gx)] = cells[gx - x];
}

void TScreen::shadeCells(const TRect& r, const TRect& clip) {
    TRect area = r;
    area.intersect(clip);
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) {
            ushort& c = buffer[size_t(y * screenWidth + x)];
            // The character stays and only the attribute changes: 1F41h under a shadow attribute
            // of 08h becomes 0841h.
            c = ushort((c & 0x00FF) | (TView::shadowAttr << 8));
        }
}

void TScreen::render() {
    if (!root || buffer.empty()) return;
    std::fill(buffer.begin(), buffer.end(), kBlank);
    // While this is set, invalidate does nothing; otherwise drawing itself could ask for another
    // redraw.
    inDraw = true;
    root->drawInto(TRect(0, 0, screenWidth, screenHeight), TPoint{0, 0});
    inDraw = false;
}

void TScreen::flush() {
    if (!dirty || !root || buffer.empty()) return;
    dirty = false;
    render();
    present();
    placeCursor();
}

// Writes the runs of cells that differ from what the screen shows.
void TScreen::present() {
    bool mouseHidden = false;
    const uint16_t seg = videoSegment(), base = pageOffset();
    for (int y = 0; y < screenHeight; ++y) {
        size_t row = size_t(y * screenWidth);
        for (int x = 0; x < screenWidth;) {
            if (shownValid && buffer[row + size_t(x)] == shown[row + size_t(x)]) {
                ++x;
                continue;
            }
            // Extends the run to the next unchanged cell. A run of three at row 2, column 10 is 6
            // bytes at offset (160 + 10) * 2 = 340 from the page start.
            int end = x + 1;
            while (end < screenWidth && !(shownValid && buffer[row + size_t(end)] == shown[row + size_t(end)])) ++end;
            // Hidden once, at the first difference, so an unchanged screen leaves the pointer
            // alone.
            if (!mouseHidden) TEventQueue::hideMouse(), mouseHidden = true;
            pc::far_write(pc::FarPtr{uint16_t(base + (row + size_t(x)) * 2), seg}, &buffer[row + size_t(x)],
                          uint16_t((end - x) * 2));
            x = end;
        }
    }
    if (mouseHidden) TEventQueue::showMouse();
    shown = buffer;
    shownValid = true;
}

namespace {

// Follows the current views down and stops at a group whose current view is missing or hidden,
// returning that group. Null gives null.
TView* focusedLeaf(TView* v) {
    while (auto* g = v ? v->asGroup() : nullptr) {
        if (!g->current || !(g->current->state & sfVisible)) break;
        v = g->current;
    }
    return v;
}

// A view in front of `v` (at any level up to the root) covers the cell `p`.
bool covered(TView* v, TPoint p) {
    for (; v->owner; v = v->owner) {
        for (TView* sibling : v->owner->frontToBack()) {
            // Siblings after this point lie behind the view and cannot cover it.
            if (sibling == v) break;
            if (!(sibling->state & sfVisible)) continue;
            TRect r(sibling->screenOrigin(), sibling->screenOrigin() + sibling->size);
            if (r.contains(p)) return true;
        }
    }
    return false;
}

}  // namespace

void TScreen::placeCursor() {
    TView* v = focusedLeaf(root);
    const ushort wanted = sfVisible | sfCursorVis | sfFocused;
    bool visible = v && (v->state & wanted) == wanted;
    TPoint p = v ? v->screenOrigin() + v->cursor : TPoint{};
    // The hardware cursor is not a cell, so views drawn over it do not hide it; clipping and
    // covering are checked here instead.
    if (visible) visible = v->screenClip().contains(p) && !covered(v, p);
    setHardwareCursor(visible, p.x, p.y, visible && (v->state & sfCursorIns));
}

void TScreen::setHardwareCursor(bool visible, int x, int y, bool block) {
    bool mono = isMonochrome();
    // The high byte is the first scan line and the low byte the last: 0607h is an underline, 0007h
    // a full block. Monochrome characters are taller and need other lines.
    int shape = !visible ? kHiddenCursor : block ? (mono ? 0x000D : 0x0007) : (mono ? 0x0B0C : 0x0607);
    if (visible && (x != cursorX || y != cursorY)) {
        pc::bios_set_cursor(pc::bda_byte(pc::BDA_VIDEO_PAGE), uint8_t(y), uint8_t(x));
        cursorX = x, cursorY = y;
    }
    if (shape != cursorShape) {
        pc::Regs r{};
        r.ax = 0x0100;
        r.cx = uint16_t(shape);
        pc::int86(0x10, r);
        cursorShape = shape;
    }
}

}  // namespace tv
