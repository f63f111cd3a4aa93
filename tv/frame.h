// The border of a window: its title, the close icon, and the fill of the
// window's area behind its other views.
#pragma once
#include "tv/view.h"

namespace tv {

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, bool enable) override;
    const TPalette& getPalette() const override;

    static const char closeIcon[];
};

}  // namespace tv
