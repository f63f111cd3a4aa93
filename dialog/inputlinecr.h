// A plain text field in which Enter moves to the next field, so that it
// never presses the dialog's default button.
#pragma once
#include "tv/inputline.h"

namespace dialog {

class InputLineCR : public tv::TInputLine {
public:
    InputLineCR(const tv::TRect& bounds, int aMaxLen) : TInputLine(bounds, aMaxLen) {}
    void handleEvent(tv::TEvent& event) override;
};

}  // namespace dialog
