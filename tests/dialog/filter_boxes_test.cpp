// The filter list dialog in the running configuration program: the list
// shown from the settings file, keys captured through the keyboard and
// deleted again, and the filter section written on OK only.
#include <cstring>
#include <string>
#include <vector>

#include "dialog/filter_boxes.h"
#include "dialog/inputsperrta.h"
#include "dialog/keylistbox.h"
#include "dialog/keynames.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

constexpr char EIDA[] = "C:\\QM\\FILTER.DAT";

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

struct Entry {
    uint8_t scan;
    uint16_t stat;
    bool operator==(const Entry&) const = default;
    friend void PrintTo(const Entry& e, std::ostream* os) {
        *os << std::hex << "(" << int(e.scan) << ", " << e.stat << ")";
    }
};
using Entries = std::vector<Entry>;

template <class T>
T* viewIn(tv::TGroup* g) {
    for (tv::TView* v : g->subViews())
        if (auto* t = dynamic_cast<T*>(v)) return t;
    return nullptr;
}

class FilterBoxTest : public ShellTest {
protected:
    // The program with an empty current settings file, letters in the code
    // table and the key criteria `tkrit`.
    void prepare(uint16_t tkrit = 0x18) {
        start();
        setup(tkrit);
    }
    void setup(uint16_t tkrit = 0x18) {
        inProgram([tkrit] {
            dialog::DialogData& d = dialog::data();
            std::strcpy(d.szEiDaNam, EIDA);
            char menu[up::MENU_PATH_LEN];
            ASSERT_EQ(up::MakEinD0(EIDA, menu), 0);
            const char* letters = "qwertyuiop";
            for (int i = 0; letters[i]; ++i) d.codes.CodeTab[0x10 + i] = uint8_t(letters[i]);
            d.TKrit = tkrit;
        });
    }
    void writeFilter(const Entries& e) {
        inProgram([&e] {
            std::vector<uint8_t> scan;
            std::vector<uint16_t> stat;
            for (const Entry& x : e) scan.push_back(x.scan), stat.push_back(x.stat);
            ASSERT_EQ(up::SetFilter(EIDA, scan.data(), stat.data(), int(e.size()), up::NEU), 0);
        });
    }
    Entries fileFilter() {
        Entries e;
        inProgram([&e] {
            uint8_t scan[300];
            uint16_t stat[300];
            int n = up::GetFilterDa(EIDA, scan, stat, 300);
            EXPECT_GE(n, 0);
            for (int i = 0; i < n; ++i) e.push_back({scan[i], stat[i]});
        });
        return e;
    }
    uint16_t filterMode() {
        uint16_t info[8] = {};
        inProgram([&info] { EXPECT_EQ(up::GetDatInfo(EIDA, info), 0); });
        return info[0];
    }
    std::string fileBytes() { return *pc.file(EIDA); }

    // Opens the dialog; its views while it runs.
    void open() {
        inProgram([] { app()->TastSperrBox(); });
        auto* d = dynamic_cast<tv::TDialog*>(tv::TProgram::deskTop->current);
        ASSERT_TRUE(d);
        ASSERT_STREQ(d->title, "Text 175");
        dlg = d;
        list = viewIn<dialog::KeyListBox>(d);
        field = viewIn<dialog::InputSperrTa>(d);
        ASSERT_TRUE(list && field);
        // The list has the focus first; the capture field is the last stop of Tab.
        ASSERT_TRUE(list->getState(tv::sfFocused));
        keys("shift+Tab");
        ASSERT_TRUE(field->getState(tv::sfFocused));
    }
    bool isOpen() { return tv::TProgram::deskTop->current == dlg; }
    Entries entries() {
        Entries v;
        for (int i = 0; i < field->iKeyAnz; ++i) v.push_back({field->byKeyScan[i], field->wKeyStat[i]});
        return v;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> v;
        for (int i = 0; i < list->list()->getCount(); ++i) v.push_back(static_cast<const char*>(list->list()->at(i)));
        return v;
    }
    std::vector<std::string> namesOf(const Entries& e) {
        std::vector<std::string> v;
        inProgram([&] {
            for (const Entry& x : e) {
                char buf[dialog::KEY_NAME_LEN + 1];
                dialog::VerbalKeys(buf, x.scan, x.stat, dialog::KEY_NAME_LEN, dialog::data().codes);
                v.push_back(buf);
            }
        });
        return v;
    }
    // The message box of text n is up; Enter closes it.
    void expectMessage(int n) {
        std::string t = "Text " + std::to_string(n);
        EXPECT_TRUE(shows(t)) << t;
        keys("Enter");
        EXPECT_FALSE(shows(t)) << t;
    }
    // The four characters of the capture field on the screen (the dialog at
    // 12, 2 of the desktop, which starts below the menu bar).
    std::string fieldOnScreen() { return row(1 + 2 + 3).substr(12 + 30, 4); }

    tv::TDialog* dlg = nullptr;
    dialog::KeyListBox* list = nullptr;
    dialog::InputSperrTa* field = nullptr;
};

const Entries THREE{{0x10, 0x7000}, {0x11, 0x7020}, {0x3B, 0x7008}};

TEST_F(FilterBoxTest, TheLayoutFollowsTheTable) {
    prepare();
    inProgram([] {
        dialog::FilterBox b = dialog::NewTastSperrBox();
        tv::TDialog* d = b.dialog;
        EXPECT_EQ(d->getBounds(), tv::TRect(12, 2, 66, 20));
        EXPECT_EQ(d->helpCtx, 1080);
        std::vector<std::string> got;
        for (tv::TView* v : d->subViews()) {
            if (dynamic_cast<tv::TFrame*>(v)) continue;
            tv::TRect r = v->getBounds();
            std::string s = std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," + std::to_string(r.b.x) + "," +
                            std::to_string(r.b.y) + " ";
            if (auto* btn = dynamic_cast<tv::TButton*>(v))
                s += std::string(btn->title) + " " + std::to_string(btn->command) +
                     (btn->flags == tv::bfNormal ? "" : " not normal");
            else if (auto* f = dynamic_cast<dialog::InputSperrTa*>(v))
                s += "capture " + std::to_string(f->iKeyMax) + " " + std::to_string(f->helpCtx);
            else if (auto* l = dynamic_cast<tv::TLabel*>(v)) {
                char t[64];
                l->getText(t, sizeof t);
                s += std::string("label ") + t + (l->link == b.field ? " -> capture" : " -> ?");
            } else if (dynamic_cast<dialog::KeyListBox*>(v))
                s += "list " + std::to_string(static_cast<tv::TListBox*>(v)->numCols);
            else if (dynamic_cast<tv::TScrollBar*>(v))
                s += "bar";
            got.push_back(s);
        }
        const std::vector<std::string> expected = {
            "4,4,34,16 list 1",         "34,4,35,16 bar",          "38,5,51,7 Text 137 10",
            "38,8,51,10 Text 176 12",   "38,11,51,13 Text 149 13", "38,14,51,16 Text 138 11",
            "30,3,34,4 capture 300 910", "3,3,28,4 label Text 177 -> capture",
        };
        EXPECT_EQ(got, expected);
        auto* items = static_cast<tv::TCollection*>(b.list->list());
        EXPECT_EQ(items->limit, 10);
        EXPECT_EQ(items->delta, 5);
        tv::destroy(d);
    });
}

TEST_F(FilterBoxTest, TheListShowsTheFilterOfTheFile) {
    prepare();
    writeFilter(THREE);
    open();
    EXPECT_EQ(entries(), THREE);
    EXPECT_EQ(lines(), namesOf(THREE));
    EXPECT_EQ(list->range, 3);
    EXPECT_TRUE(shows(namesOf(THREE)[1].substr(0, 20)));
    command(tv::cmCancel);
    EXPECT_FALSE(shows("Text 175"));
}

TEST_F(FilterBoxTest, CtrlF1WithBothCtrlKeysAddsTwoLinesAndOkWritesThem) {
    prepare(0x18);
    open();
    keys("lctrl+F1");
    const Entries both{{0x3B, 0x7020}, {0x3B, 0x7010}};
    EXPECT_EQ(entries(), both);
    EXPECT_EQ(lines(), namesOf(both));
    EXPECT_TRUE(fileFilter().empty()) << "nothing is written before OK";
    command(tv::cmOK);
    EXPECT_FALSE(shows("Text 175"));
    EXPECT_EQ(fileFilter(), both);
    EXPECT_EQ(filterMode(), up::NEU);
}

TEST_F(FilterBoxTest, CancelLeavesTheFileAsItWas) {
    prepare();
    writeFilter(THREE);
    std::string before = fileBytes();
    open();
    keys("w");
    keys("ctrl+e");
    EXPECT_EQ(lines().size(), 6u) << "w, and e with each Ctrl key";
    command(tv::cmNo);
    EXPECT_EQ(lines().size(), 5u);
    command(tv::cmCancel);
    EXPECT_FALSE(shows("Text 175"));
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(FilterBoxTest, DeleteRemovesTheFocusedLineAndItsEntry) {
    prepare();
    writeFilter(THREE);
    open();
    // Leave the capture field with both Shift keys, then pick the middle line.
    keys("lshift+rshift");
    ASSERT_TRUE(list->getState(tv::sfFocused));
    keys("Home");
    keys("Down");
    ASSERT_EQ(list->focused, 1);
    // The Delete button at (38, 11) of the dialog, below the menu bar.
    mouseDown(12 + 40, 1 + 2 + 11, tv::mbLeftButton);
    ASSERT_TRUE(isOpen()) << "the dialog runs again";
    const Entries rest{THREE[0], THREE[2]};
    EXPECT_EQ(entries(), rest);
    EXPECT_EQ(lines(), namesOf(rest));
    EXPECT_EQ(list->range, 2);
    command(tv::cmOK);
    EXPECT_EQ(fileFilter(), rest);
}

TEST_F(FilterBoxTest, DeletingTheLastLineClearsTheSymbolOfTheField) {
    prepare(0);
    writeFilter({THREE[0]});
    open();
    keys("e");
    EXPECT_EQ(fieldOnScreen().find('e') != std::string::npos, true) << fieldOnScreen();
    EXPECT_EQ(list->focused, 1);
    command(tv::cmNo);
    EXPECT_STREQ(field->data, "");
    EXPECT_EQ(fieldOnScreen().find('e'), std::string::npos) << fieldOnScreen();
    EXPECT_EQ(entries(), Entries{THREE[0]});
    // Deleting a line that is not the last keeps the symbol.
    keys("r");
    keys("lshift+rshift");
    keys("Home");
    command(tv::cmNo);
    EXPECT_STREQ(field->data, "r");
    EXPECT_EQ(entries(), (Entries{{0x13, 0x7000}}));
    command(tv::cmCancel);
}

TEST_F(FilterBoxTest, DeleteOnAnEmptyListAndOkWriteAnEmptySection) {
    prepare();
    writeFilter({THREE[0]});
    open();
    command(tv::cmNo);
    command(tv::cmNo);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(list->range, 0);
    command(tv::cmOK);
    EXPECT_TRUE(fileFilter().empty());
    EXPECT_EQ(filterMode(), up::NEU) << "the section is there, with no entries";
}

TEST_F(FilterBoxTest, KeysAfterTheCriteriaFollowTheNewCriteria) {
    prepare(0x18);
    open();
    command(tv::cmYes);
    EXPECT_TRUE(shows("Text 203"));
    EXPECT_TRUE(shows("Text 175")) << "the filter dialog stays on the screen";
    // Both Ctrl keys (the fifth box) off; the boxes follow the buttons.
    keys("shift+Tab");
    for (int i = 0; i < 4; ++i) keys("Down");
    keys("space");
    command(tv::cmOK);
    EXPECT_FALSE(shows("Text 203"));
    uint16_t tkrit = 0;
    inProgram([&tkrit] { tkrit = dialog::data().TKrit; });
    EXPECT_EQ(tkrit, 0x08);
    ASSERT_TRUE(isOpen());
    ASSERT_TRUE(field->getState(tv::sfFocused));
    keys("lctrl+F1");
    EXPECT_EQ(entries(), (Entries{{0x3B, 0x7020}}));
    command(tv::cmOK);
    EXPECT_EQ(fileFilter(), (Entries{{0x3B, 0x7020}}));
}

TEST_F(FilterBoxTest, AFullListTakesNoMoreKeys) {
    prepare();
    Entries full;
    for (int i = 0; i < 300; ++i) full.push_back({uint8_t(1 + i % 100), uint16_t(0x7000 + i / 100)});
    writeFilter(full);
    open();
    EXPECT_EQ(lines().size(), 300u);
    keys("q");
    expectMessage(103);
    EXPECT_EQ(lines().size(), 300u);
    EXPECT_EQ(field->iKeyAnz, 300);
    command(tv::cmOK);
    EXPECT_EQ(fileFilter(), full);
}

TEST_F(FilterBoxTest, AnUnreadableFilterStartsEmpty) {
    prepare();
    pc.put_file(EIDA, std::string("\x01\x00\x20\x00", 4));  // 32 entries announced, none there
    open();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(field->iKeyAnz, 0);
    command(tv::cmCancel);
}

TEST_F(FilterBoxTest, NoFileAndAFailedWriteShowTheirMessages) {
    start();
    inProgram([] { app()->TastSperrBox(); });
    expectMessage(169);
    EXPECT_FALSE(shows("Text 175"));

    setup();
    open();
    keys("q");
    removeFile(EIDA);
    command(tv::cmOK);
    expectMessage(102);
    EXPECT_FALSE(shows("Text 175"));
    EXPECT_FALSE(pc.file(EIDA));
}

}  // namespace
}  // namespace shelltest
