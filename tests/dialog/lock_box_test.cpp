// The keyboard lock dialog in the running configuration program: the lock
// hot key with its modifiers, the mouse flag and the after-login keys read
// from the settings file, changed through the keyboard and written on OK.
#include <cstring>
#include <string>
#include <vector>

#include "dialog/inputchar.h"
#include "dialog/lock_box.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"

namespace shelltest {
namespace {

using dialog::TQmDial;
using dialog::VerriegelRec;
using Words = std::vector<uint16_t>;

constexpr char EIDA[] = "C:\\QM\\LOCK.DAT";

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

// What the settings file holds of the keyboard lock.
struct Lock {
    int n;
    Words words;
    int16_t scan;
    uint16_t stat;
    int16_t mouse;
    int16_t rest;
    bool operator==(const Lock&) const = default;
    friend void PrintTo(const Lock& l, std::ostream* os) {
        *os << std::hex << "{n " << l.n << ", scan " << l.scan << ", stat " << l.stat << ", mouse " << l.mouse
            << ", rest " << l.rest << ", words";
        for (uint16_t w : l.words) *os << " " << w;
        *os << "}";
    }
};

class LockBoxTest : public ShellTest {
protected:
    // Texts with hot keys for the labels and buttons, an empty settings
    // file, a code table with a few letters.
    void prepare() {
        pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {138, "~C~ancel"}, {160, "~K~eys"}, {194, "~H~ot key"},
                                          {196, "Mo~u~se"}, {197, "~M~odifiers"}}));
        start();
        inProgram([] {
            dialog::DialogData& d = dialog::data();
            std::strcpy(d.szEiDaNam, EIDA);
            std::strcpy(d.szWin, "WIN");
            d.codes.CodeTab[0x26] = 'l';
            d.codes.CodeTab[0x1E] = 'a';
            d.codes.CodeTab[0x2C] = up::CODE_NAMED + 1;  // a key known by a name only
            d.codes.CodeTab[0x0F] = up::CODE_NAMED + 6;  // Tab, by its name as in the supplied table
        });
        emptyFile();
    }
    void emptyFile() {
        inProgram([] {
            char menu[up::MENU_PATH_LEN];
            ASSERT_EQ(up::MakEinD0(EIDA, menu), 0);
        });
    }
    void writeLock(const Words& w, int scan, uint16_t stat, int16_t mouse, int16_t rest = 0) {
        inProgram([&] { ASSERT_EQ(up::SetEiVer(EIDA, w.data(), int(w.size()), scan, stat, mouse, rest, up::NEU), 0); });
    }
    Lock fileLock() {
        Lock l{};
        inProgram([&l] {
            uint16_t w[1024] = {};
            l.n = up::GetEiVer(EIDA, w, 1024, l.scan, l.stat, l.mouse, l.rest);
            for (int i = 0; i < l.n; ++i) l.words.push_back(w[i]);
        });
        return l;
    }
    std::string fileBytes() { return *pc.file(EIDA); }

    // Opens the dialog; `message`: the number of a message shown over it
    // first, closed with Enter.
    void open(int message = 0) {
        inProgram([] { app()->VerriegelBox(); });
        if (message) expectMessage(message);
        dlg = dynamic_cast<tv::TDialog*>(tv::TProgram::deskTop->current);
        ASSERT_TRUE(dlg);
        ASSERT_STREQ(dlg->title, "Text 185");
        std::vector<dialog::InputChar*> fields;
        for (tv::TView* v : dlg->subViews())
            if (auto* f = dynamic_cast<dialog::InputChar*>(v)) fields.push_back(f);
        ASSERT_EQ(fields.size(), 2u);
        hotKey = fields[0], keyText = fields[1];
    }
    bool isOpen() { return !pc.finished() && tv::TProgram::deskTop->current == dlg; }
    VerriegelRec record() {
        VerriegelRec rec;
        std::memset(&rec, 0x55, sizeof rec);
        inProgram([&] { dlg->getData(&rec); });
        return rec;
    }
    // Marks the modifier boxes of `items` (ascending) through the keyboard.
    void markModifiers(std::initializer_list<int> items) {
        keys("alt+m");
        int at = 0;
        for (int k : items) {
            for (; at < k; ++at) keys("Down");
            keys("space");
        }
    }
    void expectMessage(int n) {
        std::string t = "Text " + std::to_string(n);
        EXPECT_TRUE(shows(t)) << t;
        keys("Enter");
        EXPECT_FALSE(shows(t)) << t;
    }

    tv::TDialog* dlg = nullptr;
    dialog::InputChar* hotKey = nullptr;
    dialog::InputChar* keyText = nullptr;
};

constexpr int RSHIFT = 0, LSHIFT = 1, LALT = 3, LCTRL = 5;

TEST_F(LockBoxTest, TheLayoutAndTheRecordFollowTheTables) {
    prepare();
    inProgram([] {
        dialog::LockBox b = dialog::NewVerriegelBox();
        tv::TDialog* d = b.dialog;
        EXPECT_EQ(d->getBounds(), tv::TRect(10, 3, 68, 20));
        EXPECT_EQ(d->helpCtx, 1100);
        EXPECT_EQ(d->dataSize(), 146);
        std::vector<tv::TView*> views;
        for (tv::TView* v : d->subViews())
            if (!dynamic_cast<tv::TFrame*>(v)) views.push_back(v);
        auto place = [&](tv::TView* v) {
            for (size_t i = 0; i < views.size(); ++i)
                if (views[i] == v) return std::to_string(i);
            return std::string("?");
        };
        std::vector<std::string> got;
        for (tv::TView* v : views) {
            tv::TRect r = v->getBounds();
            std::string s = std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," + std::to_string(r.b.x) + "," +
                            std::to_string(r.b.y) + " ";
            char t[64];
            if (auto* btn = dynamic_cast<tv::TButton*>(v))
                s += std::string(btn->title) + " " + std::to_string(btn->command) +
                     (btn->flags == tv::bfNormal ? "" : " not normal");
            else if (auto* f = dynamic_cast<dialog::InputChar*>(v))
                s += "keys " + std::to_string(f->maxLen) + " " + std::to_string(f->wTabCode) + " " +
                     std::to_string(f->helpCtx);
            else if (auto* l = dynamic_cast<tv::TLabel*>(v)) {
                l->getText(t, sizeof t);
                s += std::string("label ") + t + " -> " + place(l->link);
            } else if (auto* c = dynamic_cast<tv::TCluster*>(v)) {
                s += dynamic_cast<tv::TRadioButtons*>(v) ? "radio" : "check";
                for (int i = 0; i < c->itemCount(); ++i) s += std::string(" ") + c->itemText(i);
            }
            got.push_back(s);
        }
        const std::vector<std::string> expected = {
            "46,5,50,6 keys 2 3849 930",
            "45,3,54,4 label ~H~ot key -> 0",
            "45,4,54,5 label Text 195 -> 0",
            "4,8,44,10 radio Text 192 Text 193",
            "3,7,44,8 label Mo~u~se -> 3",
            "4,12,54,13 keys 140 231 930",
            "3,11,53,12 label ~K~eys -> 5",
            "7,14,23,16 ~O~K 10",
            "34,14,50,16 ~C~ancel 11",
            "4,3,44,6 check Text 186 Text 187 Text 188 Text 189 Text 190 Text 191",
            "3,2,44,3 label ~M~odifiers -> 9",
        };
        EXPECT_EQ(got, expected);
        tv::destroy(d);
    });
}

TEST_F(LockBoxTest, KeyTextsShowEnterTabEscAndCharacterlessKeysAsSymbols) {
    prepare();
    const Words w{0x1E61, 0x1C0D, 0x0F09, 0x011B, 0x3F00, 0x3042};
    char text[8];
    dialog::KeyTextOf(w.data(), int(w.size()), text);
    EXPECT_EQ(std::string(text), "a\xDD\xE7\xEE\xB1" "B");
}

TEST_F(LockBoxTest, TheDialogShowsTheFileAndOkWritesItBackUnchanged) {
    prepare();
    const Words w{0x1E61, 0x1C0D, 0x0F09, 0x011B, 0x3F00};
    writeLock(w, 0x26, 0x7820, 1);
    const Lock before = fileLock();
    open();
    VerriegelRec rec = record();
    EXPECT_STREQ(rec.hotKey, "l");
    EXPECT_EQ(rec.mouse, 1);
    EXPECT_EQ(std::string(rec.keys), "a\xDD\xE7\xEE\xB1");
    EXPECT_EQ(rec.modifiers, 0x7820);
    EXPECT_EQ(hotKey->iKeyAnz, 1);
    EXPECT_EQ(hotKey->wKeys[0], 0x2601) << "make code and character byte 1";
    EXPECT_EQ(keyText->iKeyAnz, 5);
    EXPECT_TRUE(shows("a\xDD\xE7\xEE\xB1"));
    keys("alt+o");
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(shows("Text 198"));
    EXPECT_EQ(fileLock(), before);
    EXPECT_EQ(before, (Lock{5, w, 0x26, 0x7820, 1, 0}));
}

TEST_F(LockBoxTest, TheHotKeyNeedsModifiersACharacterAndATableCharacter) {
    prepare();
    struct Case {
        const char* what;
        std::initializer_list<int> modifiers;
        const char* key;  // typed over the hot key of the file; null: deleted
        bool refused;     // text 198, nothing written
        int16_t scan;
        uint16_t stat;
    };
    const Case cases[] = {
        {"left Ctrl and L", {LCTRL}, "l", false, 0x26, 0x7820},
        {"both Shift keys and L", {RSHIFT, LSHIFT}, "l", false, 0x26, 0x7803},
        {"left Shift and L", {LSHIFT}, "l", true, 0, 0},
        {"no modifier and L", {}, "l", true, 0, 0},
        {"left Alt and F5", {LALT}, "F5", true, 0, 0},
        {"left Ctrl and a key known by name", {LCTRL}, "z", true, 0, 0},
        {"left Shift and no key", {LSHIFT}, nullptr, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFile();
        writeLock({}, 0x1E, 0x7800, 1);  // A, no modifier marked
        std::string before = fileBytes();
        open();
        ASSERT_STREQ(record().hotKey, "a");
        markModifiers(c.modifiers);
        keys("alt+h");
        keys(c.key ? c.key : "Backspace");
        EXPECT_EQ(hotKey->iKeyAnz, c.key ? 1 : 0);
        keys("alt+o");
        if (c.refused) {
            expectMessage(198);
            EXPECT_EQ(fileBytes(), before);
            ASSERT_TRUE(isOpen()) << "the dialog stays open with what was typed";
            EXPECT_EQ(hotKey->iKeyAnz, 1);
            keys("alt+c");
        } else {
            EXPECT_FALSE(shows("Text 198"));
            Lock l = fileLock();
            EXPECT_EQ(l.scan, c.scan);
            EXPECT_EQ(l.stat, c.stat);
            EXPECT_EQ(l.mouse, 1);
        }
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(fileBytes() == before, c.refused);
    }
}

TEST_F(LockBoxTest, TabInTheEmptyHotKeyFieldIsRefusedOnOkAndNothingTypedIsLost) {
    prepare();
    open();
    ASSERT_TRUE(hotKey->getState(tv::sfFocused)) << "the dialog opens on the hot key field";
    EXPECT_EQ(statusText(), "Text 104") << "the key field's hint says how to leave it";
    keys("Tab");  // recorded as the hot key, and the focus moves on
    EXPECT_EQ(hotKey->iKeyAnz, 1);
    EXPECT_FALSE(hotKey->getState(tv::sfFocused));
    markModifiers({LCTRL});
    keys("alt+u");
    keys("Down");
    keys("alt+k");
    type("ab");
    std::string before = fileBytes();
    keys("alt+o");
    expectMessage(198);
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(fileBytes(), before);
    VerriegelRec rec = record();
    EXPECT_EQ(std::string(rec.keys), "ab");
    EXPECT_EQ(rec.mouse, 1);
    EXPECT_EQ(rec.modifiers & 0x3F, 0x20);
    EXPECT_EQ(keyText->iKeyAnz, 2);
    // The Tab taken out again, the hot key typed: OK writes everything.
    keys("alt+h");
    keys("Backspace");
    type("l");
    keys("alt+o");
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(shows("Text 198"));
    EXPECT_EQ(fileLock(), (Lock{2, {0x1E61, 0x3062}, 0x26, 0x7820, 1, 0}));
}

TEST_F(LockBoxTest, AnEmptyHotKeyFieldRemovesTheHotKeyAndWritesMouseAndKeys) {
    prepare();
    writeLock({}, 0x26, 0x7820, 0);
    open();
    keys("alt+h");
    keys("Backspace");
    EXPECT_EQ(hotKey->iKeyAnz, 0);
    keys("alt+u");
    keys("Down");
    keys("alt+k");
    type("win\nab");
    EXPECT_EQ(std::string(record().keys), "win\xDD" "ab");
    keys("alt+o");
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(shows("Text 198"));
    const Words typed{0x1177, 0x1769, 0x316E, 0x1C0D, 0x1E61, 0x3062};
    EXPECT_EQ(fileLock(), (Lock{6, typed, -1, 0, 1, 2})) << "two keys after the Enter that starts Windows";
}

TEST_F(LockBoxTest, CancelWritesNothing) {
    prepare();
    writeLock({0x1E61}, 0x26, 0x7820, 0);
    std::string before = fileBytes();
    open();
    markModifiers({RSHIFT});
    keys("alt+k");
    type("x");
    keys("alt+c");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(LockBoxTest, TheKeyTextFieldTakes139Keys) {
    prepare();
    writeLock(Words(139, 0x1E61), 0x26, 0x7820, 1);
    open();
    VerriegelRec rec = record();
    EXPECT_EQ(keyText->iKeyAnz, 139);
    EXPECT_EQ(std::string(rec.keys), std::string(139, 'a'));
    EXPECT_STREQ(rec.hotKey, "l");
    // The field takes no 140th key: a click into it (at 4, 12 of the
    // dialog, below the menu bar) puts the cursor at the end.
    mouseDown(10 + 4 + 40, 1 + 3 + 12, tv::mbLeftButton);
    ASSERT_TRUE(keyText->getState(tv::sfFocused));
    type("x");
    expectMessage(103);
    EXPECT_EQ(keyText->iKeyAnz, 139);
    keys("alt+c");
}

// A settings file whose after-login list has `n` words a, b, c, ... (more
// than SetEiVer writes), the hot key L with left Ctrl and the mouse flag.
std::string longLockFile(const std::string& written, int n) {
    constexpr size_t COUNT_AT = 16;  // filter mode, hot key, mouse, list mode and tail come first
    size_t words = size_t(uint8_t(written[COUNT_AT])) | size_t(uint8_t(written[COUNT_AT + 1])) << 8;
    std::string f = written.substr(0, COUNT_AT);
    f += char(n & 0xFF), f += char(n >> 8);
    for (int i = 0; i < n; ++i) f += char('a' + i % 26), f += char(0x1E);
    return f + written.substr(COUNT_AT + 2 + 2 * words);
}

TEST_F(LockBoxTest, ALongerListIsCutToTheFieldWithAMessageAndTheHotKeyAndMouseStay) {
    prepare();
    for (int n : {140, 1024, 3000}) {
        SCOPED_TRACE(n);
        emptyFile();
        writeLock({0x1E61}, 0x26, 0x7820, 1, 0);
        pc.put_file(EIDA, longLockFile(fileBytes(), n));
        Words first;
        for (int i = 0; i < 139; ++i) first.push_back(uint16_t(0x1E00 | ('a' + i % 26)));
        open(233);
        VerriegelRec rec = record();
        EXPECT_EQ(keyText->iKeyAnz, 139);
        EXPECT_EQ(Words(keyText->wKeys, keyText->wKeys + 139), first);
        EXPECT_EQ(std::string(rec.keys).size(), 139u);
        EXPECT_EQ(std::string(rec.keys).substr(0, 3), "abc");
        EXPECT_STREQ(rec.hotKey, "l");
        EXPECT_EQ(hotKey->iKeyAnz, 1);
        EXPECT_EQ(rec.mouse, 1);
        EXPECT_EQ(rec.modifiers, 0x7820);
        // OK keeps what the dialog shows: the hot key, the mouse flag and
        // the first 139 keys.
        keys("alt+o");
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(shows("Text 198"));
        EXPECT_EQ(fileLock(), (Lock{139, first, 0x26, 0x7820, 1, 0}));
    }
}

TEST_F(LockBoxTest, AHotKeyKnownOnlyByANameOpensEmpty) {
    prepare();
    writeLock({}, 0x2C, 0x7820, 0);
    open();
    EXPECT_STREQ(record().hotKey, "");
    EXPECT_EQ(hotKey->iKeyAnz, 0);
    EXPECT_EQ(record().modifiers, 0x7820);
    keys("alt+c");
}

TEST_F(LockBoxTest, NoFileAndAFailedWriteShowTheirMessages) {
    prepare();
    inProgram([] { dialog::data().szEiDaNam[0] = 0; });
    inProgram([] { app()->VerriegelBox(); });
    expectMessage(169);
    EXPECT_FALSE(shows("Text 185"));

    inProgram([] { std::strcpy(dialog::data().szEiDaNam, EIDA); });
    open();
    removeFile(EIDA);
    keys("alt+o");
    expectMessage(102);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(pc.file(EIDA));
}

}  // namespace
}  // namespace shelltest
