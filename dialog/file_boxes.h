// The settings-file dialogs of TQmDial, built apart from running them so that
// their layout can be seen, and the small builders the option dialogs share.
#pragma once
#include <stdint.h>

#include "tv/objects.h"

namespace tv {
class TDialog;
class TView;
}  // namespace tv

namespace dialog {

constexpr int EIDA_NAME_SIZE = 80;  // the name field's record: 79 characters and a zero
constexpr int DATINFO_WORDS = 8;    // GetDatInfo's info array
constexpr int DATINFO_LINES = 6;    // the sections the information box lists

// A dialog whose title is text `titleText`, with help context `helpCtx`.
tv::TDialog* NewTextDialog(const tv::TRect& bounds, int titleText, tv::ushort helpCtx);
// Inserts a normal button titled with text `titleText`.
void InsertTextButton(tv::TDialog* d, const tv::TRect& bounds, int titleText, tv::ushort command);
// Inserts a label of text `labelText` linked to `link`.
void InsertTextLabel(tv::TDialog* d, const tv::TRect& bounds, int labelText, tv::TView* link);
// Runs `d` modally on the desktop; cmCancel when it cannot be shown (it is
// then gone). The caller destroys a dialog that ran.
tv::ushort RunDialog(tv::TDialog*& d);

// The name box of a new (title text 136) or an existing settings file (text 144).
tv::TDialog* NewEiDaBox(int titleText);
// The information box of the settings file `path` with the section words of
// GetDatInfo.
tv::TDialog* NewDateiInfoBox(const char* path, const uint16_t* info);

// Whether the name typed has no directory or the directory of the found
// path, regardless of case.
bool SameDirectory(const char* typed, const char* found);

}  // namespace dialog
