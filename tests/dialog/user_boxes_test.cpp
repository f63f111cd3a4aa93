// The user dialogs in the running program: layout, the list, adding and
// deleting users with real keys, the messages, and the user file's bytes,
// read back through the user routines.
#include <cstring>
#include <vector>

#include "dialog/commands.h"
#include "dialog/inputlinecr.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "dialog/user_boxes.h"
#include "pc/memory.h"
#include "tests/dialog/shell_fixture.h"
#include "up/codstr.h"
#include "up/geteinda.h"
#include "up/listuser.h"
#include "up/pr_user.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

// The cast is unchecked and holds only while the running application is a TQmDial, so call this
// from code run through inProgram.
TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }
// The dialog running on the desktop (which starts below the menu bar, on
// screen row 1: dialog rows are one less than screen rows).
tv::TDialog* top() { return dynamic_cast<tv::TDialog*>(tv::TProgram::deskTop->current); }

// A record as the user routines write it: name and password scrambled.
std::string record(const std::string& name, const std::string& password, const std::string& eida) {
    // Zero-filling matters: the bytes after a short name, password or path must be 0 for the
    // comparisons with the whole user file to hold.
    up::UserDat u{};
    u.iUserLan = int16_t(name.size());
    u.iPassLan = int16_t(password.size());
    // The copies carry no closing zero and check no size, so each string must fit its field.
    std::memcpy(u.UserNam, name.data(), name.size());
    std::memcpy(u.Password, password.data(), password.size());
    std::memcpy(u.EiDaNam, eida.data(), eida.size());
    // The lengths must be set before this call, which takes them as arguments and changes name and
    // password in place. The settings path stays readable.
    up::codstr(u.UserNam, u.Password, u.iUserLan, u.iPassLan);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

// A user file is nothing but such records in a row, so the tests build files and expected results
// by joining these strings.
const std::string ANNA = record("Anna", "rose", "C:\\QM\\ANNA.INI");
const std::string BOB = record("bob", "pine", "C:\\QM\\BOB.INI");
const std::string ZETA = record("zeta", "oak", "C:\\QM\\ZETA.INI");

// The letter between tildes is the one used with Alt. Alt+N therefore presses New in the user list
// but goes to the user name field in the delete dialog.
const std::map<int, std::string> TEXTS = {
    {102, "User file error"}, {137, "~O~K"},          {138, "~C~ancel"},        {146, "User list"},
    {147, "~U~sers"},         {148, "~N~ew"},         {149, "~D~elete"},        {150, "New user"},
    {151, "~P~assword"},      {152, "~S~ettings file"}, {153, "User ~n~ame"}, {154, "Field empty"},
    {155, "User exists"},     {156, "Delete user"},   {157, "No such user"},    {158, "Wrong password"},
};

class UserBoxes : public Shell {
public:
    // The text file must be there before start(), because the dialogs take their titles and labels
    // from it.
    UserBoxes() { pc.put_file(TEXT_FILE, text_file(TEXTS)); }

    // Starts the program with `users` as the user file and opens a dialog;
    // it runs until closed by keys.
    void run(const std::string& users, std::function<void()> box) {
        pc.put_file(USER_FILE, users);
        start();
        // box is captured by value because run returns while the dialog is still open, and by then
        // a reference to the parameter would dangle.
        inProgram([box] {
            std::strcpy(dialog::data().strUDaNam, USER_FILE);
            box();
        });
    }
    void openList(const std::string& users) {
        run(users, [] { app()->ListUserBox(); });
    }
    void openNew(const std::string& users) {
        run(users, [] { app()->NewUserBox(); });
    }
    void openDel(const std::string& users, std::string name) {
        // The name is copied into the lambda for the same reason: its characters must outlive this
        // call, as the dialog goes on running after it.
        run(users, [name] { app()->DelUserBox(name.c_str()); });
    }
    bool dialogShown() {
        bool shown = false;
        // top() gives null both for an empty desktop and for a current view that is not a dialog,
        // so either one counts as not shown.
        inProgram([&] { shown = top() != nullptr; });
        return shown;
    }
    // The message box shows `message`; Enter closes it.
    void expectMessage(const char* message) {
        // The message must not appear anywhere else on the screen, or the check after Enter fails
        // although the box has closed.
        EXPECT_TRUE(shows(message)) << message;
        keys("Enter");
        EXPECT_FALSE(shows(message));
    }

    // What the user routines read from the file, inside the program.
    struct Check {
        // result is what the routine returns; ergebnis is what it found, such as up::OK or
        // up::FEHLT. index is the record's place in the file, from 0. All start at -1 so that
        // values never written stand out.
        int result;
        int16_t index, ergebnis;
    };
    Check check(const std::string& name, const std::string& password) {
        Check c{-1, -1, -1};
        inProgram([&] {
            c.result = up::Pr_User(USER_FILE, int(name.size()), int(password.size()), name.c_str(),
                                   password.c_str(), c.index, c.ergebnis);
        });
        return c;
    }
    // A failure comes back as text, such as "error 3", so a comparison with the expected path
    // fails and shows the code.
    std::string settingsOf(const std::string& name) {
        char eida[80] = "";
        int result = -1;
        inProgram([&] { result = up::GetEinDa(USER_FILE, int(name.size()), name.c_str(), eida); });
        return result ? "error " + std::to_string(result) : std::string(eida);
    }
    std::vector<std::string> listLines() {
        std::vector<std::string> lines;
        inProgram([&] {
            // A line is the name padded to 22 characters and then the settings path. With a path
            // of 79 characters and the closing zero that is 102 bytes, which fits.
            char line[110];
            for (int i = 0; up::ListUser(USER_FILE, i, line) == 0; ++i) lines.push_back(line);
        });
        return lines;
    }
};

// TEST_F needs a class derived from testing::Test. UserBoxes stays separate from it so that the
// table tests can build a fresh machine and program for each case as a local variable.
class UserBoxTest : public ::testing::Test, public UserBoxes {};

// ---- layout

struct Control {
    enum Kind { Field, Label, Button, List, Bar } kind;
    tv::TRect bounds;
    std::string text;      // label, button
    // A list keeps the index of its scroll bar here, and a bar leaves it 0.
    int value = 0;         // field: maxLen; button: command; label: index of the linked view
    // The character a field shows in place of each typed one; 0 means that the text is shown as it
    // is.
    char mask = 0;
};

// Walks the views in their order in the dialog and skips kinds it does not know, such as the
// frame. A control of an unexpected class therefore gets no entry, and the comparison of counts
// catches it.
std::vector<Control> controlsOf(tv::TDialog* d) {
    std::vector<Control> out;
    const auto& views = d->subViews();
    // The index counts the frame as 0, so the first control is 1. A view that is not in the dialog
    // gives the number of views, which is no valid index.
    auto indexOf = [&](tv::TView* v) { return int(std::find(views.begin(), views.end(), v) - views.begin()); };
    for (tv::TView* v : views) {
        if (auto* f = dynamic_cast<dialog::InputLineCR*>(v)) {
            out.push_back({Control::Field, f->getBounds(), "", f->maxLen, f->maskChar});
        } else if (auto* l = dynamic_cast<tv::TLabel*>(v)) {
            char t[256];
            l->getText(t, sizeof t);
            out.push_back({Control::Label, l->getBounds(), t, indexOf(l->link)});
        } else if (auto* b = dynamic_cast<tv::TButton*>(v)) {
            EXPECT_EQ(b->flags, tv::bfNormal);
            out.push_back({Control::Button, b->getBounds(), b->title, b->command});
        } else if (auto* lb = dynamic_cast<tv::TListBox*>(v)) {
            EXPECT_EQ(lb->numCols, 1);
            out.push_back({Control::List, lb->getBounds(), "", indexOf(lb->vScrollBar)});
        } else if (dynamic_cast<tv::TScrollBar*>(v)) {
            out.push_back({Control::Bar, v->getBounds(), ""});
        }
    }
    return out;
}

TEST_F(UserBoxTest, TheDialogsHaveTheirBoundsTitlesControlsAndRecords) {
    using tv::TRect;
    start();
    inProgram([] {
        using C = Control;
        struct Case {
            tv::TDialog* box;
            TRect bounds;
            const char* title;
            std::vector<Control> controls;  // views after the frame (index 0)
            // The fields' sizes added up: 20 + 80 + 20 = 120 for a new user and 20 + 20 = 40 for
            // deleting. -1 leaves the size unchecked.
            int dataSize;
        };
        tv::TListBox* list = nullptr;
        // Links are given as view indexes. In the user list, the list (1) names its scroll bar
        // (2), and the label "~U~sers" names the list (1).
        const Case cases[] = {
            {dialog::NewListUserDialog(list), TRect(8, 3, 71, 19), "User list",
             {{C::List, TRect(4, 3, 58, 10), "", 2},
              {C::Bar, TRect(58, 3, 59, 10), ""},
              {C::Label, TRect(4, 2, 57, 3), "~U~sers", 1},
              {C::Button, TRect(3, 12, 18, 14), "~N~ew", tv::cmYes},
              {C::Button, TRect(24, 12, 39, 14), "~D~elete", tv::cmNo},
              {C::Button, TRect(44, 12, 59, 14), "~C~ancel", tv::cmCancel}},
             -1},
            {dialog::NewNewUserDialog(), TRect(13, 5, 65, 16), "New user",
             {{C::Field, TRect(28, 3, 48, 4), "", 20, '*'},
              {C::Label, TRect(27, 2, 47, 3), "~P~assword", 1},
              {C::Field, TRect(4, 6, 48, 7), "", 80},
              {C::Label, TRect(3, 5, 43, 6), "~S~ettings file", 3},
              {C::Button, TRect(6, 8, 22, 10), "~O~K", tv::cmOK},
              {C::Button, TRect(30, 8, 46, 10), "~C~ancel", tv::cmCancel},
              {C::Field, TRect(4, 3, 24, 4), "", 20},
              {C::Label, TRect(3, 2, 23, 3), "User ~n~ame", 7}},
             120},
            {dialog::NewDelUserDialog(), TRect(13, 5, 65, 14), "Delete user",
             {{C::Field, TRect(27, 3, 49, 4), "", 20, '*'},
              {C::Label, TRect(26, 2, 47, 3), "~P~assword", 1},
              {C::Button, TRect(6, 6, 22, 8), "~O~K", tv::cmOK},
              {C::Button, TRect(30, 6, 46, 8), "~C~ancel", tv::cmCancel},
              {C::Field, TRect(3, 3, 25, 4), "", 20},
              {C::Label, TRect(2, 2, 23, 3), "User ~n~ame", 5}},
             40},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            EXPECT_TRUE(c.box->getBounds() == c.bounds);
            EXPECT_STREQ(c.box->title, c.title);
            EXPECT_EQ(c.box->helpCtx, 1050);
            if (c.dataSize >= 0) {
                EXPECT_EQ(c.box->dataSize(), c.dataSize);
            }
            std::vector<Control> got = controlsOf(c.box);
            // Must come before the loop, which indexes both vectors by got's size. A failed ASSERT
            // leaves the lambda at once, so later boxes are not looked at.
            ASSERT_EQ(got.size(), c.controls.size());
            for (size_t i = 0; i < got.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(got[i].kind, c.controls[i].kind);
                EXPECT_TRUE(got[i].bounds == c.controls[i].bounds);
                EXPECT_EQ(got[i].text, c.controls[i].text);
                EXPECT_EQ(got[i].value, c.controls[i].value);
                EXPECT_EQ(got[i].mask, c.controls[i].mask);
            }
            // These boxes are never run or put on the desktop, so the test has to destroy them
            // itself.
            tv::destroy(c.box);
        }
    });
}

// The first focus is on the first field to type into, in reading order: the
// user name of a new user. Delete opens on the password, its only field to
// type into, since the name comes preset. The Tab order stays as built.
TEST_F(UserBoxTest, TheDialogsOpenOnTheirFirstFieldToTypeInto) {
    start();
    inProgram([] {
        struct Case {
            tv::TDialog* box;
            tv::TRect field;
        };
        // The bounds identify the field: they are those of the user name in the new user dialog
        // and of the password in the delete dialog, as in the layout table above.
        const Case cases[] = {{dialog::NewNewUserDialog(), tv::TRect(4, 3, 24, 4)},
                              {dialog::NewDelUserDialog(), tv::TRect(27, 3, 49, 4)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box->title);
            ASSERT_TRUE(c.box->current);
            EXPECT_TRUE(c.box->current->getBounds() == c.field);
            EXPECT_TRUE(dynamic_cast<tv::TInputLine*>(c.box->subViews().at(1)));  // the password comes first in Tab order
            tv::destroy(c.box);
        }
    });
}

// ---- the list

TEST_F(UserBoxTest, UsersAreListedSortedByTheirLines) {
    // The file is deliberately out of order, so that the order of the list cannot come from the
    // file.
    openList(ZETA + ANNA + BOB);
    std::vector<std::string> items;
    inProgram([&] {
        // View 0 is the frame and view 1 the list.
        auto* list = dynamic_cast<tv::TListBox*>(top()->subViews()[1]);
        for (int i = 0; i < list->range; ++i) items.push_back(static_cast<const char*>(list->list()->at(i)));
    });
    const std::vector<std::string> expected = {"Anna                  C:\\QM\\ANNA.INI",
                                               "bob                   C:\\QM\\BOB.INI",
                                               "zeta                  C:\\QM\\ZETA.INI"};
    EXPECT_EQ(items, expected);
    // The screen row is the dialog's top 3, the list's top 3 and 1 for the menu bar, which makes
    // 7. The column is 8 + 4 = 12, and the text starts one further in.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row(7 + i).substr(13, expected[i].size()), expected[i]) << i;
    keys("Esc");
    EXPECT_FALSE(dialogShown());
    // Only the list is sorted; looking at it must not rewrite the file.
    EXPECT_EQ(pc.file(USER_FILE), ZETA + ANNA + BOB);
}

TEST_F(UserBoxTest, TheListTakesTheFirstHundredUsersAndEqualLinesOnce) {
    std::string users = ANNA + ANNA;  // equal lines: listed once
    for (int i = 0; i < 104; ++i) users += record("u" + std::to_string(1000 + i), "x", "");
    openList(users);
    int range = -1;
    std::string last;
    inProgram([&] {
        auto* list = dynamic_cast<tv::TListBox*>(top()->subViews()[1]);
        range = list->range;
        last = static_cast<const char*>(list->list()->at(range - 1));
    });
    // The file has 106 records. The first hundred are two equal Anna lines, which make one item,
    // and 98 others: 1 + 98 = 99.
    EXPECT_EQ(range, 99);
    EXPECT_EQ(last, "u1097                 ");  // records 2 to 99 hold u1000 to u1097
    keys("Esc");
}

TEST_F(UserBoxTest, AnEmptyUserFileListsOneBlankLineAndDeletingItFindsNoUser) {
    openList("");
    int range = -1;
    std::string line;
    inProgram([&] {
        auto* list = dynamic_cast<tv::TListBox*>(top()->subViews()[1]);
        range = list->range;
        // The guard keeps an unexpectedly empty list from being indexed, so the checks below
        // report it instead.
        if (range > 0) line = static_cast<const char*>(list->list()->at(0));
    });
    EXPECT_EQ(range, 1);
    EXPECT_EQ(line, " ");
    keys("Alt+D");
    ASSERT_TRUE(shows("Delete user"));
    // Row 9 is the dialog's top 5, the field's top 3 and the menu bar. The field begins in column
    // 13 + 3 = 16 and is 22 wide.
    EXPECT_EQ(row(9).substr(16, 22), std::string(22, ' '));  // the user name field is empty
    EXPECT_EQ(row(9).substr(41, 2), "* ");                    // the preset blank, masked
    keys("Alt+O");
    expectMessage("No such user");
    EXPECT_FALSE(dialogShown());  // back to the menu, the list is not shown again
    EXPECT_EQ(pc.file(USER_FILE), "");
}

// ---- deleting

TEST_F(UserBoxTest, DeleteTakesTheFirstNineteenCharactersOfTheLine) {
    // The name has 20 characters, but Delete takes 19 from the line. The final T is lost, and the
    // shortened name matches no record.
    openList(record("ABCDEFGHIJKLMNOPQRST", "pw", "T.INI"));
    keys("Alt+D");
    EXPECT_EQ(row(9).substr(17, 21), "ABCDEFGHIJKLMNOPQRS  ");
    type("pw");
    keys("Alt+O");
    expectMessage("No such user");
}

TEST_F(UserBoxTest, DeleteTakesTheSelectedUserAndNeedsTheUsersPassword) {
    openList(ZETA + ANNA + BOB);
    // The list opens on its first line, Anna, and is sorted, so one step reaches bob although his
    // record is the last in the file. Delete must therefore go by name and not by the position in
    // the list.
    keys("Down");  // bob
    keys("Alt+D");
    ASSERT_TRUE(shows("Delete user"));
    EXPECT_EQ(row(9).substr(17, 3), "bob");
    type("pine");
    // Four stars and then a space: typing replaced the preset blank. Had it been kept, there would
    // be a fifth star.
    EXPECT_EQ(row(9).substr(41, 5), "**** ");
    EXPECT_FALSE(shows("pine"));
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(pc.file(USER_FILE), ZETA + ANNA);  // the other records in their order
    EXPECT_EQ(check("bob", "pine").ergebnis, up::FEHLT);
    EXPECT_EQ(check("Anna", "rose").ergebnis, up::OK);
}

TEST(UserBoxes, AWrongPasswordOrAnUnknownNameDeletesNothing) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    // "pin" and "pine!" show that a password must match in length too, and "bo" that the beginning
    // of a name is not enough.
    const Case cases[] = {{"bob", "pin", "Wrong password"},
                          {"bob", "pine!", "Wrong password"},
                          {"Bob", "pine", "No such user"},  // names differ in case
                          {"bo", "pine", "No such user"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.password);
        UserBoxes t;
        t.openDel(ANNA + BOB, c.name);
        t.type(c.password);
        t.keys("Alt+O");
        t.expectMessage(c.message);
        EXPECT_FALSE(t.dialogShown());
        EXPECT_EQ(t.pc.file(USER_FILE), ANNA + BOB);
    }
}

TEST_F(UserBoxTest, TheNameCanBeChangedAndTheUntouchedBlankIsAnEmptyPassword) {
    openDel(ANNA + record("guest", "", "") + BOB, "Anna");
    keys("Alt+N");  // the name field, all selected: typing replaces it
    // The trailing spaces are cut before the lookup, as the record holds "guest" with length 5.
    type("guest  ");
    // The password field still holds its preset blank, which has to match a stored password of
    // length 0.
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(pc.file(USER_FILE), ANNA + BOB);
}

TEST(UserBoxes, CancelAndEscLeaveTheFileAlone) {
    for (const char* key : {"Esc", "Alt+C"}) {
        SCOPED_TRACE(key);
        UserBoxes t;
        t.openDel(ANNA, "Anna");
        // The password is the right one, so only the closing key keeps Anna from being deleted.
        t.type("rose");
        t.keys(key);
        EXPECT_FALSE(t.dialogShown());
        EXPECT_FALSE(t.shows("User file error"));
        EXPECT_EQ(t.pc.file(USER_FILE), ANNA);
    }
}

// ---- adding

TEST_F(UserBoxTest, NewStoresTheUserWithoutTrailingSpaces) {
    openList(ANNA);
    keys("Alt+N");
    ASSERT_TRUE(shows("New user"));
    type("  Carl  \n");  // the focus starts on the user name; Enter moves on to the password
    type("secret  \n");
    type("C:\\QM\\CARL.INI");
    // Eight stars for "secret" and its two spaces: the field keeps the spaces, and they are cut
    // only when the user is stored. The column is 13 + 28 + 1 = 42.
    EXPECT_EQ(row(9).substr(42, 9), "******** ");
    EXPECT_FALSE(shows("secret"));
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    const std::string carl = record("  Carl", "secret", "C:\\QM\\CARL.INI");
    EXPECT_EQ(pc.file(USER_FILE), ANNA + carl);
    EXPECT_EQ(pc.file(USER_FILE)->find("secret"), std::string::npos);
    EXPECT_EQ(check("  Carl", "secret").ergebnis, up::OK);
    // Anna is record 0, so the added user comes after her as record 1.
    EXPECT_EQ(check("  Carl", "secret").index, 1);
    EXPECT_EQ(check("Carl", "secret").ergebnis, up::FEHLT);  // leading spaces stay
    EXPECT_EQ(settingsOf("  Carl"), "C:\\QM\\CARL.INI");
    EXPECT_EQ(listLines().back(), "  Carl                C:\\QM\\CARL.INI");
}

TEST(UserBoxes, AnEmptyFieldKeepsTheDialogOpenWithTheFocusOnIt) {
    struct Case {
        const char* password;
        const char* settings;
        const char* name;
        dialog::NewUserGap gap;
    };
    // Fields holding only spaces count as empty. The last row leaves all three empty and expects
    // the name to be reported first.
    const Case cases[] = {{"pw", "A.INI", "", dialog::GAP_NAME},
                          {"pw", "A.INI", "   ", dialog::GAP_NAME},
                          {"", "A.INI", "Carl", dialog::GAP_PASSWORD},
                          {"  ", "A.INI", "Carl", dialog::GAP_PASSWORD},
                          {"pw", "", "Carl", dialog::GAP_EIDA},
                          {"", "", "", dialog::GAP_NAME}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        UserBoxes t;
        t.openNew(ANNA);
        // The rows list the name last, but it is typed first because the focus starts there. Enter
        // moves on even from an empty field, so each part lands in its own field.
        t.type(std::string(c.name) + "\n" + c.password + "\n" + c.settings);
        t.keys("Alt+O");
        bool under = false;  // the dialog stays in sight under the message
        t.inProgram([&] {
            // The message box is the frontmost view on the desktop, at 0, so the dialog beneath it
            // is at 1.
            auto* d = dynamic_cast<tv::TDialog*>(tv::TProgram::deskTop->frontToBack().at(1));
            under = d && std::strcmp(d->title, "New user") == 0 && (d->state & tv::sfVisible);
        });
        EXPECT_TRUE(under);
        t.expectMessage("Field empty");
        bool focused = false;
        t.inProgram([&] {
            tv::TDialog* d = top();
            // Asked only after the message has closed, when top() is the new user dialog again.
            focused = d && d->current == dialog::NewUserField(d, c.gap);
        });
        EXPECT_TRUE(focused);
        EXPECT_TRUE(t.shows("New user"));
        t.keys("Esc");
        EXPECT_FALSE(t.dialogShown());
        EXPECT_EQ(t.pc.file(USER_FILE), ANNA);
    }
}

TEST_F(UserBoxTest, AnEmptyFieldCanBeFilledAndTheUserAdded) {
    openNew("");
    type("Dora\npw\n");
    keys("Alt+O");
    expectMessage("Field empty");
    type("D.INI");  // the focus is on the settings file field
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    // The name and password typed before the message are stored as well, so the dialog kept its
    // contents while the message was up.
    EXPECT_EQ(pc.file(USER_FILE), record("Dora", "pw", "D.INI"));
}

TEST_F(UserBoxTest, AnExistingNameIsNotAddedAgain) {
    openNew(ANNA + BOB);
    // Password and settings differ from bob's record, so the name alone decides that the user
    // exists.
    type("bob\nother\nX.INI");
    keys("Alt+O");
    expectMessage("User exists");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(pc.file(USER_FILE), ANNA + BOB);
}

TEST_F(UserBoxTest, NamesAndPasswordsHoldNineteenCharacters) {
    openNew("");
    const std::string settings(85, 'S');
    // 21 characters are typed into each field that holds 19, and 85 into the one that holds 79.
    // The fields drop the surplus, so nothing spills into the next one.
    type("abcdefghijklmnopqrstu\nABCDEFGHIJKLMNOPQRSTU\n" + settings);
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    const std::string name = "abcdefghijklmnopqrs", password = "ABCDEFGHIJKLMNOPQRS";
    EXPECT_EQ(pc.file(USER_FILE), record(name, password, std::string(79, 'S')));
    EXPECT_EQ(check(name, password).ergebnis, up::OK);
    EXPECT_EQ(listLines().front(), name + "   " + std::string(79, 'S'));
    // The full-length name comes back out of the list line for Delete.
    inProgram([] { app()->ListUserBox(); });
    keys("Alt+D");
    EXPECT_TRUE(shows(name));
    type(password);
    keys("Alt+O");
    EXPECT_FALSE(dialogShown());
    // Deleting the only user leaves an empty file, not a missing one.
    EXPECT_EQ(pc.file(USER_FILE), "");
}

// ---- what a password leaves behind

// BIOS data area: the keyboard buffer's 16 words and its pointers.
constexpr uint32_t BDA = 0x400;
// Byte offsets from the start of the BIOS data area. The head and tail words hold such offsets
// too, not word numbers: place 4 is 0x1E + 8 = 0x26.
constexpr uint16_t KBD_HEAD = 0x1A, KBD_TAIL = 0x1C, KBD_BUFFER = 0x1E, KBD_WORDS = 16;

// Words of the BIOS keyboard buffer whose character is one of `chars`.
int keyWordsOf(UserBoxes& t, const std::string& chars) {
    int n = 0;
    for (uint16_t i = 0; i < KBD_WORDS; ++i) {
        // The low byte of a key word is the character and the high byte its scan code. The memory
        // is read from outside, so looking takes no key out of the buffer.
        char c = char(t.pc.machine().mem.read16(BDA + KBD_BUFFER + 2u * i) & 0xFF);
        // Words with character 0, such as cleared ones, are never counted.
        if (c && chars.find(c) != std::string::npos) ++n;
    }
    return n;
}

TEST(UserBoxes, NoKeyOfAPasswordStaysInTheKeyboardBuffer) {
    struct Case {
        const char* what;
        bool adding;
        const char* typed;
        const char* close;
        const char* message;  // closed with Enter
    };
    // q, w and z occur in no other typed text, so just the password's keys are counted. The
    // longest input is 14 keys, which leaves all of them in the 16-word buffer.
    const Case cases[] = {{"new user", true, "Carl\nqwz\nA.INI", "Alt+O", nullptr},
                          {"new user, cancelled", true, "\nqwz", "Esc", nullptr},
                          {"delete", false, "qwz", "Alt+O", "Wrong password"},
                          {"delete, cancelled", false, "qwz", "Esc", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserBoxes t;
        if (c.adding) t.openNew(ANNA);
        else t.openDel(ANNA, "Anna");
        t.type(c.typed);
        // Shows that the keys are there before the dialog closes. The one or two keys that follow
        // are too few to overwrite three words, so a count of 0 afterwards means they were
        // cleared.
        EXPECT_EQ(keyWordsOf(t, "qwz"), 3);  // the BIOS has them still
        t.keys(c.close);
        if (c.message) t.expectMessage(c.message);
        EXPECT_FALSE(t.dialogShown());
        EXPECT_EQ(keyWordsOf(t, "qwz"), 0);
    }
}

TEST_F(UserBoxTest, ForgettingTheReadKeysKeepsTheWaitingOnes) {
    start();
    struct Case {
        int head, tail;  // word places
        std::vector<int> kept;
    };
    // The waiting keys run from the head up to, but not including, the tail. The second case wraps
    // around the end of the buffer, and in the third equal pointers mean that no key is waiting.
    const Case cases[] = {{4, 7, {4, 5, 6}}, {14, 2, {14, 15, 0, 1}}, {9, 9, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        std::vector<int> kept;
        // Filling, clearing and checking share one call, so that the program does not read the
        // made-up keys in between.
        inProgram([&] {
            // Every word gets the same nonzero value, so a word that reads 0 later was cleared.
            for (uint16_t i = 0; i < KBD_WORDS; ++i) pc::set_bda_word(uint16_t(KBD_BUFFER + 2 * i), 0x1E61);
            pc::set_bda_word(KBD_HEAD, uint16_t(KBD_BUFFER + 2 * c.head));
            pc::set_bda_word(KBD_TAIL, uint16_t(KBD_BUFFER + 2 * c.tail));
            dialog::ForgetReadKeys();
            for (int i = c.head; i != c.tail; i = (i + 1) % KBD_WORDS)
                if (pc::bda_word(uint16_t(KBD_BUFFER + 2 * i)) == 0x1E61) kept.push_back(i);
            int zeros = 0;
            for (uint16_t i = 0; i < KBD_WORDS; ++i) zeros += pc::bda_word(uint16_t(KBD_BUFFER + 2 * i)) == 0;
            // Counts the whole buffer, so that read keys left behind are noticed too. In the first
            // case 3 words stay and 16 - 3 = 13 are zero.
            EXPECT_EQ(zeros, KBD_WORDS - int(c.kept.size()));
            pc::set_bda_word(KBD_HEAD, KBD_BUFFER);  // nothing left for the program to read
            pc::set_bda_word(KBD_TAIL, KBD_BUFFER);
        });
        EXPECT_EQ(kept, c.kept);
    }
}

// ---- the user file failing

TEST(UserBoxes, UserFileFailuresShowTheFileError) {
    struct Case {
        const char* what;
        // Applied once the dialog is filled in, so the fault strikes when OK uses the file and not
        // while the program starts.
        std::function<void(UserBoxes&)> fault;
        bool adding;
    };
    const Case cases[] = {
        {"add, read-only", [](UserBoxes& t) { t.pc.dos().faults.read_only = true; }, true},
        {"add, no file", [](UserBoxes& t) { t.removeFile(USER_FILE); }, true},
        {"delete, read-only", [](UserBoxes& t) { t.pc.dos().faults.read_only = true; }, false},
        {"delete, no file", [](UserBoxes& t) { t.removeFile(USER_FILE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserBoxes t;
        if (c.adding) {
            t.openNew(ANNA);
            t.type("Carl\npw\nX.INI");
        } else {
            t.openDel(ANNA, "Anna");
            t.type("rose");
        }
        c.fault(t);
        t.keys("Alt+O");
        t.expectMessage("User file error");
        t.pc.dos().faults.read_only = false;
        EXPECT_FALSE(t.dialogShown());
        // After a removal the file may still be missing, and then there is nothing to compare. A
        // read-only file must still hold just Anna.
        if (t.pc.exists(USER_FILE)) {
            EXPECT_EQ(t.pc.file(USER_FILE), ANNA);
        }
    }
}

}  // namespace
}  // namespace shelltest
