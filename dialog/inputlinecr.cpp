#include "dialog/inputlinecr.h"

namespace dialog {

void InputLineCR::handleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbEnter) event.keyDown.keyCode = tv::kbTab;
    TInputLine::handleEvent(event);
}

}  // namespace dialog
