/*
 * Draws fixed text wrapped to the view's width, and one-line labels that pass the focus to a
 * linked view. Static text is split afresh by wrapLines at each draw, so it follows a change of
 * size. A label reacts to a click or its shortcut through focusLink, and watches focus broadcasts
 * to light up together with its link.
 */
#include "tv/statictext.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "tv/collection.h"
#include "tv/group.h"

namespace tv {

static const char cpStaticText[] = "\x06";
// Normal text, selected text, shortcut, selected shortcut.
static const char cpLabel[] = "\x07\x08\x09\x09";

namespace {

// As the first character of a paragraph it centres all lines of that paragraph; it is not shown
// itself.
constexpr char kCentre = 0x03;

// Splits `text` into the lines shown in `width` columns: at line feeds, and
// at the last space before the width (or at the width if a word is longer).
std::vector<std::string> wrapLines(const char* text, int width) {
    std::vector<std::string> lines;
    // Without this, a zero width would cut nothing off the paragraph and the loop below would not
    // end.
    if (width <= 0) return lines;
    std::string rest = text ? text : "";
    size_t at = 0;
    while (at < rest.size()) {
        size_t lf = rest.find('\n', at);
        std::string para = rest.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        at = lf == std::string::npos ? rest.size() : lf + 1;
        bool centre = !para.empty() && para[0] == kCentre;
        if (centre) para.erase(0, 1);
        // The body runs at least once, so an empty paragraph still gives an empty line.
        do {
            std::string line = para;
            if (int(para.size()) > width) {
                // The search includes the index just past the line, so a word that exactly fits is
                // kept: "one two" at width 3 gives "one" and "two". A space at index 0 would give
                // an empty line, so the cut is then made at the width.
                size_t cut = para.rfind(' ', size_t(width));
                if (cut == std::string::npos || cut == 0) cut = size_t(width);
                line = para.substr(0, cut);
                para.erase(0, cut);
                while (!para.empty() && para[0] == ' ') para.erase(0, 1);
            } else {
                para.clear();
            }
            // Half the free columns go in front, rounded down: 4 characters in 10 columns get 3
            // spaces.
            if (centre) line = std::string(size_t((width - int(line.size())) / 2), ' ') + line;
            lines.push_back(line);
        } while (!para.empty());
    }
    return lines;
}

}  // namespace

TStaticText::TStaticText(const TRect& bounds, const char* aText) : TView(bounds), text(newStr(aText)) {
    growMode |= gfGrowRel;
}

TStaticText::~TStaticText() { delete[] text; }

const TPalette& TStaticText::getPalette() const {
    static const TPalette p(cpStaticText, 1);
    return p;
}

void TStaticText::getText(char* dest, int capacity) {
    if (capacity <= 0) return;
    std::strncpy(dest, text ? text : "", size_t(capacity - 1));
    // strncpy adds no terminator when the text fills the buffer, so longer text is cut to capacity
    // - 1 characters.
    dest[capacity - 1] = 0;
}

void TStaticText::draw() {
    std::vector<char> s(std::strlen(text ? text : "") + 1);
    getText(s.data(), int(s.size()));
    std::vector<std::string> lines = wrapLines(s.data(), size.x);
    ushort color = getColor(1);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        // Blanks the whole row first, which also clears rows below the last line; lines beyond the
        // height are dropped.
        b.moveChar(0, ' ', color, size.x);
        if (y < int(lines.size())) b.moveStr(0, lines[size_t(y)].c_str(), color, size.x);
        writeLine(0, y, size.x, 1, b);
    }
}

// ---------------------------------------------------------------- label

TLabel::TLabel(const TRect& bounds, const char* aText, TView* aLink) : TStaticText(bounds, aText), link(aLink) {
    // Lets the label see keys while another view has the focus, both before and after that view.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::shutDown() {
    link = nullptr;
    TStaticText::shutDown();
}

const TPalette& TLabel::getPalette() const {
    static const TPalette p(cpLabel, 4);
    return p;
}

void TLabel::draw() {
    // Two palette entries in one number: the low byte is for the text, the high byte for the
    // shortcut. Lit, 0402h takes entries 2 and 4.
    ushort color = light ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    // Starts at column 1, leaving column 0 for the marker.
    if (text) b.moveCStr(1, text, color);
    if (showMarkers) b.putChar(0, light ? '\x10' : ' ');
    writeLine(0, 0, size.x, 1, b);
}

void TLabel::focusLink(TEvent& event) {
    if (link && (link->options & ofSelectable)) link->focus();
    // The event is used up even if there is no link that can take the focus.
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        char c = hotKey(text);
        if (!c) return;
        bool byAlt = event.keyDown.keyCode == getAltCode(c);
        // A plain letter counts only after the focused view has had its chance, so typing into
        // that view does not trigger the label. The Alt key works in either phase.
        bool byLetter = owner && owner->phase == phPostProcess &&
                        std::toupper(event.keyDown.charScan.charCode) == uchar(c);
        if (byAlt || byLetter) focusLink(event);
    } else if (event.what == evBroadcast && link && event.message.infoPtr == link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // Read from the link's state, so one branch serves both broadcasts.
        light = (link->state & sfFocused) != 0;
        drawView();
    }
}

}  // namespace tv
