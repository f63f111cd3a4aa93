// Message boxes: a dialog with a text and up to four buttons, run modally on
// the application. The low two bits of the options give the kind (the title),
// the button flags which buttons appear. Returns the command of the button
// pressed, cmCancel for Esc.
#pragma once
#include "tv/consts.h"

namespace tv {

ushort messageBox(const char* msg, ushort aOptions);
ushort messageBoxRect(const TRect& r, const char* msg, ushort aOptions);

extern const char* msgBoxTitles[4];   // Warning, Error, Information, Confirm
extern const char* msgBoxButtons[4];  // Yes, No, OK, Cancel

}  // namespace tv
