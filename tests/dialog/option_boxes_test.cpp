// The general options and the key criteria: layout, what each field takes,
// the code table loaded at once, and Cancel changing nothing.
#include <cstring>
#include <string>

#include "dialog/option_boxes.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

std::string options(uint16_t tkrit, const std::string& win, const std::string& table) {
    std::string f(34, '\0');
    f[0] = char(tkrit & 0xFF), f[1] = char(tkrit >> 8);
    f.replace(2, win.size(), win);
    f.replace(14, table.size(), table);
    return f;
}

struct View {
    const char* kind;  // "button", "field", "label", "boxes"
    tv::TRect bounds;
    std::string text;  // button title, label text
    int value;         // command, field length, linked view's place, item count
};

// Compares the controls after the frame with `expected`, in insertion order.
void expectViews(tv::TDialog* d, const std::vector<View>& expected) {
    std::vector<tv::TView*> views;
    for (tv::TView* v : d->subViews())
        if (!dynamic_cast<tv::TFrame*>(v)) views.push_back(v);
    ASSERT_EQ(views.size(), expected.size());
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        const View& e = expected[i];
        EXPECT_TRUE(views[i]->getBounds() == e.bounds);
        char t[256] = "";
        std::string kind;
        int value = -1;
        if (auto* b = dynamic_cast<tv::TButton*>(views[i])) {
            kind = "button", value = b->command, std::strcpy(t, b->title);
            EXPECT_EQ(b->flags, tv::bfNormal);
        } else if (auto* f = dynamic_cast<tv::TInputLine*>(views[i])) {
            kind = "field", value = f->maxLen;
        } else if (auto* l = dynamic_cast<tv::TLabel*>(views[i])) {
            kind = "label", l->getText(t, sizeof t);
            for (size_t j = 0; j < views.size(); ++j)
                if (views[j] == l->link) value = int(j);
        } else if (auto* c = dynamic_cast<tv::TCheckBoxes*>(views[i])) {
            kind = "boxes", value = c->itemCount();
            std::string items;
            for (int k = 0; k < c->itemCount(); ++k) items += std::string(k ? "|" : "") + c->itemText(k);
            std::strcpy(t, items.c_str());
        }
        EXPECT_EQ(kind, e.kind);
        EXPECT_EQ(std::string(t), e.text);
        EXPECT_EQ(value, e.value);
    }
}

class OptionBoxTest : public ShellTest {
protected:
    void startWithTexts() {
        pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {138, "~C~ancel"}, {200, "~W~indows"}, {201, "Code ~t~able"},
                                          {204, "~A~ one"}, {205, "~B~ two"}, {206, "~D~ three"}, {207, "~E~ four"},
                                          {208, "~F~ five"}}));
        pc.put_file("C:\\QM\\KEYS.DAT", std::string(656, '\x01'));
        pc.put_file("C:\\QM\\SHORT.DAT", std::string(10, '\x01'));
        start();
    }
    // Replaces the text of the field whose label has hot key `label`.
    void fill(const char* label, const char* text) {
        keys(label);
        keys("ctrl+y");
        type(text);
    }
    dialog::DialogData copy() {
        dialog::DialogData d;
        inProgram([&d] { std::memcpy(&d, &dialog::data(), sizeof d); });
        return d;
    }
    // The message boxes of text n, `count` of them one after the other;
    // Enter closes each.
    void expectMessage(int n, int count = 1) {
        std::string t = "Text " + std::to_string(n);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(shows(t)) << t << " #" << i;
            keys("Enter");
        }
        EXPECT_FALSE(shows(t)) << t;
    }
};

// ---- layout

TEST_F(ShellTest, TheOptionBoxesHaveTheirLayout) {
    using tv::TRect;
    start();
    inProgram([] {
        tv::TDialog* a = dialog::NewAOptionBox();
        EXPECT_TRUE(a->getBounds() == TRect(14, 5, 66, 15));
        EXPECT_STREQ(a->title, "Text 199");
        EXPECT_EQ(a->helpCtx, 1110);
        EXPECT_EQ(a->dataSize(), 25);
        expectViews(a, {{"button", TRect(29, 7, 45, 9), "Text 138", tv::cmCancel},
                        {"field", TRect(32, 2, 48, 3), "", 12},
                        {"field", TRect(32, 4, 48, 5), "", 13},
                        {"button", TRect(6, 7, 22, 9), "Text 137", tv::cmOK},
                        {"label", TRect(3, 2, 31, 3), "Text 200", 1},
                        {"label", TRect(3, 4, 31, 5), "Text 201", 2}});
        tv::destroy(a);

        tv::TDialog* t = dialog::NewTOptionBox();
        EXPECT_TRUE(t->getBounds() == TRect(11, 4, 66, 18));
        EXPECT_STREQ(t->title, "Text 203");
        EXPECT_EQ(t->helpCtx, 1120);
        EXPECT_EQ(t->dataSize(), 2);
        expectViews(t, {{"button", TRect(7, 11, 22, 13), "Text 137", tv::cmOK},
                        {"button", TRect(31, 11, 46, 13), "Text 138", tv::cmCancel},
                        {"boxes", TRect(4, 4, 51, 9), "Text 204|Text 205|Text 206|Text 207|Text 208", 5},
                        {"label", TRect(3, 3, 48, 4), "Text 209", 2}});
        tv::destroy(t);
    });
}

TEST(CutExtension, DropsEverythingFromTheFirstDot) {
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {{"WIN.COM", "WIN"}, {"WIN", "WIN"}, {"A.B.C", "A"}, {".EXE", ""}, {"", ""}};
    for (const Case& c : cases) {
        char s[12] = {};
        std::strcpy(s, c.in);
        dialog::CutExtension(s, sizeof s);
        EXPECT_EQ(std::string(s, sizeof s), std::string(c.out) + std::string(sizeof s - std::strlen(c.out), '\0'))
            << c.in;
    }
}

// ---- general options

TEST_F(OptionBoxTest, TheFieldsShowTheOptionsAndTakeNewOnes) {
    startWithTexts();
    inProgram([] { std::strcpy(dialog::data().szWin, "OLDWINNAME"); });
    inProgram([] { app()->AOptionBox(); });
    EXPECT_TRUE(shows("Text 199"));
    EXPECT_TRUE(shows("OLDWINNAME"));
    EXPECT_TRUE(shows("CODE.DAT"));
    fill("alt+w", "WIN.COM");
    fill("alt+t", "keys.dat");  // upper-cased as the table is looked up
    keys("alt+o");
    EXPECT_FALSE(shows("Text 199"));
    EXPECT_FALSE(shows("Text 102"));
    dialog::DialogData d = copy();
    EXPECT_STREQ(d.szWin, "WIN");
    EXPECT_STREQ(d.byCoTaNam, "KEYS.DAT");  // as GetCodeTab left it
    EXPECT_STREQ(d.CodeTabNam, "C:\\QM\\KEYS.DAT");
    EXPECT_EQ(d.codes.CodeTab[0], 0x0101) << "the table is in force at once";
    quit();
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x18, "WIN", "KEYS.DAT"));
}

// The box opens on its first field, so a name typed at once replaces the Windows name.
TEST_F(OptionBoxTest, ANameTypedAtOnceGoesIntoTheWindowsNameField) {
    startWithTexts();
    inProgram([] { app()->AOptionBox(); });
    type("WINX");
    keys("alt+o");
    EXPECT_FALSE(shows("Text 199"));
    EXPECT_STREQ(copy().szWin, "WINX");
}

TEST_F(OptionBoxTest, TheFieldsHoldElevenAndTwelveCharacters) {
    startWithTexts();
    pc.put_file("C:\\QM\\ABCDEFGH.TAB", std::string(656, '\0'));
    inProgram([] { app()->AOptionBox(); });
    fill("alt+w", "ABCDEFGHIJKLMNO");
    fill("alt+t", "ABCDEFGH.TABXYZ");
    keys("alt+o");
    dialog::DialogData d = copy();
    EXPECT_STREQ(d.szWin, "ABCDEFGHIJK");
    EXPECT_STREQ(d.byCoTaNam, "ABCDEFGH.TAB");
    EXPECT_FALSE(shows("Text 102"));
}

TEST_F(OptionBoxTest, AnUnusableCodeTableGivesText102AndKeepsTheLastOneThatLoaded) {
    startWithTexts();
    inProgram([] { app()->AOptionBox(); });
    fill("alt+t", "KEYS.DAT");
    keys("alt+o");
    const dialog::DialogData loaded = copy();
    ASSERT_STREQ(loaded.byCoTaNam, "KEYS.DAT");
    for (const char* name : {"SHORT.DAT", "MISSING.DAT", "X:\\A.DAT"}) {
        SCOPED_TRACE(name);
        inProgram([] { app()->AOptionBox(); });
        fill("alt+t", name);
        keys("alt+o");
        expectMessage(102);
        dialog::DialogData d = copy();
        EXPECT_STREQ(d.byCoTaNam, "KEYS.DAT");
        EXPECT_STREQ(d.CodeTabNam, loaded.CodeTabNam);
        EXPECT_EQ(std::memcmp(&d.codes, &loaded.codes, sizeof d.codes), 0) << "the table in force stays";
    }
    // The options file names the table that loaded, so the next start works.
    quit();
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x18, "WIN", "KEYS.DAT"));
    start();
    EXPECT_STREQ(copy().byCoTaNam, "KEYS.DAT");
}

TEST_F(OptionBoxTest, EmptyFieldsGiveText202AndChangeNothing) {
    startWithTexts();
    inProgram([] { std::strcpy(dialog::data().byCoTaNam, "CODE.DAT"); });
    struct Case {
        const char *win, *table;  // typed; null: cleared
        int messages;
        const char *winAfter, *tableAfter;
    };
    const Case cases[] = {
        {nullptr, nullptr, 2, "WIN", "CODE.DAT"},
        {nullptr, "KEYS.DAT", 1, "WIN", "KEYS.DAT"},
        {"W386", nullptr, 1, "W386", "KEYS.DAT"},
        {".COM", "CODE.DAT", 1, "W386", "CODE.DAT"},  // nothing left before the extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages);
        inProgram([] { app()->AOptionBox(); });
        fill("alt+w", c.win ? c.win : "");
        fill("alt+t", c.table ? c.table : "");
        keys("alt+o");
        expectMessage(202, c.messages);
        EXPECT_FALSE(shows("Text 199"));
        dialog::DialogData d = copy();
        EXPECT_STREQ(d.szWin, c.winAfter);
        EXPECT_STREQ(d.byCoTaNam, c.tableAfter);
    }
}

TEST_F(OptionBoxTest, CancelAndEscChangeNoOption) {
    startWithTexts();
    for (const char* k : {"alt+c", "Esc"}) {
        inProgram([] { app()->AOptionBox(); });
        fill("alt+w", "OTHER");
        fill("alt+t", "KEYS.DAT");
        keys(k);
        EXPECT_FALSE(shows("Text 199")) << k;
        dialog::DialogData d = copy();
        EXPECT_STREQ(d.szWin, "WIN") << k;
        EXPECT_STREQ(d.byCoTaNam, "CODE.DAT") << k;
        EXPECT_STREQ(d.CodeTabNam, CODE_FILE) << k;
    }
}

// ---- key criteria

// The marks of the five check boxes on the screen, "X" or " " each.
std::string marks(Shell& s) {
    std::string m;
    // The boxes sit at dialog row 4 (screen row 1 + 4 + 4), column 11 + 4 + 2.
    for (int i = 0; i < 5; ++i) m += s.row(9 + i)[17];
    return m;
}

TEST_F(OptionBoxTest, CriteriaFromTheOptionsFileShowAndKeepTheirHigherBits) {
    pc.put_file(OPTIONS_FILE, options(0x38, "WIN", "CODE.DAT"));
    startWithTexts();
    inProgram([] { app()->TOptionBox(); });
    EXPECT_TRUE(shows("Text 203"));
    EXPECT_EQ(marks(*this), "   XX");
    keys("alt+o");
    EXPECT_FALSE(shows("Text 203"));
    EXPECT_EQ(copy().TKrit, 0x38);
    // Turning boxes on and off leaves bit 0x20 alone.
    inProgram([] { app()->TOptionBox(); });
    keys("alt+a");
    keys("alt+e");
    EXPECT_EQ(marks(*this), "X   X");
    keys("alt+o");
    EXPECT_EQ(copy().TKrit, 0x31);
    quit();
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x31, "WIN", "CODE.DAT"));
}

TEST_F(OptionBoxTest, CriteriaStayAfterCancelOrEsc) {
    startWithTexts();
    inProgram([] { dialog::data().TKrit = 0xFF05; });
    for (const char* k : {"alt+c", "Esc"}) {
        inProgram([] { app()->TOptionBox(); });
        EXPECT_EQ(marks(*this), "X X  ") << k;
        keys("alt+b");
        keys("alt+d");
        keys(k);
        EXPECT_FALSE(shows("Text 203")) << k;
        EXPECT_EQ(copy().TKrit, 0xFF05) << k;
    }
}

}  // namespace
}  // namespace shelltest
