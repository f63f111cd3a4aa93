/*
 * Loads topics from a help file, wraps them to the viewer's width and lets the user follow their
 * cross references. The window creates the viewer, the viewer owns the help file and the topic on
 * show, and the file owns its stream. Only the index stays in memory; getTopic reads a topic
 * afresh each time, and switchToTopic replaces the old one. Line and reference queries all pass a
 * width through layout, so text and references agree on the same line breaks. Their positions are
 * content coordinates, which differ from the viewer's own by the scroll offset delta.
 */
#include "tv/help.h"

#include <algorithm>
#include <cstring>

#include "tv/scrollbar.h"
#include "tv/stream.h"

namespace tv {

const char* THelpFile::invalidContext = "No help is available in this context.";
const char* THelpWindow::helpWinTitle = "Help";

// The help window's eight colours are application entries 64 to 71.
static const char cpHelpWindow[] = "\x40\x41\x42\x43\x44\x45\x46\x47";
// Text, cross reference, selected cross reference (window entries 6 to 8).
static const char cpHelpViewer[] = "\x06\x07\x08";

// ---------------------------------------------------------------- topics

// Wraps at spaces, and never inside a cross reference.
void THelpTopic::layout(int width) {
    // The lines are kept until another width is asked for, so paragraphs must be complete before
    // the first query; a later change to them would go unnoticed.
    if (width == laidOutWidth) return;
    laidOutWidth = width;
    lines.clear();
    width = std::max(width, 1);
    for (int p = 0; p < int(paragraphs.size()); ++p) {
        const std::string& text = paragraphs[size_t(p)].text;
        int len = int(text.size());
        // An unwrapped paragraph stays one line even when wider than the view. An empty one also
        // gives a line, which keeps blank rows.
        if (!paragraphs[size_t(p)].wrap || len <= width) {
            lines.push_back(Line{p, 0, len});
            continue;
        }
        // The first character doesn't count as inside, so a break right before a reference is
        // allowed: one at offset 10 of length 5 blocks only 11 to 14.
        auto insideRef = [&](int pos) {
            for (const TCrossRef& r : crossRefs)
                if (r.paragraph == p && pos > r.offset && pos < r.offset + r.length) return true;
            return false;
        };
        int start = 0;
        while (start < len) {
            int end = start + width;
            if (end >= len) {
                lines.push_back(Line{p, start, len});
                break;
            }
            // The search begins one past the last column, so a word that just fits stays. With
            // width 5, "hello world" is cut at 5, the space is skipped and the next line runs from
            // 6 to 11.
            int cut = end;
            while (cut > start && (text[size_t(cut)] != ' ' || insideRef(cut))) --cut;
            // A cut at start would make no progress, so the line is filled to the width instead.
            if (cut == start) cut = end;  // a word longer than the line
            lines.push_back(Line{p, start, cut});
            start = cut;
            while (start < len && text[size_t(start)] == ' ') ++start;
        }
    }
}

int THelpTopic::numLines(int width) {
    layout(width);
    return int(lines.size());
}

std::string THelpTopic::getLine(int line, int width) {
    layout(width);
    // An empty string for lines outside the topic lets draw ask for every row of the view.
    if (line < 0 || line >= int(lines.size())) return {};
    const Line& l = lines[size_t(line)];
    return paragraphs[size_t(l.paragraph)].text.substr(size_t(l.start), size_t(l.end - l.start));
}

void THelpTopic::getCrossRef(int i, TPoint& loc, uchar& length, ushort& ref, int width) {
    layout(width);
    // Cleared first, so a length of 0 tells the caller that the reference is not shown on any
    // line.
    loc = TPoint{0, 0};
    length = 0;
    ref = 0;
    if (i < 0 || i >= int(crossRefs.size())) return;
    const TCrossRef& r = crossRefs[size_t(i)];
    ref = r.ref;
    for (int n = 0; n < int(lines.size()); ++n) {
        const Line& l = lines[size_t(n)];
        // The line must belong to the same paragraph and contain the reference's first character;
        // the last test lets an empty line match.
        if (l.paragraph != r.paragraph || r.offset < l.start || (r.offset >= l.end && l.end != l.start)) continue;
        loc = TPoint{r.offset - l.start, n};
        // Cut at the end of the line: offset 12 and length 8 on a line from 5 to 15 give column 7
        // and length 3.
        length = uchar(std::min<int>(r.length, l.end - r.offset));
        return;
    }
}

// ---------------------------------------------------------------- the file

THelpFile::THelpFile(ipstream& s) : stream(&s) {
    char magic[4] = {};
    // On a wrong header the index stays empty and getTopic answers every context with the invalid
    // topic, so the object remains usable.
    if (!s.readBytes(magic, 4) || std::memcmp(magic, helpFileMagic, 4) != 0) return;
    if (s.readWord() != helpFileVersion) return;
    ushort n = s.readWord();
    for (ushort i = 0; i < n && s.good(); ++i) {
        ushort context = s.readWord();
        uint32_t offset = s.readLong();
        if (s.good()) index[context] = offset;
    }
    valid = s.good();
    // An index cut short is dropped as a whole rather than used in part.
    if (!valid) index.clear();
}

THelpFile::~THelpFile() { delete stream; }

THelpTopic* THelpFile::invalidTopic() {
    auto* t = new THelpTopic;
    t->paragraphs.push_back(TParagraph{true, invalidContext});
    return t;
}

// The caller owns the topic returned, and it is never null: an unknown context, a failed seek or a
// short read all give the invalid topic.
THelpTopic* THelpFile::getTopic(ushort context) {
    auto it = index.find(context);
    if (it == index.end()) return invalidTopic();
    ipstream& s = *stream;
    // Drops the error state an earlier failed read may have left, so one broken topic doesn't
    // block the others.
    s.clear();
    if (!s.seekg(it->second)) return invalidTopic();
    auto* t = new THelpTopic;
    ushort paragraphs = s.readWord();
    for (ushort i = 0; i < paragraphs && s.good(); ++i) {
        TParagraph p;
        p.wrap = (s.readByte() & 1) != 0;
        ushort len = s.readWord();
        p.text.resize(len);
        if (len) s.readBytes(p.text.data(), len);
        t->paragraphs.push_back(std::move(p));
    }
    ushort refs = s.readWord();
    for (ushort i = 0; i < refs && s.good(); ++i) {
        TCrossRef r;
        r.paragraph = s.readWord();
        r.offset = s.readWord();
        r.length = s.readByte();
        r.ref = s.readWord();
        // A reference must end within its paragraph's text: offset 10 and length 5 need at least
        // 15 characters. Others are left out while the topic itself is kept.
        bool fits = r.paragraph < t->paragraphs.size() &&
                    size_t(r.offset) + r.length <= t->paragraphs[r.paragraph].text.size();
        if (s.good() && fits) t->crossRefs.push_back(r);
    }
    if (!s.good()) {
        delete t;
        return invalidTopic();
    }
    return t;
}

// ---------------------------------------------------------------- the viewer

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         THelpFile* aHelpFile, ushort context)
    : TScroller(bounds, aHScrollBar, aVScrollBar), hFile(aHelpFile) {
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
    switchToTopic(context);
}

THelpViewer::~THelpViewer() {
    // The viewer owns both, so a help file given to it must not be shared with another viewer.
    delete topic;
    destroy(hFile);
}

const TPalette& THelpViewer::getPalette() const {
    // These entries index the window's palette, which leads on to the application's: colour 1 here
    // is window entry 6, then application entry 69.
    static const TPalette p(cpHelpViewer, 3);
    return p;
}

void THelpViewer::switchToTopic(ushort context) {
    delete topic;
    topic = hFile ? hFile->getTopic(context) : nullptr;
    if (!topic) topic = new THelpTopic;
    selected = topic->getNumCrossRefs() > 0 ? 1 : 0;
    int widest = 0;
    // Measured over the laid-out lines, because unwrapped ones can be wider than the view and need
    // horizontal scrolling.
    for (int i = 0; i < topic->numLines(size.x); ++i) widest = std::max(widest, int(topic->getLine(i, size.x).size()));
    if (hScrollBar) hScrollBar->setValue(0);
    if (vScrollBar) vScrollBar->setValue(0);
    setLimit(widest, topic->numLines(size.x));
    drawView();
}

void THelpViewer::changeBounds(const TRect& bounds) {
    TScroller::changeBounds(bounds);
    // The base class has set the new size by now, so numLines wraps to the new width and the
    // vertical limit follows it.
    setLimit(limit.x, topic ? topic->numLines(size.x) : 0);
}

void THelpViewer::draw() {
    ushort normal = getColor(1), keyword = getColor(2), selectedColor = getColor(3);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', normal, size.x);
        std::string line = topic->getLine(delta.y + y, size.x);
        if (int(line.size()) > delta.x) b.moveStr(0, line.c_str() + delta.x, normal, size.x);
        for (int i = 0; i < topic->getNumCrossRefs(); ++i) {
            TPoint loc;
            uchar len;
            ushort ref;
            topic->getCrossRef(i, loc, len, ref, size.x);
            // Skips references on other rows and those with no visible line.
            if (loc.y != delta.y + y || !len) continue;
            ushort color = i + 1 == selected ? selectedColor : keyword;
            for (int c = 0; c < len; ++c) b.putAttribute(loc.x - delta.x + c, color);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void THelpViewer::makeSelectVisible(int sel) {
    TPoint loc;
    uchar len;
    ushort ref;
    topic->getCrossRef(sel - 1, loc, len, ref, size.x);
    TPoint d = delta;
    if (loc.x < d.x) d.x = loc.x;
    if (loc.x > d.x + size.x) d.x = loc.x - size.x;
    if (loc.y < d.y) d.y = loc.y;
    if (loc.y >= d.y + size.y) d.y = loc.y - size.y + 1;
    if (!(d == delta)) scrollTo(d.x, d.y);
    // Needed even without scrolling, because the highlighted reference has changed.
    drawView();
}

// Returns a 1-based number like selected, so 0 can mean that no reference was hit.
int THelpViewer::refAt(TPoint contentPos) {
    for (int i = 0; i < topic->getNumCrossRefs(); ++i) {
        TPoint loc;
        uchar len;
        ushort ref;
        topic->getCrossRef(i, loc, len, ref, size.x);
        if (loc.y == contentPos.y && contentPos.x >= loc.x && contentPos.x < loc.x + len) return i + 1;
    }
    return 0;
}

void THelpViewer::handleEvent(TEvent& event) {
    TScroller::handleEvent(event);
    int refs = topic->getNumCrossRefs();
    if (event.what == evKeyDown) {
        ushort key = event.keyDown.keyCode;
        if (key == kbTab || key == kbShiftTab) {
            if (refs > 0) {
                // Wraps round in both directions. With three references, Tab goes from 3 to 1, and
                // Shift+Tab from 1 gives (1 + 3 - 2) % 3 + 1 = 3.
                selected = key == kbTab ? selected % refs + 1 : (selected + refs - 2) % refs + 1;
                makeSelectVisible(selected);
            }
            // Tab is consumed even when the topic has no references.
            clearEvent(event);
        } else if (key == kbEnter && selected > 0) {
            TPoint loc;
            uchar len;
            ushort ref;
            topic->getCrossRef(selected - 1, loc, len, ref, size.x);
            // ref is a local copy, so it outlives the old topic, which switchToTopic deletes
            // first.
            switchToTopic(ref);
            clearEvent(event);
        }
    } else if (event.what == evMouseDown) {
        // Adding delta turns the position in the view into one in the topic, as refAt expects.
        int hit = refAt(makeLocal(event.mouse.where) + delta);
        if (hit) {
            selected = hit;
            TPoint loc;
            uchar len;
            ushort ref;
            topic->getCrossRef(hit - 1, loc, len, ref, size.x);
            switchToTopic(ref);
        }
        clearEvent(event);
    }
}

// ---------------------------------------------------------------- the window

THelpWindow::THelpWindow(THelpFile* hFile, ushort context)
    : TWindow(TRect(0, 0, 50, 18), helpWinTitle, wnNoNumber) {
    options |= ofCentered;
    TRect r = getExtent();
    // Leaves the border free: 50 by 18 becomes 46 by 16, starting at (2, 1).
    r.grow(-2, -1);
    insert(new THelpViewer(r, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                           standardScrollBar(sbVertical | sbHandleKeyboard), hFile, context));
}

const TPalette& THelpWindow::getPalette() const {
    static const TPalette p(cpHelpWindow, 8);
    return p;
}

void THelpWindow::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    bool cancel = event.what == evCommand && event.message.command == cmCancel;  // the close icon
    if (cancel || (event.what == evKeyDown && event.keyDown.keyCode == kbEsc)) {
        // A modal window has to end the loop started by execView; otherwise it closes itself.
        if (state & sfModal) endModal(cmCancel);
        else close();
        clearEvent(event);
    }
}

}  // namespace tv
