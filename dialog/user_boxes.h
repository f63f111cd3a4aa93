// The user dialogs' records and helpers: the builders are apart so that
// their layout can be seen without running them; the rest works on plain
// records and the user file, without a dialog.
#pragma once
#include <stddef.h>

namespace tv {
class TDialog;
class TView;
class TListBox;
class TStringCollection;
}  // namespace tv

namespace dialog {

constexpr int USER_FIELD = 20;     // name and password fields: at most 19 characters
constexpr int USER_EIDA_FIELD = 80;
constexpr int USER_LINE_MAX = 110; // characters of a list line taken for Delete
constexpr int USER_LINE_NAME = 19; // the name part of a list line

// Data record of the new-user dialog, in the order of its fields.
struct NewUserRec {
    char Password[USER_FIELD];
    char EiDaNam[USER_EIDA_FIELD];
    char UserNam[USER_FIELD];
};
static_assert(sizeof(NewUserRec) == 120);

// Data record of the delete-user dialog.
struct DelUserRec {
    char Password[USER_FIELD];
    char UserNam[USER_FIELD];
};
static_assert(sizeof(DelUserRec) == 40);

// Which field of the new-user dialog is empty, checked in this order.
enum NewUserGap { GAP_NONE = 0, GAP_NAME, GAP_PASSWORD, GAP_EIDA };

// The dialogs, built but not yet run. The password fields show '*'.
tv::TDialog* NewListUserDialog(tv::TListBox*& list);
tv::TDialog* NewNewUserDialog();
tv::TDialog* NewDelUserDialog();
// The field of the new-user dialog for a gap: user name, password or
// settings file field.
tv::TView* NewUserField(tv::TDialog* d, NewUserGap gap);

// Overwrites `n` bytes in a way the compiler keeps.
void WipeBytes(void* p, size_t n);
// The BIOS keeps the key words it handed out in its keyboard buffer until
// their places are used again: zeroes the words read already, so that the
// keys of a password leave no trace there. Keys still waiting stay.
void ForgetReadKeys();
// Removes trailing spaces.
void TrimRight(char* s);

// Lines of the first 100 users of the user file, sorted by the collection;
// a single blank when the file has none (or cannot be read). Stops early
// when memory is low or the collection cannot take more. The line count.
int FillUserList(const char* file, tv::TStringCollection& list);
// The user name of a list line: its first 19 characters without trailing
// spaces. `name` holds USER_FIELD bytes.
void UserNameOfLine(const char* line, char* name);

// Trims the fields of the record; the first empty one, or GAP_NONE.
NewUserGap TrimNewUser(NewUserRec& rec);
// Adds the user of a trimmed, complete record; 0, or the text to show: 155
// the user exists already, 102 the user file failed.
int StoreNewUser(const char* file, const NewUserRec& rec);
// Trims the fields and deletes the user when name and password match; 0, or
// the text to show: 157 no such user, 158 wrong password, 102 the user file
// failed.
int RemoveUser(const char* file, DelUserRec& rec);

}  // namespace dialog
