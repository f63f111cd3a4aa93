// The filter list dialog of TQmDial, built apart from running it so that its
// layout can be seen, and the step that deletes one of its entries.
#pragma once

namespace tv {
class TDialog;
}  // namespace tv

namespace dialog {

class InputSperrTa;
class KeyListBox;

constexpr int FILTER_FIELD_KEYS = 300;  // entries the capture field holds
constexpr int FILTER_LIST_LIMIT = 10;   // the list's collection: first size
constexpr int FILTER_LIST_DELTA = 5;    // and growth step

// The dialog and the two views the dialog's commands work on.
struct FilterBox {
    tv::TDialog* dialog;
    KeyListBox* list;
    InputSperrTa* field;
};

// The dialog with an empty list and an empty capture field.
FilterBox NewTastSperrBox();
// The field's entries into the list as names; the number of lines made,
// fewer than the entries when memory ran short.
int FillFilterList(FilterBox& box);
// Deletes the focused line and its entry; nothing when the list is empty.
void DeleteFilterEntry(FilterBox& box);

}  // namespace dialog
