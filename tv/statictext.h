// Fixed text, broken into lines at line feeds and wrapped at the view's
// width; a line that starts with 03h is centred. And the label: a static
// text that names another view, lights up while that view has the focus and
// moves the focus to it when clicked or when its hot key is pressed.
#pragma once
#include "tv/view.h"

namespace tv {

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, const char* aText);
    ~TStaticText() override;
    void draw() override;
    const TPalette& getPalette() const override;
    virtual void getText(char* dest, int capacity);

protected:
    char* text;
};

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, const char* aText, TView* aLink);
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void shutDown() override;

    TView* link;
    bool light = false;

private:
    void focusLink(TEvent& event);
};

}  // namespace tv
