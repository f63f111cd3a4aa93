/*
 * Fills the area behind the windows with a pattern and moves between windows on cmNext and cmPrev.
 * The desktop is a group that inserts the background as its first view, and both stretch with
 * their owner. Events go to the group first; the desktop acts on what is left.
 */
#include "tv/desktop.h"

namespace tv {

const char TDeskTop::defaultBkgrnd = '\xB0';

TBackground::TBackground(const TRect& bounds, char aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw() {
    TDrawBuffer b;
    // One row is prepared and writeLine puts it on all size.y rows.
    b.moveChar(0, pattern, getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

const TPalette& TBackground::getPalette() const {
    static const TPalette p("\x01", 1);
    return p;
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = initBackground(getExtent());
    if (background) insert(background);
}

TBackground* TDeskTop::initBackground(TRect bounds) { return new TBackground(bounds, defaultBkgrnd); }

void TDeskTop::shutDown() {
    background = nullptr;
    TGroup::shutDown();
}

void TDeskTop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmNext || event.message.command == cmPrev) {
        // cmNext brings the window at the back to the front; cmPrev sends the front one back.
        if (event.message.command == cmNext) {
            for (auto it = frontToBack().rbegin(); it != frontToBack().rend(); ++it)
                if (((*it)->options & ofSelectable) && ((*it)->state & sfVisible)) {
                    (*it)->select();
                    // Only the rearmost selectable, visible view is wanted; stopping here also
                    // avoids using the iterator after select(), which may reorder the list.
                    break;
                }
        } else if (current) {
            current->putInFrontOf(nullptr);
            resetCurrent();
        }
        clearEvent(event);
    }
}

}  // namespace tv
