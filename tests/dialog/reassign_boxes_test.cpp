// The key reassignment list and its capture dialog in the running program:
// keys captured through the keyboard, the list lines, and what the settings
// file holds afterwards, read back with the settings readers.
#include <cstring>
#include <vector>

#include "dialog/inputchar.h"
#include "dialog/inputsperrta.h"
#include "dialog/keylistbox.h"
#include "dialog/keynames.h"
#include "dialog/qm_dialo.h"
#include "dialog/reassign_boxes.h"
#include "tests/dialog/shell_fixture.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/getcodet.h"
#include "up/makeind0.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

constexpr char SETTINGS[] = "C:\\QM\\USER1.DAT";
constexpr uint16_t F1 = 0x3B;
constexpr uint16_t LCTRL = 0x7020, RCTRL = 0x7010;  // captured with the care mask

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

struct Record {
    uint8_t scan;
    uint16_t stat;
    std::vector<uint16_t> words;
    bool operator==(const Record&) const = default;
    friend void PrintTo(const Record& r, std::ostream* os) {
        *os << std::hex << "(" << int(r.scan) << ", " << r.stat << ", " << r.words.size() << " words)";
    }
};

// The topmost dialog on the desktop that holds a view of type V.
template <class V>
V* findView() {
    for (tv::TView* v : tv::TProgram::deskTop->subViews())
        if (auto* g = dynamic_cast<tv::TGroup*>(v))
            for (tv::TView* w : g->subViews())
                if (auto* hit = dynamic_cast<V*>(w)) return hit;
    return nullptr;
}

// A code table that names letters, F1, F2 and the modifiers, so that the
// list lines tell the entries apart.
std::string codeTable() {
    up::CodeTable t{};
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) t.CodeTab[first[r] + i] = uint16_t(uint8_t(rows[r][i]));
    const char* names[] = {"RShift", "LShift", "RAlt", "LAlt", "RCtrl", "LCtrl", "F1", "F2"};
    for (int i = 0; i < 8; ++i) std::strcpy(t.TaBez[i], names[i]);
    t.CodeTab[0x36] = 256 + 0, t.CodeTab[0x2A] = 256 + 1, t.CodeTab[0x38] = 256 + 3, t.CodeTab[0x1D] = 256 + 5;
    t.CodeTab[0x3B] = 256 + 6, t.CodeTab[0x3C] = 256 + 7;
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}

class ReassignShell : public Shell {
public:
    ReassignShell() { pc.put_file(CODE_FILE, codeTable()); }

    // An empty settings file as the current one, with `records` in its
    // reassignment section when there are any.
    void makeSettings(const std::vector<Record>& records = {}) {
        start();
        int made = -1, written = 0;
        inProgram([&] {
            char menu[up::MENU_PATH_LEN];
            made = up::MakEinD0(SETTINGS, menu);
            std::strcpy(dialog::data().szEiDaNam, SETTINGS);
            if (records.empty()) return;
            std::vector<uint8_t> scans;
            std::vector<uint16_t> stats;
            std::vector<const uint16_t*> words;
            std::vector<int> lens;
            for (const Record& r : records)
                scans.push_back(r.scan), stats.push_back(r.stat), words.push_back(r.words.data()),
                    lens.push_back(int(r.words.size()));
            written = up::SetNBeleg(SETTINGS, scans.data(), stats.data(), words.data(), lens.data(),
                                    int(records.size()), up::NEU);
        });
        ASSERT_EQ(made, 0);
        ASSERT_EQ(written, 0);
    }
    std::vector<Record> readBack() {
        std::vector<Record> v;
        inProgram([&] {
            uint8_t scans[140] = {};
            uint16_t stats[140] = {};
            uint16_t* words[140] = {};
            int lens[140] = {};
            int n = up::GetNBeleg(SETTINGS, scans, stats, words, lens, [](int w) { return new uint16_t[w + 1]; });
            for (int i = 0; i < n; ++i)
                v.push_back({scans[i], stats[i], std::vector<uint16_t>(words[i], words[i] + lens[i])});
            for (uint16_t* w : words) delete[] w;
        });
        return v;
    }
    void openList() {
        inProgram([this] {
            app()->NeuBelegBox();
            listClosed = true;
        });
    }
    std::vector<std::string> lines() {
        std::vector<std::string> v;
        inProgram([&] {
            if (auto* list = findView<dialog::KeyListBox>())
                for (int i = 0; i < list->list()->getCount(); ++i)
                    v.push_back(static_cast<const char*>(list->list()->at(i)));
        });
        return v;
    }
    std::string nameOf(uint8_t scan, uint16_t stat) {
        std::string s;
        inProgram([&] {
            char buf[dialog::KEY_NAME_LEN + 1];
            dialog::VerbalKeys(buf, scan, stat, dialog::KEY_NAME_LEN, dialog::data().codes);
            s = buf;
        });
        return s;
    }
    // From the list: New, then in the capture dialog, whose key text field
    // has the focus first: type `keyText`, go on to the capture field
    // (Shift chord to OK, Tab past the criteria button and Cancel), capture
    // `chord`, go round to OK and press it with Enter.
    void addByKeys(const char* chord, const char* keyText) {
        command(tv::cmYes);
        ASSERT_TRUE(shows("Text 181")) << "the capture dialog is open";
        if (*keyText) type(keyText);
        shiftChord();
        for (int i = 0; i < 3; ++i) keys("Tab");
        if (chord) keys(chord);
        shiftChord();
        shiftChord();
        keys("Enter");
    }
    bool listClosed = false;
};

class ReassignTest : public ::testing::Test, public ReassignShell {};

// Distinct entries: no two alike under their care bits, none on F1 or F2.
std::vector<Record> distinctRecords(int n) {
    std::vector<Record> v;
    for (int i = 0; i < n; ++i) v.push_back({uint8_t(0x10 + i % 0x28), uint16_t(0x7000 + (i / 0x28) * 0x10), {1}});
    return v;
}

TEST_F(ReassignTest, WithoutASettingsFileText169AndNoDialog) {
    start();
    openList();
    EXPECT_TRUE(shows("Text 169"));
    EXPECT_FALSE(shows("Text 178"));
    keys("space");
    EXPECT_TRUE(listClosed);
}

TEST_F(ReassignTest, AnAbsentSectionGivesAnEmptyListAndOkWritesItEmpty) {
    makeSettings();
    openList();
    EXPECT_TRUE(shows("Text 178"));
    EXPECT_TRUE(shows("Text 179"));
    EXPECT_TRUE(lines().empty());
    command(tv::cmOK);
    EXPECT_TRUE(listClosed);
    uint16_t info[8] = {};
    int r = -1;
    inProgram([&] { r = up::GetDatInfo(SETTINGS, info); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(info[5], 1) << "section written with mode 1";
    EXPECT_TRUE(readBack().empty());
    EXPECT_EQ(pc.file(SETTINGS).value_or("").size(), size_t(up::EMPTY_EIDA_SIZE + 6))
        << "mode, then only the end record";
}

TEST_F(ReassignTest, LeftCtrlF1WithBothCtrlKeysAddsTwoEntriesWithTheSameKeys) {
    makeSettings();
    const std::string before = pc.file(SETTINGS).value_or("");
    openList();
    addByKeys("lctrl+F1", "xy");
    EXPECT_FALSE(shows("Text 181")) << "the capture dialog closed";
    EXPECT_EQ(lines(), (std::vector<std::string>{nameOf(F1, LCTRL), nameOf(F1, RCTRL)}));
    EXPECT_NE(nameOf(F1, LCTRL), nameOf(F1, RCTRL));
    EXPECT_TRUE(shows(nameOf(F1, RCTRL).substr(0, 8))) << nameOf(F1, RCTRL);
    EXPECT_EQ(pc.file(SETTINGS), before) << "nothing written before OK";
    command(tv::cmOK);
    ASSERT_TRUE(listClosed);
    const std::vector<uint16_t> xy{0x2D78, 0x1579};
    EXPECT_EQ(readBack(), (std::vector<Record>{{F1, LCTRL, xy}, {F1, RCTRL, xy}}));
}

TEST_F(ReassignTest, AKeyInTheListAlreadyAddsNothingForIt) {
    makeSettings({{F1, LCTRL, {0x1E61}}});
    openList();
    EXPECT_EQ(lines().size(), 1u);
    addByKeys("lctrl+F1", "b");
    EXPECT_EQ(lines(), (std::vector<std::string>{nameOf(F1, LCTRL), nameOf(F1, RCTRL)}));
    command(tv::cmOK);
    EXPECT_EQ(readBack(), (std::vector<Record>{{F1, LCTRL, {0x1E61}}, {F1, RCTRL, {0x3062}}}));
}

TEST(ReassignBoxes, OkWithoutACapturedKeyAddsNothingAndSaysNothing) {
    for (const char* keyText : {"", "ab"}) {
        SCOPED_TRACE(keyText);
        ReassignShell t;
        t.makeSettings();
        t.openList();
        t.addByKeys(nullptr, keyText);
        EXPECT_FALSE(t.shows("Text 184"));
        EXPECT_FALSE(t.shows("Text 181"));
        EXPECT_TRUE(t.lines().empty());
        t.command(tv::cmCancel);
        EXPECT_TRUE(t.listClosed);
    }
}

TEST_F(ReassignTest, ACapturedKeyWithoutKeyTextShowsText184AndAddsNothing) {
    makeSettings();
    openList();
    addByKeys("F1", "");
    EXPECT_TRUE(shows("Text 184"));
    keys("space");
    EXPECT_FALSE(shows("Text 181")) << "the capture dialog closed";
    EXPECT_TRUE(lines().empty());
    command(tv::cmCancel);
    EXPECT_TRUE(listClosed);
}

TEST_F(ReassignTest, DeleteRemovesTheFocusedEntryAndOkWritesTheRest) {
    makeSettings({{0x10, 0x7000, {1}}, {0x11, 0x7000, {2, 3}}, {0x12, 0x7000, {4}}});
    openList();
    inProgram([] {
        if (auto* list = findView<dialog::KeyListBox>()) list->focusItem(1);
    });
    command(tv::cmNo);
    EXPECT_EQ(lines(), (std::vector<std::string>{nameOf(0x10, 0x7000), nameOf(0x12, 0x7000)}));
    int range = -1;
    inProgram([&] {
        if (auto* list = findView<dialog::KeyListBox>()) range = list->range;
    });
    EXPECT_EQ(range, 2);
    command(tv::cmOK);
    EXPECT_EQ(readBack(), (std::vector<Record>{{0x10, 0x7000, {1}}, {0x12, 0x7000, {4}}}));
}

TEST_F(ReassignTest, DeleteOnAnEmptyListDoesNothing) {
    makeSettings();
    openList();
    command(tv::cmNo);
    EXPECT_FALSE(listClosed);
    EXPECT_TRUE(lines().empty());
    command(tv::cmOK);
    EXPECT_TRUE(readBack().empty());
}

TEST_F(ReassignTest, CancelLeavesTheFileByteForByteAfterNewAndDelete) {
    makeSettings({{0x10, 0x7000, {1}}, {0x11, 0x7000, {2}}});
    const std::string before = pc.file(SETTINGS).value_or("");
    openList();
    addByKeys("F1", "z");
    command(tv::cmNo);
    EXPECT_EQ(lines().size(), 2u);
    command(tv::cmCancel);
    EXPECT_TRUE(listClosed);
    EXPECT_EQ(pc.file(SETTINGS), before);
}

// The limits: entries the file takes, and key words of all entries.
TEST(ReassignBoxes, NewStopsAtTheLimitsWithText180) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        const char* keyText;
        bool added;
    };
    const std::vector<Record> full = distinctRecords(138);
    std::vector<Record> manyWords = distinctRecords(10);
    for (Record& r : manyWords) r.words.assign(102, 7);
    const Case cases[] = {
        {"138 entries: one more fits", full, "a", true},
        {"1020 words: three more fit", manyWords, "abc", true},
        {"1020 words: four more would reach 1024", manyWords, "abcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReassignShell t;
        t.makeSettings(c.records);
        t.openList();
        t.addByKeys("F1", c.keyText);
        EXPECT_EQ(t.shows("Text 180"), !c.added);
        if (!c.added) t.keys("space");
        EXPECT_EQ(t.lines().size(), c.records.size() + (c.added ? 1 : 0));
        t.command(tv::cmOK);
        EXPECT_FALSE(t.shows("Text 102")) << "the file takes what the list holds";
        EXPECT_EQ(t.readBack().size(), c.records.size() + (c.added ? 1 : 0));
        if (c.added) {
            SCOPED_TRACE("the next entry or key word is refused");
            t.openList();
            t.addByKeys("F2", "q");
            EXPECT_TRUE(t.shows("Text 180"));
            t.keys("space");
            EXPECT_EQ(t.lines().size(), c.records.size() + 1);
            t.command(tv::cmCancel);
            EXPECT_TRUE(t.listClosed);
        }
    }
}

// A reassignment section of `records` as another writer may leave it, beyond
// what SetNBeleg takes, put into the empty settings file `f`.
std::string withSection(std::string f, const std::vector<Record>& records) {
    auto word = [](uint16_t w) { return std::string{char(w & 0xFF), char(w >> 8)}; };
    std::string section = word(1);
    for (const Record& r : records) {
        section += word(r.scan) + word(r.stat) + word(uint16_t(r.words.size()));
        for (uint16_t w : r.words) section += word(w);
    }
    section += std::string(6, '\0');
    return f.replace(10, 2, section);
}

TEST(ReassignBoxes, AFileWithMoreThanCanBeSavedListsWhatFitsWithText234) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        size_t listed;
    };
    std::vector<Record> manyWords = distinctRecords(20);
    for (Record& r : manyWords) r.words.assign(60, 7);
    const Case cases[] = {
        {"140 entries: 139 fit", distinctRecords(140), 139},
        {"1200 key words: 17 entries stay below 1024", manyWords, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReassignShell t;
        t.makeSettings();
        const std::string f = withSection(t.pc.file(SETTINGS).value_or(""), c.records);
        t.pc.put_file(SETTINGS, f);
        t.openList();
        EXPECT_TRUE(t.shows("Text 234"));
        t.keys("space");
        EXPECT_FALSE(t.shows("Text 234"));
        EXPECT_EQ(t.lines().size(), c.listed);
        // Cancel keeps the file as it is; OK saves what the list shows.
        t.command(tv::cmCancel);
        EXPECT_TRUE(t.listClosed);
        EXPECT_EQ(t.pc.file(SETTINGS), f);
        t.listClosed = false;
        t.openList();
        EXPECT_TRUE(t.shows("Text 234"));
        t.keys("space");
        EXPECT_FALSE(t.shows("Text 234"));
        t.command(tv::cmOK);
        for (int i = 0; i < 20 && !t.listClosed; ++i) t.settle();  // 139 records take a while to write
        EXPECT_TRUE(t.listClosed);
        EXPECT_FALSE(t.shows("Text 102"));
        const std::vector<Record> kept(c.records.begin(), c.records.begin() + long(c.listed));
        EXPECT_EQ(t.readBack(), kept);
    }
}

TEST_F(ReassignTest, TheCriteriaButtonRunsTheKeyCriteriaAndTheFieldsKeepTheirKeys) {
    makeSettings();
    openList();
    EXPECT_NE(statusText().find("Text 110"), std::string::npos) << statusText();
    // The list has the focus first; Tab passes Delete, Cancel and OK to New.
    for (int i = 0; i < 4; ++i) keys("Tab");
    keys("Enter");
    ASSERT_TRUE(shows("Text 181"));
    EXPECT_TRUE(shows("Text 178")) << "the list stays on the screen under it";
    EXPECT_NE(statusText().find("Text 104"), std::string::npos) << "a key field has the focus: " << statusText();
    type("ab");
    shiftChord();
    for (int i = 0; i < 3; ++i) keys("Tab");
    keys("F1");
    shiftChord();
    shiftChord();
    keys("Tab");  // the criteria button
    keys("Enter");
    EXPECT_TRUE(shows("Text 203")) << "the key criteria box";
    command(tv::cmCancel);
    EXPECT_FALSE(shows("Text 203"));
    EXPECT_TRUE(shows("Text 181"));
    int captured = -1, typed = -1;
    inProgram([&] {
        if (auto* f = findView<dialog::InputSperrTa>()) captured = f->iKeyAnz;
        if (auto* f = findView<dialog::InputChar>()) typed = f->iKeyAnz;
    });
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(typed, 2);
    command(tv::cmOK);
    EXPECT_EQ(lines(), std::vector<std::string>{nameOf(F1, 0x7000)});
    command(tv::cmOK);
    EXPECT_EQ(readBack(), (std::vector<Record>{{F1, 0x7000, {0x1E61, 0x3062}}}));
}

}  // namespace
}  // namespace shelltest
