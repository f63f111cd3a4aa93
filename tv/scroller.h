// A view whose content is larger than itself and is moved by two scroll bars.
#pragma once
#include "tv/view.h"

namespace tv {

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);
    void changeBounds(const TRect& bounds) override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    void setLimit(int x, int y);
    void setState(ushort aState, bool enable) override;
    void shutDown() override;

    TPoint delta;  // the content position shown at the top-left corner
    TPoint limit;  // the content size

protected:
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

private:
    void showScrollBars();
};

}  // namespace tv
