// A push button. It sends its command when pressed with the mouse, its Alt
// hot key, Space while focused, or Enter while it is the default button.
#pragma once
#include "tv/view.h"

namespace tv {

class TButton : public TView {
public:
    TButton(const TRect& bounds, const char* aTitle, ushort aCommand, ushort aFlags);
    ~TButton() override;
    void draw() override;
    void drawState(bool down);
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void makeDefault(bool enable);
    virtual void press();
    void setState(ushort aState, bool enable) override;

    char* title;
    ushort command;
    ushort flags;
    bool amDefault;

    static const char shadows[];
    static const char markers[];

private:
    bool down = false;
};

}  // namespace tv
