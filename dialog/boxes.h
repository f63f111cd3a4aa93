// The message, question and about boxes and the help window of a topic, as
// TQmDial runs them; the builders are apart so that their layout can be seen
// without running them.
#pragma once
#include <stddef.h>

#include "tv/objects.h"

namespace tv {
class TDialog;
class THelpFile;
}  // namespace tv

namespace dialog {

constexpr size_t BOX_TEXT_SIZE = 80;    // title and message: at most 79 characters
constexpr size_t BOX_BUTTON_SIZE = 16;  // button text: at most 15 characters

// Copies at most `capacity` - 1 characters of `src` and terminates `dst`.
void CopyCut(char* dst, const char* src, size_t capacity);

// The boxes, built but not yet run: static text and buttons in insertion order.
tv::TDialog* NewFehlerBox(const char* message);
tv::TDialog* NewJaNeBox(const char* message, const char* yes, const char* no);
tv::TDialog* NewAboutBox();

// The help file HelpFilNam on an untranslated input stream; null (after
// showing text `failText` in an error box) when the stream cannot be made.
tv::THelpFile* OpenHelpFile(int failText);

}  // namespace dialog
