// Creating, choosing and describing the current settings file: the layout of
// the boxes, the files written and the messages shown.
#include <cstring>
#include <string>
#include <vector>

#include "dialog/file_boxes.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"
#include "up/eidaform.h"
#include "up/eidawrit.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

std::string rect(const tv::TRect& r) {
    return "(" + std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," + std::to_string(r.b.x) + "," +
           std::to_string(r.b.y) + ")";
}

// One line per control after the frame, in insertion order; a label names
// the place of its control in that order.
std::vector<std::string> describe(tv::TDialog* d) {
    std::vector<tv::TView*> views;
    for (tv::TView* v : d->subViews())
        if (!dynamic_cast<tv::TFrame*>(v)) views.push_back(v);
    auto place = [&](tv::TView* v) {
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i] == v) return std::to_string(i);
        return std::string("?");
    };
    std::vector<std::string> out;
    for (tv::TView* v : views) {
        std::string s = rect(v->getBounds()) + " ";
        char t[256];
        if (auto* b = dynamic_cast<tv::TButton*>(v)) {
            s += "button " + std::string(b->title) + " " + std::to_string(b->command) +
                 (b->flags == tv::bfNormal ? "" : " not normal");
        } else if (auto* i = dynamic_cast<tv::TInputLine*>(v)) {
            s += "field " + std::to_string(i->maxLen);
        } else if (auto* l = dynamic_cast<tv::TLabel*>(v)) {
            l->getText(t, sizeof t);
            s += "label " + std::string(t) + " -> " + place(l->link);
        } else if (auto* st = dynamic_cast<tv::TStaticText*>(v)) {
            st->getText(t, sizeof t);
            s += "text " + std::string(t);
        } else {
            s += "other";
        }
        out.push_back(s);
    }
    return out;
}

class FileBoxTest : public ShellTest {
protected:
    // Texts with hot keys for the buttons and the name field.
    void startWithTexts() {
        pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {138, "~C~ancel"}, {139, "~N~ame"}, {141, "Replace "},
                                          {142, " by an empty file?"}}));
        start();
    }
    // Opens the new-file (or existing-file) box and types `name` into it.
    void enterName(bool newFile, const char* name) {
        inProgram([newFile] { newFile ? app()->OpenNEiDaBox() : app()->OpenOEiDaBox(); });
        ASSERT_TRUE(shows(newFile ? "Text 136" : "Text 144"));
        keys("alt+n");
        type(name);
        keys("alt+o");
    }
    std::string current() {
        std::string s;
        inProgram([&s] { s = dialog::data().szEiDaNam; });
        return s;
    }
    void setCurrent(const char* path) {
        inProgram([path] { std::strcpy(dialog::data().szEiDaNam, path); });
    }
    // The message box of text n is up; Enter closes it.
    void expectMessage(int n) {
        std::string t = "Text " + std::to_string(n);
        EXPECT_TRUE(shows(t)) << t;
        keys("Enter");
        EXPECT_FALSE(shows(t)) << t;
    }
};

// The message of the box on top of the desktop.
std::string topMessage() {
    auto* box = dynamic_cast<tv::TGroup*>(tv::TProgram::deskTop->current);
    if (!box) return "";
    for (tv::TView* v : box->subViews())
        if (auto* st = dynamic_cast<tv::TStaticText*>(v)) {
            char t[256];
            st->getText(t, sizeof t);
            return t;
        }
    return "";
}

// ---- layout

TEST_F(ShellTest, TheNameBoxesShareTheirLayout) {
    start();
    inProgram([] {
        for (int title : {136, 144}) {
            SCOPED_TRACE(title);
            tv::TDialog* d = dialog::NewEiDaBox(title);
            EXPECT_EQ(rect(d->getBounds()), "(15,5,63,14)");
            EXPECT_EQ(std::string(d->title), "Text " + std::to_string(title));
            EXPECT_EQ(d->helpCtx, 1040);
            EXPECT_EQ(d->dataSize(), 80);
            const std::vector<std::string> expected = {
                "(6,6,22,8) button Text 137 10",
                "(25,6,41,8) button Text 138 11",
                "(4,3,44,4) field 80",
                "(3,2,43,3) label Text 139 -> 2",
            };
            EXPECT_EQ(describe(d), expected);
            EXPECT_TRUE(dynamic_cast<tv::TInputLine*>(d->current));  // the first focus
            tv::destroy(d);
        }
    });
}

TEST_F(ShellTest, TheInformationBoxListsThePresentSectionsFromRowSix) {
    start();
    struct Case {
        uint16_t info[8];
        std::vector<std::string> lines;  // between the path and the summary
        int summary;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 1, 1}, {}, 174},  // the menu blocks are not listed
        {{1, 0, 0x8000, 0, 2, 0, 0, 0},
         {"(6,6,50,7) text Text 163", "(6,7,50,8) text Text 165", "(6,8,50,9) text Text 167"},
         173},
        {{1, 1, 1, 1, 1, 1, 0, 0},
         {"(6,6,50,7) text Text 163", "(6,7,50,8) text Text 164", "(6,8,50,9) text Text 165",
          "(6,9,50,10) text Text 166", "(6,10,50,11) text Text 167", "(6,11,50,12) text Text 168"},
         173},
        {{0, 0, 0, 0, 0, 0xFFFF, 0, 0}, {"(6,6,50,7) text Text 168"}, 173},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        inProgram([&c] {
            tv::TDialog* d = dialog::NewDateiInfoBox("C:\\QM\\A.DAT", c.info);
            EXPECT_EQ(rect(d->getBounds()), "(12,3,68,19)");
            EXPECT_STREQ(d->title, "Text 171");
            EXPECT_EQ(d->helpCtx, 1070);
            std::vector<std::string> expected = {"(3,2,31,3) text Text 172", "(8,3,50,4) text C:\\QM\\A.DAT"};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            expected.push_back("(3,5,50,6) text Text " + std::to_string(c.summary));
            expected.push_back("(20,13,34,15) button Text 137 10");
            EXPECT_EQ(describe(d), expected);
            tv::destroy(d);
        });
    }
}

TEST_F(ShellTest, TheDirectoryTypedMustBeThatOfTheFoundFile) {
    start();
    struct Case {
        const char* typed;
        const char* found;
        bool same;
    };
    const Case cases[] = {
        {"X.DAT", "C:\\QM\\X.DAT", true},         {"C:X.DAT", "C:\\QM\\X.DAT", true},
        {"c:\\qm\\x.dat", "C:\\QM\\X.DAT", true}, {"\\QM\\X.DAT", "C:\\QM\\X.DAT", true},
        {"C:\\OTHER\\X.DAT", "C:\\QM\\X.DAT", false}, {"QM\\X.DAT", "C:\\QM\\X.DAT", false},
    };
    inProgram([&cases] {
        for (const Case& c : cases) EXPECT_EQ(dialog::SameDirectory(c.typed, c.found), c.same) << c.typed;
    });
}

// ---- new settings file

TEST_F(FileBoxTest, ANewNameFoundNowhereGoesBesideTheTextFileAndIsEmpty) {
    startWithTexts();
    enterName(true, "fresh.dat");
    EXPECT_FALSE(shows("Text 136"));
    EXPECT_EQ(current(), "C:\\QM\\FRESH.DAT");
    auto file = pc.file("C:\\QM\\FRESH.DAT");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 184u);
    EXPECT_EQ(file->substr(180), "@QM$");
    // Its information box lists no section.
    inProgram([] { app()->DateiInfoBox(); });
    EXPECT_TRUE(shows("Text 171"));
    EXPECT_TRUE(shows("C:\\QM\\FRESH.DAT"));
    EXPECT_TRUE(shows("Text 174"));
    for (int n = 163; n <= 168; ++n) EXPECT_FALSE(shows("Text " + std::to_string(n))) << n;
    keys("Enter");
    EXPECT_FALSE(shows("Text 171"));
}

// The box opens on its name field, so a name typed at once is the name.
TEST_F(FileBoxTest, ANameTypedAtOnceGoesIntoTheNameField) {
    startWithTexts();
    inProgram([] { app()->OpenNEiDaBox(); });
    type("typed.dat");
    keys("alt+o");
    EXPECT_FALSE(shows("Text 136"));
    EXPECT_EQ(current(), "C:\\QM\\TYPED.DAT");
}

TEST_F(FileBoxTest, AnExistingNameIsEmptiedOnlyAfterTheQuestion) {
    const std::string old(500, 'x');
    struct Case {
        const char* answer;
        bool replaced;
    };
    const Case cases[] = {{"alt+o", true}, {"alt+c", false}, {"Esc", false}};
    startWithTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        pc.put_file("OLD.DAT", old);
        setCurrent("C:\\QM\\BEFORE.DAT");
        enterName(true, "OLD.DAT");
        EXPECT_TRUE(shows("Replace C:\\OLD.DAT by an empty file?"));
        keys(c.answer);
        EXPECT_FALSE(shows("Replace"));
        std::string now = *pc.file("OLD.DAT");
        if (c.replaced) {
            EXPECT_EQ(now.size(), 184u);
            EXPECT_EQ(now.substr(180), "@QM$");
        } else {
            EXPECT_EQ(now, old);
        }
        EXPECT_EQ(current(), c.replaced ? "C:\\OLD.DAT" : "C:\\QM\\BEFORE.DAT");
    }
}

TEST(FileBoxQuestion, TakesAtMostFortyCharactersOfEachPiece) {
    const std::string deep = "C:\\QM\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\OLD.DAT";  // 49 characters
    struct Case {
        std::string first, last;  // texts 141 and 142
        std::string typed;        // the existing file's name
        std::string shown;        // the message (cut at 79 by the box)
    };
    const Case cases[] = {
        {std::string(45, 'q'), std::string(45, 'z'), "OLD.DAT",
         std::string(40, 'q') + "C:\\OLD.DAT" + std::string(29, 'z')},
        {"Q", std::string(45, 'z'), "OLD.DAT", "QC:\\OLD.DAT" + std::string(40, 'z')},
        {"Q", "Z", deep, "Q" + deep.substr(0, 40) + "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Shell s;
        s.pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {139, "~N~ame"}, {141, c.first}, {142, c.last}}));
        s.pc.put_file(c.typed, "x");
        s.start();
        s.inProgram([] { app()->OpenNEiDaBox(); });
        s.keys("alt+n");
        ASSERT_EQ(sim::type_text(s.pc.machine(), c.typed), 0);
        s.settle();
        s.keys("alt+o");
        std::string shown;
        s.inProgram([&shown] { shown = topMessage(); });
        EXPECT_EQ(shown, c.shown);
        s.keys("Esc");
        EXPECT_EQ(s.pc.file(c.typed), "x");
    }
}

TEST(FileBoxFailures, ShowTheirTextAndLeaveTheNameAsTheTableSays) {
    struct Case {
        const char* what;
        const char* typed;
        bool removeTextFile;
        int message;
        const char* after;  // szEiDaNam afterwards
    };
    const Case cases[] = {
        {"empty name", "", false, 140, "C:\\QM\\BEFORE.DAT"},
        {"no directory for it", "NOWHERE.DAT", true, 101, "C:\\QM\\BEFORE.DAT"},
        {"cannot be created", "C:\\NODIR\\X.DAT", false, 143, "C:\\NODIR\\X.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell s;
        s.pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {139, "~N~ame"}}));
        s.start();
        if (c.removeTextFile) s.removeFile(TEXT_FILE);
        s.inProgram([] { std::strcpy(dialog::data().szEiDaNam, "C:\\QM\\BEFORE.DAT"); });
        s.inProgram([] { app()->OpenNEiDaBox(); });
        s.keys("alt+n");
        ASSERT_EQ(sim::type_text(s.pc.machine(), c.typed), 0);
        s.settle();
        s.keys("alt+o");
        const std::string message = "Text " + std::to_string(c.message);
        EXPECT_TRUE(s.shows(message));
        s.keys("Enter");
        EXPECT_FALSE(s.shows(message));
        std::string now;
        s.inProgram([&now] { now = dialog::data().szEiDaNam; });
        EXPECT_EQ(now, c.after);
        EXPECT_FALSE(s.pc.exists("C:\\QM\\NOWHERE.DAT"));
        EXPECT_FALSE(s.pc.exists("NOWHERE.DAT"));
    }
}

TEST_F(FileBoxTest, CancelOrEscCreatesNothing) {
    startWithTexts();
    setCurrent("C:\\QM\\BEFORE.DAT");
    for (const char* k : {"alt+c", "Esc"}) {
        inProgram([] { app()->OpenNEiDaBox(); });
        keys("alt+n");
        type("NEW.DAT");
        keys(k);
        EXPECT_FALSE(shows("Text 136")) << k;
        EXPECT_FALSE(shows("Text 140")) << k;
        EXPECT_FALSE(pc.exists("C:\\QM\\NEW.DAT")) << k;
        EXPECT_EQ(current(), "C:\\QM\\BEFORE.DAT") << k;
    }
}

// ---- existing settings file

TEST_F(FileBoxTest, AnExistingFileIsFoundAlongThePathAndNotExamined) {
    startWithTexts();
    pc.put_file("C:\\QM\\ANY.DAT", "not a settings file");
    enterName(false, "ANY.DAT");
    EXPECT_FALSE(shows("Text 144"));
    EXPECT_FALSE(shows("Text 145"));
    EXPECT_EQ(current(), "C:\\QM\\ANY.DAT");
    EXPECT_EQ(pc.file("C:\\QM\\ANY.DAT"), "not a settings file");
    // The information box reads it and finds no end mark.
    inProgram([] { app()->DateiInfoBox(); });
    expectMessage(170);
    EXPECT_FALSE(shows("Text 171"));
}

TEST_F(FileBoxTest, ANameNotFoundWhereTypedGivesText145) {
    startWithTexts();
    pc.put_file("C:\\QM\\ANY.DAT", "x");
    for (const char* typed : {"C:\\OTHER\\ANY.DAT", "MISSING.DAT", ""}) {
        SCOPED_TRACE(typed);
        setCurrent("C:\\QM\\BEFORE.DAT");
        enterName(false, typed);
        expectMessage(145);
        EXPECT_EQ(current(), "C:\\QM\\BEFORE.DAT");
    }
    // Cancel changes nothing either.
    inProgram([] { app()->OpenOEiDaBox(); });
    keys("alt+n");
    type("ANY.DAT");
    keys("Esc");
    EXPECT_FALSE(shows("Text 144"));
    EXPECT_EQ(current(), "C:\\QM\\BEFORE.DAT");
}

// ---- information box

TEST_F(FileBoxTest, TheInformationBoxNeedsACurrentFile) {
    startWithTexts();
    inProgram([] { app()->DateiInfoBox(); });
    expectMessage(169);
    EXPECT_FALSE(shows("Text 171"));
}

TEST_F(FileBoxTest, TheInformationBoxShowsTheSectionsWritten) {
    startWithTexts();
    enterName(true, "C:\\QM\\INFO.DAT");
    ASSERT_EQ(current(), "C:\\QM\\INFO.DAT");
    inProgram([] {
        const uint8_t scan[1] = {0x1E};
        const uint16_t stat[1] = {0};
        ASSERT_EQ(up::SetFilter(dialog::data().szEiDaNam, scan, stat, 1, up::NEU), 0);
    });
    inProgram([] { app()->DateiInfoBox(); });
    EXPECT_TRUE(shows("Text 173"));
    EXPECT_TRUE(shows("Text 163"));
    EXPECT_NE(row(3 + 6 + 1).find("Text 163"), std::string::npos) << "row 6 of the box";
    for (int n = 164; n <= 168; ++n) EXPECT_FALSE(shows("Text " + std::to_string(n))) << n;
    keys("Enter");
    EXPECT_FALSE(shows("Text 171"));
}

}  // namespace
}  // namespace shelltest
