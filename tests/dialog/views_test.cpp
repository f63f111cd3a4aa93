// The custom views in a dialog on the virtual PC: the key text field, the
// key-capture field with its key list, the Enter-as-Tab field and the status
// line hints.
#include <cstring>
#include <vector>

#include "dialog/commands.h"
#include "dialog/inputchar.h"
#include "dialog/inputlinecr.h"
#include "dialog/inputsperrta.h"
#include "dialog/keylistbox.h"
#include "dialog/keynames.h"
#include "dialog/listcollection.h"
#include "tests/dialog/dialog_fixture.h"

using namespace tv;
using dialog::InputChar;
using dialog::InputSperrTa;
using dialogtest::DialogTest;

namespace {

// Notes the key-added records broadcast in its dialog (inserted before the list).
class KeyAddedSpy : public TView {
public:
    explicit KeyAddedSpy(std::vector<dialog::KeyAdded>& seen) : TView(TRect(0, 0, 1, 1)), seen(seen) {
        eventMask |= evBroadcast;
    }
    void handleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == dialog::cmKeyAdded)
            seen.push_back(*static_cast<dialog::KeyAdded*>(e.message.infoPtr));
    }
    std::vector<dialog::KeyAdded>& seen;
};

// Whether character i of the field's text is the symbol of its word i.
::testing::AssertionResult aligned(const InputChar& f) {
    int len = int(std::strlen(f.data));
    if (len != f.iKeyAnz) return ::testing::AssertionFailure() << "text " << len << " keys " << f.iKeyAnz;
    for (int i = 0; i < len; ++i)
        if (uint8_t(f.data[i]) != (dialog::DisplayCode(f.wKeys[i], f.wTabCode) & 0xFF))
            return ::testing::AssertionFailure() << "position " << i;
    return ::testing::AssertionSuccess();
}

std::vector<uint16_t> words(const InputChar& f) { return std::vector<uint16_t>(f.wKeys, f.wKeys + f.iKeyAnz); }

// ------------------------------------------------------------ InputChar

class InputCharTest : public DialogTest {
protected:
    // A key text field (maxLen 140, tab code 0xE7) and a plain field after it.
    void openChar(int maxLen = 140, uint16_t tabCode = 0x00E7) {
        open([=, this](TDialog& dlg) {
            field = new InputChar(TRect(3, 3, 60, 4), maxLen, tabCode);
            field->helpCtx = dialog::hcMacroKeys;
            dlg.insert(field);
            next = new TInputLine(TRect(3, 6, 30, 7), 20);
            dlg.insert(next);
        });
    }
    // Sets the field's text and words from outside, as a dialog does before it runs.
    void preset(const std::vector<uint16_t>& keys, int selStart, int selEnd, int cursor) {
        inProgram([=, this] {
            field->iKeyAnz = int(keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                field->wKeys[i] = keys[i];
                field->data[i] = char(dialog::DisplayCode(keys[i], field->wTabCode));
            }
            field->data[keys.size()] = 0;
            field->selStart = selStart, field->selEnd = selEnd, field->curPos = cursor;
        });
    }
    InputChar* field = nullptr;
    TInputLine* next = nullptr;
};

TEST_F(InputCharTest, EnterEscTabAndF1AreRecordedAndShownAsSymbols) {
    openChar();
    for (const char* k : {"Enter", "Esc", "Tab", "F1"}) keys(k);
    EXPECT_TRUE(dialogOpen()) << "Enter and Esc do not close the dialog";
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1C0D, 0x011B, 0x0F09, 0x3B00}));
    EXPECT_STREQ(field->data, "\xDD\xEE\xE7\xB1");
    EXPECT_TRUE(field->getState(sfFocused)) << "Tab with another tab code stays in the field";
    EXPECT_NE(row(5).find("\xDD\xEE\xE7\xB1"), std::string::npos) << row(5);
}

TEST_F(InputCharTest, ATabCodeOfTabRecordsTabAndMovesOn) {
    openChar(2, kbTab);  // the one-key field of the lock dialog
    keys("Tab");
    EXPECT_EQ(words(*field), std::vector<uint16_t>{kbTab});
    EXPECT_STREQ(field->data, "\x09");
    EXPECT_TRUE(next->getState(sfFocused));
    EXPECT_TRUE(dialogOpen());
}

TEST_F(InputCharTest, BackspaceRemovesTheLastKeyAndDeleteAtTheEndNothing) {
    openChar();
    type("abc");
    keys("Backspace");
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_STREQ(field->data, "ab");
    keys("del");
    keys("kp.");  // Delete of the keypad, NumLock off
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_STREQ(field->data, "ab");
}

TEST_F(InputCharTest, TwoSpacesInARowLeaveOne) {
    openChar();
    type("a  b");
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1E61, 0x3920, 0x3062}));
    EXPECT_STREQ(field->data, "a b");
}

TEST_F(InputCharTest, EditsAtTheCursorAndOverSelectionsKeepTextAndKeysInStep) {
    openChar();
    const uint16_t x = 0x2D78, y = 0x1579, z = 0x2C7A, q = 0x1071, sp = kbSpace;
    struct Case {
        const char* name;
        std::vector<uint16_t> before;
        int selStart, selEnd, cursor;
        uint16_t key;
        std::vector<uint16_t> after;
    };
    const Case cases[] = {
        {"typing replaces all", {x, y, z}, 0, 3, 3, q, {q}},
        {"typing replaces the middle", {x, y, z}, 1, 2, 2, q, {x, q, z}},
        {"Enter replaces the middle", {x, y, z}, 1, 2, 2, kbEnter, {x, kbEnter, z}},
        {"Backspace removes the selection only", {x, y, z}, 0, 2, 2, kbBack, {z}},
        {"Delete removes the selection only", {x, y, z}, 1, 3, 3, kbDel, {x}},
        {"Delete inside removes the key at the cursor", {x, y, z}, 1, 1, 1, kbDel, {x, z}},
        {"Backspace inside removes the key before it", {x, y, z}, 2, 2, 2, kbBack, {x, z}},
        {"Backspace at the start does nothing", {x, y, z}, 0, 0, 0, kbBack, {x, y, z}},
        {"a key inside goes before the key at the cursor", {x, y, z}, 1, 1, 1, q, {x, q, y, z}},
        {"a space after a space is refused", {x, sp, y}, 2, 2, 2, sp, {x, sp, y}},
        {"a space before a space is refused", {x, sp, y}, 1, 1, 1, sp, {x, sp, y}},
        {"a refused space still removes the selection", {x, sp, y, z}, 2, 3, 3, sp, {x, sp, z}},
        {"a space between other keys is taken", {x, y}, 1, 1, 1, sp, {x, sp, y}},
        {"a grey key loses its E0h byte", {x, y, z}, 3, 3, 3, 0x48E0, {x, y, z, 0x4800}},
        {"Shift+Tab is recorded", {x, y, z}, 3, 3, 3, kbShiftTab, {x, y, z, kbShiftTab}},
    };
    for (const Case& c : cases) {
        preset(c.before, c.selStart, c.selEnd, c.cursor);
        inject(c.key);
        EXPECT_EQ(words(*field), c.after) << c.name;
        EXPECT_TRUE(aligned(*field)) << c.name;
    }
    EXPECT_TRUE(dialogOpen());
}

TEST_F(InputCharTest, ControlLettersAreRecordedAndShownNotEdited) {
    openChar();
    type("ab");
    for (const char* k : {"ctrl+s", "ctrl+h", "ctrl+y", "ctrl+a", "ctrl+d", "ctrl+g", "ctrl+v", "ctrl+enter"}) keys(k);
    EXPECT_EQ(words(*field),
              (std::vector<uint16_t>{0x1E61, 0x3062, 0x1F13, 0x2308, 0x1519, 0x1E01, 0x2004, 0x2207, 0x2F16, 0x1C0A}));
    EXPECT_EQ(std::string(field->data), std::string("ab\x13\x08\x19\x01\x04\x07\x16\x0A"));
    EXPECT_EQ(field->curPos, 10);
    EXPECT_TRUE(aligned(*field));
    EXPECT_FALSE(field->getState(sfCursorIns)) << "Ctrl+V is a key, not the insert switch";
    EXPECT_TRUE(dialogOpen());
}

TEST_F(InputCharTest, TheShiftChordMovesTheFocusAndRecordsNothing) {
    openChar();
    type("ab");
    inProgram([this] { field->selStart = 0, field->selEnd = 2; });
    down("lshift");
    down("rshift");
    up("rshift");
    up("lshift");
    EXPECT_TRUE(next->getState(sfFocused));
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1E61, 0x3062})) << "the selected keys stay";
    EXPECT_STREQ(field->data, "ab");
}

TEST_F(InputCharTest, AFullFieldShowsText103AndKeepsItsKeys) {
    openChar(4);  // three keys
    type("abc");
    keys("d");
    EXPECT_TRUE(shows("Text 103"));
    keys("Enter");
    EXPECT_FALSE(shows("Text 103"));
    EXPECT_EQ(words(*field), (std::vector<uint16_t>{0x1E61, 0x3062, 0x2E63}));
    EXPECT_STREQ(field->data, "abc");
    EXPECT_TRUE(field->getState(sfFocused));
    EXPECT_TRUE(dialogOpen());
}

TEST_F(InputCharTest, ThePassThroughHookIsInstalledWhileTheFieldHasTheFocus) {
    openChar();
    EXPECT_EQ(d->hook.hooked, 1);
    EXPECT_EQ(d->hook.DontScan, 1);
    keys("Tab");  // recorded; the focus stays
    EXPECT_EQ(d->hook.hooked, 1);
    keys("lshift+rshift");
    EXPECT_EQ(d->hook.hooked, 0);
    close();
    EXPECT_EQ(hookedAfter, 0);
}

// ------------------------------------------------------------ InputSperrTa and KeyListBox

class CaptureTest : public DialogTest {
protected:
    void openCapture(uint16_t tkrit, int capacity = 10) {
        open(
            [=, this](TDialog& dlg) {
                field = new InputSperrTa(TRect(34, 3, 38, 4), capacity);
                field->helpCtx = dialog::hcFilterKeys;
                dlg.insert(field);
                auto* bar = new TScrollBar(TRect(34, 5, 35, 16));
                list = new dialog::KeyListBox(TRect(4, 5, 34, 16), 1, bar, new dialog::ListCollection(10, 5));
                dlg.insert(list);
                dlg.insert(bar);
                next = new TInputLine(TRect(40, 3, 60, 4), 20);
                dlg.insert(next);
                dlg.insert(new KeyAddedSpy(seen));  // in front: it sees the broadcasts first
                field->focus();
            },
            tkrit);
    }
    struct Entry {
        uint8_t scan;
        uint16_t stat;
        bool operator==(const Entry&) const = default;
        friend void PrintTo(const Entry& e, std::ostream* os) {
            *os << std::hex << "(" << int(e.scan) << ", " << e.stat << ")";
        }
    };
    std::vector<Entry> entries() {
        std::vector<Entry> v;
        for (int i = 0; i < field->iKeyAnz; ++i) v.push_back({field->byKeyScan[i], field->wKeyStat[i]});
        return v;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> v;
        for (int i = 0; i < list->list()->getCount(); ++i) v.push_back(static_cast<const char*>(list->list()->at(i)));
        return v;
    }
    std::string nameOf(uint8_t scan, uint16_t stat) {
        std::string s;
        inProgram([&] {
            char buf[dialog::KEY_NAME_LEN + 1];
            dialog::VerbalKeys(buf, scan, stat, dialog::KEY_NAME_LEN, d->codes);
            s = buf;
        });
        return s;
    }
    InputSperrTa* field = nullptr;
    dialog::KeyListBox* list = nullptr;
    TInputLine* next = nullptr;
    std::vector<dialog::KeyAdded> seen;
};

TEST_F(CaptureTest, LeftCtrlAWithBothCtrlKeysAddsTwoEntriesAndTwoLinesOnce) {
    openCapture(0x18);
    EXPECT_EQ(d->hook.hooked, 1);
    EXPECT_EQ(d->hook.DontScan, 0);
    keys("lctrl+a");
    const std::vector<Entry> both{{0x1E, 0x7020}, {0x1E, 0x7010}};
    EXPECT_EQ(entries(), both);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], nameOf(0x1E, 0x7020));
    EXPECT_EQ(lines()[1], nameOf(0x1E, 0x7010));
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(list->range, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ch, 0xB1);
    EXPECT_EQ(seen[0].scan, 0x1E);
    EXPECT_EQ(seen[1].stat, 0x7010);
    EXPECT_STREQ(field->data, "\xB1");
    keys("lctrl+a");
    EXPECT_EQ(entries(), both);
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CaptureTest, LeftShiftAloneWithBothShiftKeysAddsBothShiftKeys) {
    openCapture(0x20);
    keys("lshift");
    EXPECT_EQ(entries(), (std::vector<Entry>{{0x2A, 0x7000}, {0x36, 0x7000}}));
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(CaptureTest, AFullFieldShowsText103AndAddsNothing) {
    openCapture(0x18, 10);
    inProgram([this] {
        for (int i = 0; i < 10; ++i) field->byKeyScan[i] = uint8_t(0x10 + i), field->wKeyStat[i] = 0x7000;
        field->iKeyAnz = 10;
    });
    keys("a");
    EXPECT_TRUE(shows("Text 103"));
    keys("Enter");
    EXPECT_FALSE(shows("Text 103"));
    EXPECT_EQ(field->iKeyAnz, 10);
    EXPECT_EQ(field->byKeyScan[9], 0x19);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(d->hook.hooked, 1) << "the hook is back once the box has closed";
}

TEST_F(CaptureTest, TheShiftChordMovesTheFocusAndRecordsNothing) {
    openCapture(0x18);
    down("lshift");
    down("rshift");
    up("rshift");
    up("lshift");
    EXPECT_FALSE(field->getState(sfFocused));
    EXPECT_TRUE(list->getState(sfFocused)) << "the list is the next field";
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(d->hook.hooked, 0) << "the hook leaves with the focus";
    close();
    EXPECT_EQ(hookedAfter, 0);
}

TEST_F(CaptureTest, TheFieldShowsTheSymbolOfTheLastKeyOnly) {
    openCapture(0x00, 300);
    struct Case {
        const char* key;
        uint8_t shown;
    };
    const Case cases[] = {
        {"a", 'a'},       {"shift+b", 'B'},   {"Enter", 0xDD}, {"Esc", 0xEE},      {"Tab", 0xB1},
        {"Backspace", 0xB1}, {"F1", 0xB1},    {"F10", 0xB1},   {"ctrl+c", 0xB1},   {"alt+d", 0xB1},
        {"numlock", 0xB1}, {"lctrl", 0xB1},   {"space", ' '},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        keys(c.key);
        EXPECT_EQ(std::string(field->data), std::string(1, char(c.shown))) << c.key;
        ASSERT_GT(seen.size(), n) << c.key;
        EXPECT_EQ(seen.back().ch, c.shown) << c.key;
        n = seen.size();
    }
    EXPECT_EQ(lines().size(), size_t(field->iKeyAnz));
    EXPECT_TRUE(dialogOpen()) << "Enter and Esc do not close the dialog";
}

// get_code on ring entries put there directly: the key criteria.
TEST_F(CaptureTest, KeyCriteriaTurnCapturedKeysIntoEntries) {
    struct Ring {
        uint8_t scan;
        uint16_t stat;
    };
    struct Case {
        const char* name;
        uint16_t tkrit;
        std::vector<Entry> before;
        std::vector<Ring> ring;
        std::vector<Entry> after;
        int capacity = 10;
    };
    const Case cases[] = {
        {"no criteria: the mask only", 0x00, {}, {{0x1E, 0x0002}}, {{0x1E, 0x7002}}},
        {"care for Shift", 0x01, {}, {{0x1E, 0x0002}}, {{0x1E, 0x7802}}},
        {"care for Shift, as one with CapsLock", 0x09, {}, {{0x1E, 0x0002}}, {{0x1E, 0xFA03}}},
        {"care for CapsLock", 0x02, {}, {{0x1E, 0x0200}}, {{0x1E, 0xF200}}},
        {"as one without care bits changes nothing", 0x08, {}, {{0x1E, 0x0002}}, {{0x1E, 0x7002}}},
        {"NumLock care on keypad keys", 0x04, {}, {{0x47, 0}, {0x53, 0}, {0x46, 0}},
         {{0x47, 0x7400}, {0x53, 0x7400}, {0x46, 0x7000}}},
        {"left Ctrl alone gets right Ctrl", 0x10, {}, {{0x1D, 0}}, {{0x1D, 0x7000}, {0x1D, 0x7080}}},
        {"right Ctrl+A gets left Ctrl+A", 0x10, {}, {{0x1E, 0x0010}}, {{0x1E, 0x7010}, {0x1E, 0x7020}}},
        {"both Ctrl keys held: no twin", 0x10, {}, {{0x1E, 0x0030}}, {{0x1E, 0x7030}}},
        {"left Shift+A gets right Shift+A", 0x21, {}, {{0x1E, 0x0002}}, {{0x1E, 0x7802}, {0x1E, 0x7801}}},
        {"Shift not cared for: the twin is the same entry", 0x20, {}, {{0x1E, 0x0002}}, {{0x1E, 0x7002}}},
        {"right Shift alone gets left Shift", 0x20, {}, {{0x36, 0}}, {{0x36, 0x7000}, {0x2A, 0x7000}}},
        {"Shift and Ctrl twins together", 0x31, {}, {{0x1E, 0x0022}},
         {{0x1E, 0x7822}, {0x1E, 0x7821}, {0x1E, 0x7812}, {0x1E, 0x7811}}},
        {"the same key twice is one entry", 0x00, {}, {{0x1E, 0x0002}, {0x1E, 0x0002}}, {{0x1E, 0x7002}}},
        {"Shift not cared for: A and Shift+A are equal", 0x00, {}, {{0x1E, 0x0002}, {0x1E, 0}}, {{0x1E, 0x7002}}},
        {"a key held already adds no twins for later entries", 0x10, {{0x1E, 0x7000}, {0x30, 0x7020}},
         {{0x1E, 0}}, {{0x1E, 0x7000}, {0x30, 0x7020}}},
        {"no room for the twin", 0x18, {}, {{0x1E, 0x0020}}, {{0x1E, 0x7020}}, 1},
    };
    openCapture(0x00, 10);
    for (const Case& c : cases) {
        int added = -1;
        bool pending = true;
        inProgram([&] {
            d->TKrit = c.tkrit;
            field->iKeyMax = c.capacity;
            field->iKeyAnz = int(c.before.size());
            for (size_t i = 0; i < c.before.size(); ++i)
                field->byKeyScan[i] = c.before[i].scan, field->wKeyStat[i] = c.before[i].stat;
            d->hook.xin = d->hook.xout = 7;  // the ring wraps from 9 to 0
            for (const Ring& r : c.ring) {
                d->hook.byscanbuf[d->hook.xin] = r.scan;
                d->hook.wtstat[d->hook.xin] = r.stat;
                d->hook.xin = int16_t((d->hook.xin + 1) % dialog::CAPTURE_RING);
            }
            added = field->get_code(d->mask);
            pending = dialog::capture_pending(d->hook);
        });
        EXPECT_EQ(entries(), c.after) << c.name;
        EXPECT_EQ(added, int(c.after.size() - c.before.size())) << c.name;
        EXPECT_FALSE(pending) << c.name;
    }
}

TEST_F(CaptureTest, WithAKeyFieldFocusedTheStatusLineShowsOnlyText104) {
    openCapture(0x18);
    std::string status = row(24);
    EXPECT_NE(status.find("Text 104"), std::string::npos) << status;
    EXPECT_EQ(status.find("Help"), std::string::npos) << status;
    EXPECT_EQ(status.find("Quit"), std::string::npos) << status;
    keys("F1");  // no status key: a key for the field
    EXPECT_EQ(entries(), (std::vector<Entry>{{0x3B, 0x7000}}));
}

// ------------------------------------------------------------ StatusZeile, InputLineCR

TEST_F(DialogTest, TheStatusLineHintFollowsTheHelpContext) {
    open([](TDialog&) {});
    struct Case {
        ushort ctx;
        const char* hint;
    };
    const Case cases[] = {
        {900, "Text 104"},  {910, "Text 104"},  {920, "Text 104"},  {930, "Text 104"},  {1040, "Text 105"},
        {1050, "Text 106"}, {1060, "Text 107"}, {1070, "Text 108"}, {1080, "Text 109"}, {1090, "Text 110"},
        {1100, "Text 111"}, {1110, "Text 112"}, {1120, "Text 113"}, {0, ""},            {940, ""},
        {1005, ""},         {1041, ""},         {1130, ""},         {0xFFFF, ""},
    };
    for (const Case& c : cases) {
        std::string got;
        inProgram([&] { got = TProgram::statusLine->hint(c.ctx); });
        EXPECT_EQ(got, c.hint) << c.ctx;
    }
}

TEST_F(DialogTest, EnterInAnInputLineCRMovesToTheNextField) {
    dialog::InputLineCR* name = nullptr;
    TInputLine* other = nullptr;
    open([&](TDialog& dlg) {
        name = new dialog::InputLineCR(TRect(3, 3, 30, 4), 20);
        dlg.insert(name);
        other = new TInputLine(TRect(3, 5, 30, 6), 20);
        dlg.insert(other);
        dlg.insert(new TButton(TRect(3, 8, 15, 10), "O~K~", cmOK, bfDefault));
        name->focus();
    });
    type("Ada");
    keys("Enter");
    EXPECT_TRUE(dialogOpen()) << "the default button is not pressed";
    EXPECT_TRUE(other->getState(sfFocused));
    EXPECT_STREQ(name->data, "Ada");
    keys("Enter");  // a plain line leaves Enter to the dialog
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(result, cmOK);
}

}  // namespace
