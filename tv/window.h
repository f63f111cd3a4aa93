// A window: a group in a frame, with a title and a number, that can be
// closed; and the scroll bars placed on its frame.
#pragma once
#include "tv/group.h"

namespace tv {

class TFrame;
class TScrollBar;

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, const char* aTitle, short aNumber);
    ~TWindow() override;
    TWindow* asWindow() override { return this; }
    void shutDown() override;

    virtual void close();
    virtual const char* getTitle(short maxSize);
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    TScrollBar* standardScrollBar(ushort aOptions);
    virtual void zoom();
    static TFrame* initFrame(TRect bounds);

    uchar flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    short number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    const char* title = nullptr;

    static TPoint minWinSize;
};

}  // namespace tv
