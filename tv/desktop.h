// The desktop: the area between menu bar and status line where windows and
// dialogs live, over a patterned background.
#pragma once
#include "tv/group.h"

namespace tv {

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char aPattern);
    void draw() override;
    const TPalette& getPalette() const override;
    char pattern;
};

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);
    void shutDown() override;
    void handleEvent(TEvent& event) override;
    static TBackground* initBackground(TRect bounds);

    TBackground* background = nullptr;
    static const char defaultBkgrnd;
};

}  // namespace tv
