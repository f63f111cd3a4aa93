// A scroll bar: a value between a minimum and a maximum, changed by the
// arrows and the page areas, dragged by its indicator, and announced to the
// owner with the cmScrollBarChanged broadcast. Vertical when one column wide.
#pragma once
#include "tv/view.h"

namespace tv {

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    virtual void scrollDraw();
    virtual int scrollStep(int part);
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);
    bool isVertical() const { return size.x == 1; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;
    char chars[5];  // first arrow, second arrow, page area, indicator

private:
    int getPos() const;
    int getSize() const;
    int getPartCode(TPoint local) const;
};

}  // namespace tv
