// Editing in an input line: cursor keys, their control keys, selections,
// the length limit, and the data record.
#include <cstring>

#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

struct Key {
    ushort code;
    ushort shift = 0;
};

struct EditCase {
    const char* name;
    const char* start;  // set with setData, so all of it is selected
    std::vector<Key> keys;
    const char* text;
    int cursor, selStart, selEnd;
};

constexpr ushort S = kbLeftShift;

class InputLineTest : public KitTest {
protected:
    // Runs the keys in a dialog with a field of maxLen 10 and returns the field's state.
    void edit(const EditCase& c, int maxLen = 10) {
        auto* d = new TDialog(TRect(0, 0, 40, 6), "E");
        field = new TInputLine(TRect(2, 2, 30, 3), maxLen);
        d->insert(field);
        char rec[64] = {};
        std::strncpy(rec, c.start, sizeof rec - 1);
        field->setData(rec);
        for (const Key& k : c.keys) script.key(k.code, k.shift);
        script.then([&] { snapshot(); }).command(cmCancel);
        TProgram::deskTop->execView(d);
        destroy(d);
    }
    void snapshot() {
        text = field->data;
        cursor = field->curPos;
        selStart = field->selStart;
        selEnd = field->selEnd;
    }
    TApplication app;
    TInputLine* field = nullptr;
    std::string text;
    int cursor = -1, selStart = -1, selEnd = -1;
};

TEST_F(InputLineTest, EditingKeysAndSelections) {
    const EditCase cases[] = {
        {"typing replaces the selected text", "hello", {{'x'}}, "x", 1, 1, 1},
        {"Left collapses the selection", "hello", {{kbLeft}}, "hello", 4, 4, 4},
        {"Shift+Left selects", "hello", {{kbEnd}, {kbLeft, S}, {kbLeft, S}}, "hello", 3, 3, 5},
        {"typing over a selection", "hello", {{kbEnd}, {kbLeft, S}, {kbLeft, S}, {'p'}}, "help", 4, 4, 4},
        {"Shift+Home then Del clears", "hello", {{kbEnd}, {kbHome, S}, {kbDel}}, "", 0, 0, 0},
        {"Backspace deletes before the cursor", "hello", {{kbEnd}, {kbBack}}, "hell", 4, 4, 4},
        {"Backspace deletes a selection", "hello", {{kbHome}, {kbRight, S}, {kbRight, S}, {kbBack}}, "llo", 0, 0, 0},
        {"Del at the end changes nothing", "hello", {{kbEnd}, {kbDel}}, "hello", 5, 5, 5},
        {"Ctrl+S and Ctrl+D move, Ctrl+G deletes", "abc", {{kbHome}, {kbCtrlD}, {kbCtrlD}, {kbCtrlS}, {kbCtrlG}}, "ac", 1, 1, 1},
        {"Ctrl+H is Backspace", "abc", {{kbEnd}, {kbCtrlH}}, "ab", 2, 2, 2},
        {"Ctrl+A and Ctrl+F are Home and End", "abc", {{kbCtrlA}, {'x'}, {kbCtrlF}, {'y'}}, "xabcy", 5, 5, 5},
        {"Ctrl+Y clears the line", "abc", {{kbHome}, {kbCtrlY}}, "", 0, 0, 0},
        {"Ins switches to overwriting", "abc", {{kbHome}, {kbIns}, {'X'}, {'Y'}}, "XYc", 2, 2, 2},
        {"Ctrl+Right with Shift selects a word", "one two", {{kbHome}, {kbCtrlRight, S}}, "one two", 4, 0, 4},
        {"Ctrl+Left goes to the word start", "one two", {{kbEnd}, {kbCtrlLeft}}, "one two", 4, 4, 4},
        {"Shift+Left after select-all shrinks it", "hello", {{kbLeft, S}}, "hello", 4, 0, 4},
        {"characters above 7Fh are text", "", {{0x00B1}, {0x00DD}}, "\xB1\xDD", 2, 2, 2},
    };
    for (const EditCase& c : cases) {
        edit(c);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(cursor, c.cursor) << c.name;
        EXPECT_EQ(selStart, c.selStart) << c.name;
        EXPECT_EQ(selEnd, c.selEnd) << c.name;
    }
}

TEST_F(InputLineTest, TheTextStopsOneShortOfMaxLen) {
    edit({"limit", "", {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}}, "abc", 3, 3, 3}, 4);
    EXPECT_EQ(text, "abc");
    edit({"overwrite at the end", "abc", {{kbEnd}, {kbIns}, {'d'}}, "abc", 3, 3, 3}, 4);
    EXPECT_EQ(text, "abc");
    // A full field refuses a key typed inside its text too: nothing is pushed
    // out at the end, nothing written behind the field's buffer.
    for (int at = 0; at < 3; ++at) {
        std::vector<Key> keys{{kbHome}};
        for (int i = 0; i < at; ++i) keys.push_back({kbRight});
        keys.push_back({'x'});
        edit({"full, cursor inside", "abc", keys, "abc", at, at, at}, 4);
        EXPECT_EQ(text, "abc") << at;
        EXPECT_EQ(cursor, at) << at;
    }
}

TEST_F(InputLineTest, OverwritingAtTheEndOfTheTextAppends) {
    const EditCase cases[] = {
        {"after the last character", "ab", {{kbEnd}, {kbIns}, {'c'}, {'d'}}, "abcd", 4, 4, 4},
        // Ctrl+Y leaves the old characters behind the new terminating zero.
        {"after Ctrl+Y no old text comes back", "abcdef", {{kbCtrlY}, {kbIns}, {'x'}, {'y'}}, "xy", 2, 2, 2},
        {"overwriting, then past the end", "abc", {{kbEnd}, {kbLeft}, {kbIns}, {'x'}, {'y'}}, "abxy", 4, 4, 4},
    };
    for (const EditCase& c : cases) {
        edit(c);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(cursor, c.cursor) << c.name;
    }
}

TEST_F(InputLineTest, KeysThatAreNotEditingKeysReachTheDialog) {
    auto* d = new TDialog(TRect(0, 0, 40, 6), "E");
    d->insert(new TInputLine(TRect(2, 2, 30, 3), 10));
    script.text("ab").key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel);
    destroy(d);
}

TEST_F(InputLineTest, ATextEmptiedFromOutsideIsEditedFromItsStart) {
    // A derived field may clear `data` while the cursor stands further right.
    auto* d = new TDialog(TRect(0, 0, 40, 6), "E");
    field = new TInputLine(TRect(2, 2, 30, 3), 10);
    d->insert(field);
    script.text("abc").then([&] { field->data[0] = 0; }).key('x').then([&] { snapshot(); }).command(cmCancel);
    TProgram::deskTop->execView(d);
    destroy(d);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(cursor, 1);
}

TEST_F(InputLineTest, TheRecordIsMaxLenBytesZeroFilledAfterTheText) {
    TInputLine line(TRect(0, 0, 10, 1), 8);
    EXPECT_EQ(line.dataSize(), 8);
    char in[8] = {'l', 'o', 'n', 'g', 'e', 'r', 'x', 'y'};  // no terminator: the last byte is dropped
    line.setData(in);
    EXPECT_STREQ(line.data, "longerx");
    std::strcpy(line.data, "ab");
    char out[8];
    std::memset(out, '?', sizeof out);
    line.getData(out);
    EXPECT_EQ(std::string(out, 8), std::string("ab\0\0\0\0\0\0", 8));
}

TEST_F(InputLineTest, AMaskedFieldShowsItsMaskCharacter) {
    auto* d = new TDialog(TRect(0, 0, 40, 6), "E");
    auto* pw = new TInputLine(TRect(2, 2, 20, 3), 10);
    pw->maskChar = '*';
    d->insert(pw);
    std::string shown;
    script.text("abc").then([&] { shown = row(3).substr(3, 4); /* desktop row 1 + field row 2, after the arrow column */ }).command(cmCancel);
    TProgram::deskTop->execView(d);
    destroy(d);
    EXPECT_EQ(shown, "*** ");
}

}  // namespace
