// The application's status line: the key items of the base and a hint text
// for the help context of the focused view.
#pragma once
#include "tv/statusline.h"

namespace dialog {

class StatusZeile : public tv::TStatusLine {
public:
    StatusZeile(const tv::TRect& bounds, tv::TStatusDef& aDefs) : TStatusLine(bounds, aDefs) {}
    // Text 104 for the key fields, texts 105 to 113 for the dialogs, else "".
    const char* hint(tv::ushort aHelpCtx) override;
};

}  // namespace dialog
