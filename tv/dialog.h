// A dialog: a gray window that ends its modal run with cmOK, cmCancel, cmYes
// or cmNo; Esc cancels and Enter presses the default button.
#pragma once
#include "tv/window.h"

namespace tv {

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const char* aTitle);
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    bool valid(ushort command) override;
    // Gives the first focus to the first field to type into, in reading order
    // (the top row first, then from the left); the Tab order stays the order
    // of insertion. A dialog without such a field keeps its focus.
    void selectFirstField();
};

}  // namespace tv
