#include "dialog/user_boxes.h"

#include <cstring>

#include "dialog/boxes.h"
#include "dialog/commands.h"
#include "dialog/file_boxes.h"
#include "dialog/inputlinecr.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "tv/tv.h"
#include "up/add_user.h"
#include "up/deluser.h"
#include "up/listuser.h"
#include "up/pr_user.h"

namespace dialog {

using namespace tv;

namespace {

constexpr char PASSWORD_MASK = '*';

InputLineCR* insertField(TDialog* d, const TRect& bounds, int maxLen, bool password) {
    auto* field = new InputLineCR(bounds, maxLen);
    if (password) field->maskChar = PASSWORD_MASK;
    d->insert(field);
    return field;
}

// Leaves no password in the dialog's fields before the dialog goes: the
// views' buffers are freed without being cleared.
void clearFields(TDialog* d) {
    for (TView* v : d->subViews())
        if (auto* field = v->asInputLine()) WipeBytes(field->data, size_t(field->maxLen));
}

// Closes a dialog with a password field: nothing of the password stays in its
// fields or in the keyboard buffer.
void closeDialog(TDialog* d) {
    clearFields(d);
    destroy(d);
    ForgetReadKeys();
}

// Whether the buffer word at `at` still waits to be read (head to tail).
bool waiting(uint16_t at, uint16_t head, uint16_t tail) {
    return head <= tail ? at >= head && at < tail : at >= head || at < tail;
}

}  // namespace

void ForgetReadKeys() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint16_t start = pc::bda_word(pc::BDA_KBD_START), end = pc::bda_word(pc::BDA_KBD_END);
    uint16_t head = pc::bda_word(pc::BDA_KBD_HEAD), tail = pc::bda_word(pc::BDA_KBD_TAIL);
    for (uint16_t at = start; at + 1 < end; at = uint16_t(at + 2))
        if (!waiting(at, head, tail)) pc::pokew(pc::BDA_SEG, at, 0);
    pc::restore_flags(saved);
}

void WipeBytes(void* p, size_t n) {
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--) *b++ = 0;
}

void TrimRight(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
}

TDialog* NewListUserDialog(TListBox*& list) {
    TDialog* d = NewTextDialog(TRect(8, 3, 71, 19), 146, hcUsers);
    auto* bar = new TScrollBar(TRect(58, 3, 59, 10));
    list = new TListBox(TRect(4, 3, 58, 10), 1, bar);
    d->insert(list);
    d->insert(bar);
    InsertTextLabel(d, TRect(4, 2, 57, 3), 147, list);
    InsertTextButton(d, TRect(3, 12, 18, 14), 148, cmYes);
    InsertTextButton(d, TRect(24, 12, 39, 14), 149, cmNo);
    InsertTextButton(d, TRect(44, 12, 59, 14), 138, cmCancel);
    return d;
}

TDialog* NewNewUserDialog() {
    TDialog* d = NewTextDialog(TRect(13, 5, 65, 16), 150, hcUsers);
    InsertTextLabel(d, TRect(27, 2, 47, 3), 151, insertField(d, TRect(28, 3, 48, 4), USER_FIELD, true));
    InsertTextLabel(d, TRect(3, 5, 43, 6), 152, insertField(d, TRect(4, 6, 48, 7), USER_EIDA_FIELD, false));
    InsertTextButton(d, TRect(6, 8, 22, 10), 137, cmOK);
    InsertTextButton(d, TRect(30, 8, 46, 10), 138, cmCancel);
    InsertTextLabel(d, TRect(3, 2, 23, 3), 153, insertField(d, TRect(4, 3, 24, 4), USER_FIELD, false));
    d->selectFirstField();  // the user name, left of the password
    return d;
}

TDialog* NewDelUserDialog() {
    TDialog* d = NewTextDialog(TRect(13, 5, 65, 14), 156, hcUsers);
    InsertTextLabel(d, TRect(26, 2, 47, 3), 151, insertField(d, TRect(27, 3, 49, 4), USER_FIELD, true));
    InsertTextButton(d, TRect(6, 6, 22, 8), 137, cmOK);
    InsertTextButton(d, TRect(30, 6, 46, 8), 138, cmCancel);
    InsertTextLabel(d, TRect(2, 2, 23, 3), 153, insertField(d, TRect(3, 3, 25, 4), USER_FIELD, false));
    return d;
}

TView* NewUserField(TDialog* d, NewUserGap gap) {
    // The fields in insertion order: password, settings file, user name.
    static const int order[] = {-1, 2, 0, 1};
    int wanted = order[gap], seen = 0;
    for (TView* v : d->subViews())
        if (v->asInputLine() && seen++ == wanted) return v;
    return nullptr;
}

int FillUserList(const char* file, TStringCollection& list) {
    char* line = data().strList;
    for (int i = 0; i < up::USER_LIST_MAX && !lowMemory(); ++i) {
        if (up::ListUser(file, i, line)) {
            if (i == 0) list.insert(newStr(" "));
            break;
        }
        char* copy = newStr(line);
        int at = list.insert(copy);
        // A line equal to one listed already is not stored, nor one the full
        // collection cannot take.
        if (at < 0 || list.at(at) != copy) delete[] copy;
        if (at < 0) break;
    }
    return list.getCount();
}

void UserNameOfLine(const char* line, char* name) {
    CopyCut(name, line, USER_LINE_NAME + 1);
    TrimRight(name);
}

NewUserGap TrimNewUser(NewUserRec& rec) {
    rec.UserNam[USER_FIELD - 1] = rec.Password[USER_FIELD - 1] = rec.EiDaNam[USER_EIDA_FIELD - 1] = 0;
    TrimRight(rec.UserNam);
    TrimRight(rec.Password);
    if (!rec.UserNam[0]) return GAP_NAME;
    if (!rec.Password[0]) return GAP_PASSWORD;
    if (!rec.EiDaNam[0]) return GAP_EIDA;
    return GAP_NONE;
}

int StoreNewUser(const char* file, const NewUserRec& rec) {
    up::UserDat user{};
    user.iUserLan = int16_t(std::strlen(rec.UserNam));
    user.iPassLan = int16_t(std::strlen(rec.Password));
    std::memcpy(user.UserNam, rec.UserNam, sizeof user.UserNam);
    std::memcpy(user.Password, rec.Password, sizeof user.Password);
    std::memcpy(user.EiDaNam, rec.EiDaNam, sizeof user.EiDaNam);
    int err = up::Add_User(file, user);
    WipeBytes(&user, sizeof user);
    if (err == -1) return 155;
    return err ? 102 : 0;
}

int RemoveUser(const char* file, DelUserRec& rec) {
    rec.UserNam[USER_FIELD - 1] = rec.Password[USER_FIELD - 1] = 0;
    TrimRight(rec.UserNam);
    TrimRight(rec.Password);
    int16_t index = -1, result = up::ERR;
    int err = up::Pr_User(file, int(std::strlen(rec.UserNam)), int(std::strlen(rec.Password)), rec.UserNam,
                          rec.Password, index, result);
    if (err) return 102;
    switch (result) {
        case up::OK: return up::DelUser(file, index) ? 102 : 0;
        case up::FEHLT: return 157;
        case up::NOK: return 158;
        default: return 0;
    }
}

void TQmDial::ListUserBox() {
    TListBox* list = nullptr;
    TDialog* d = NewListUserDialog(list);
    auto* users = new TStringCollection(10, 5);
    FillUserList(data().strUDaNam, *users);
    list->newList(users);
    ushort command = RunDialog(d);
    if (!d) return;
    char line[USER_LINE_MAX + 1] = "";
    if (command == cmNo && list->range > 0) list->getText(line, list->focused, USER_LINE_MAX);
    destroy(d);
    if (command == cmYes) {
        NewUserBox();
    } else if (command == cmNo) {
        char name[USER_FIELD];
        UserNameOfLine(line, name);
        DelUserBox(name);
    }
}

void TQmDial::NewUserBox() {
    TDialog* d = NewNewUserDialog();
    if (!validView(d)) return;
    // On the desktop for the whole loop, so that it stays in sight under the
    // message about an empty field.
    deskTop->insert(d);
    NewUserRec rec;
    while (deskTop->execView(d) == cmOK) {
        d->getData(&rec);
        NewUserGap gap = TrimNewUser(rec);
        if (gap == GAP_NONE) {
            int err = StoreNewUser(data().strUDaNam, rec);
            if (err) FehlerBox(text(err));
            break;
        }
        FehlerBox(text(154));
        if (TView* field = NewUserField(d, gap)) field->focus();
    }
    WipeBytes(&rec, sizeof rec);
    closeDialog(d);
}

void TQmDial::DelUserBox(const char* name) {
    TDialog* d = NewDelUserDialog();
    DelUserRec rec{};
    rec.Password[0] = ' ';
    CopyCut(rec.UserNam, name, sizeof rec.UserNam);
    d->setData(&rec);
    ushort command = RunDialog(d);
    if (!d) return;
    if (command == cmOK) {
        d->getData(&rec);
        int err = RemoveUser(data().strUDaNam, rec);
        if (err) FehlerBox(text(err));
    }
    WipeBytes(&rec, sizeof rec);
    closeDialog(d);
}

}  // namespace dialog
