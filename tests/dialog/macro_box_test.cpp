// The macro file dialog in the running program: keys typed into its key
// text field, the file name, the question before an existing file is
// replaced, and the macro file written, read back word by word.
#include <cctype>
#include <cstring>
#include <vector>

#include "dialog/inputchar.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"
#include "up/eidaform.h"
#include "up/eidaread.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

uint16_t word(const std::string& f, size_t at) { return uint16_t(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8); }

// The macro section of a macro file as written: mode, held-back tail, words.
struct Macro {
    uint16_t mode = 0, rest = 0;
    std::vector<uint16_t> words;
    bool operator==(const Macro&) const = default;
    friend void PrintTo(const Macro& m, std::ostream* os) {
        *os << "mode " << m.mode << " rest " << m.rest << " " << m.words.size() << " words";
    }
};

class MacroShell : public Shell {
public:
    void openBox() {
        inProgram([this] {
            app()->EMakroBox();
            closed = true;
        });
        ASSERT_TRUE(shows("Text 159"));
    }
    // The key text field has the focus first: the keys `chords` go there;
    // the Shift chord leaves it for OK, Tab passes Cancel to the name field,
    // Enter there goes round to the key text field, the Shift chord to OK
    // again, and Enter presses it.
    void record(const std::vector<const char*>& chords, const char* name) {
        for (const char* k : chords) keys(k);
        EXPECT_TRUE(shows("Text 159")) << "Enter and Esc in the key text leave the dialog open";
        shiftChord();
        keys("Tab");
        keys("Tab");
        if (*name) type(name);
        keys("Enter");
        shiftChord();
        keys("Enter");
    }
    // The macro file, checked as a whole: sections 1 to 4 and 6 absent, both
    // menu blocks empty, the end mark.
    Macro macroOf(const std::string& path) {
        Macro m;
        std::string f = pc.file(path).value_or("");
        if (f.size() < 14) {
            ADD_FAILURE() << path << " is missing or short";
            return m;
        }
        m.mode = word(f, 8), m.rest = word(f, 10);
        uint16_t n = word(f, 12);
        EXPECT_EQ(f.size(), size_t(up::EMPTY_EIDA_SIZE + 4 + 2 * n)) << path;
        for (size_t i = 0; i < n && 14 + 2 * i + 1 < f.size(); ++i) m.words.push_back(word(f, 14 + 2 * i));
        uint16_t info[8] = {1, 1, 1, 1, 0, 1, 1, 1};
        int r = -1;
        inProgram([&] { r = up::GetDatInfo(path.c_str(), info); });
        EXPECT_EQ(r, 0) << path;
        EXPECT_EQ(std::vector<uint16_t>(info, info + 8), (std::vector<uint16_t>{0, 0, 0, 0, 1, 0, 0, 0})) << path;
        return m;
    }
    bool showsAnyCase(const std::string& upper) {
        for (int y = 0; y < 25; ++y) {
            std::string r = row(y);
            for (char& ch : r) ch = char(std::toupper(uint8_t(ch)));
            if (r.find(upper) != std::string::npos) return true;
        }
        return false;
    }
    bool closed = false;
};

class MacroTest : public ::testing::Test, public MacroShell {};

TEST(MacroBox, TheKeysTypedAreTheKeyListWithTheWindowsTail) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        std::vector<uint16_t> words;
        uint16_t rest;
    };
    const Case cases[] = {
        {"WIN, Enter, two keys", {"w", "i", "n", "Enter", "a", "b"},
         {0x1177, 0x1769, 0x316E, 0x1C0D, 0x1E61, 0x3062}, 2},
        {"Esc and Enter without WIN", {"a", "Esc", "Enter", "b"}, {0x1E61, 0x011B, 0x1C0D, 0x3062}, 0},
        {"WIN without Enter", {"w", "i", "n"}, {0x1177, 0x1769, 0x316E}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacroShell s;
        s.start();
        s.openBox();
        EXPECT_NE(s.statusText().find("Text 104"), std::string::npos) << "the key text first: " << s.statusText();
        s.record(c.keys, "new.mac");
        EXPECT_TRUE(s.closed);
        EXPECT_FALSE(s.shows("Text 102"));
        EXPECT_FALSE(s.shows("Text 143"));
        // Not found: the name goes to the directory of the text file.
        EXPECT_EQ(s.macroOf("C:\\QM\\NEW.MAC"), (Macro{1, c.rest, c.words}));
        s.inProgram([] { EXPECT_STREQ(dialog::data().szEiDaNam, "") << "no current settings file taken"; });
    }
}

TEST_F(MacroTest, TheWindowsCommandIsCountedAsTypedAndKeptAsSet) {
    start();
    inProgram([] { std::strcpy(dialog::data().szWin, "win"); });
    openBox();
    record({"w", "i", "n", "Enter", "a", "b"}, "win.mac");
    EXPECT_TRUE(closed);
    EXPECT_EQ(macroOf("C:\\QM\\WIN.MAC").rest, 2);
    inProgram([] { EXPECT_STREQ(dialog::data().szWin, "win") << "the options keep the command as the user set it"; });
}

TEST(MacroBox, AnEmptyNameOrKeyTextShowsItsTextAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"no name", {"a"}, "", "Text 140"},
        {"no keys", {}, "x.mac", "Text 162"},
        {"neither", {}, "", "Text 140"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacroShell s;
        s.start();
        s.openBox();
        s.record(c.keys, c.name);
        EXPECT_TRUE(s.shows(c.message));
        s.keys("Enter");
        EXPECT_TRUE(s.closed);
        EXPECT_FALSE(s.pc.exists("C:\\QM\\X.MAC"));
        EXPECT_FALSE(s.pc.exists("C:\\X.MAC"));
    }
}

TEST(MacroBox, AnExistingFileIsReplacedOnlyAfterTheFirstButton) {
    struct Case {
        const char* typed;
        bool yes;
    };
    const Case cases[] = {
        {"old.mac", true},          // found along PATH
        {"old.mac", false},
        {"c:\\qm\\old.mac", true},  // the same directory, typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.yes ? " yes" : " no"));
        MacroShell s;
        s.pc.put_file("C:\\QM\\OLD.MAC", "old content");
        s.start();
        s.openBox();
        s.record({"q"}, c.typed);
        EXPECT_TRUE(s.showsAnyCase("TEXT 141C:\\QM\\OLD.MACTEXT 142")) << "the question names the found file";
        if (!c.yes) s.keys("Tab");  // the second button
        s.keys("Enter");
        EXPECT_TRUE(s.closed);
        if (c.yes)
            EXPECT_EQ(s.macroOf("C:\\QM\\OLD.MAC"), (Macro{1, 0, {0x1071}}));
        else
            EXPECT_EQ(s.pc.file("C:\\QM\\OLD.MAC"), "old content");
    }
}

TEST_F(MacroTest, AFileThatCannotBeCreatedShowsText143) {
    start();
    openBox();
    record({"a"}, "c:\\nodir\\m.mac");
    EXPECT_TRUE(shows("Text 143"));
    keys("Enter");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(pc.exists("C:\\NODIR\\M.MAC"));
}

TEST_F(MacroTest, CancelWritesNothing) {
    start();
    openBox();
    keys("a");
    shiftChord();
    keys("Tab");
    keys("Enter");  // Cancel
    EXPECT_TRUE(closed);
    EXPECT_FALSE(shows("Text 140"));
}

TEST_F(MacroTest, AKeyTextOf1023KeysIsTakenAndThe1024thRefused) {
    start();
    openBox();
    // 1022 keys put into the field as typing would leave them.
    inProgram([] {
        for (tv::TView* v : tv::TProgram::deskTop->subViews())
            if (auto* g = dynamic_cast<tv::TGroup*>(v))
                for (tv::TView* w : g->subViews())
                    if (auto* f = dynamic_cast<dialog::InputChar*>(w)) {
                        for (int i = 0; i < 1022; ++i) f->wKeys[i] = 0x2D78, f->data[i] = 'x';
                        f->data[1022] = 0;
                        f->iKeyAnz = 1022;
                        f->curPos = f->selStart = f->selEnd = 1022;
                    }
    });
    keys("a");
    EXPECT_FALSE(shows("Text 103"));
    keys("b");
    EXPECT_TRUE(shows("Text 103"));
    keys("Enter");
    EXPECT_FALSE(shows("Text 103"));
    record({}, "full.mac");
    EXPECT_TRUE(closed);
    Macro m = macroOf("C:\\QM\\FULL.MAC");
    ASSERT_EQ(m.words.size(), 1023u);
    EXPECT_EQ(m.words[0], 0x2D78);
    EXPECT_EQ(m.words[1022], 0x1E61);
}

}  // namespace
}  // namespace shelltest
