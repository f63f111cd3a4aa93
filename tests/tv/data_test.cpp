// Data exchange: a dialog's record is its controls' records in insertion
// order, and dataSize is their sum.
#include <cstring>

#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

class DataTest : public KitTest {
protected:
    TApplication app;
};

// A keyboard-lock style dialog: one-key field, radio buttons, key text, check
// boxes, with labels and buttons (which carry no data) between them.
TDialog* lockDialog(TInputLine*& hotKey, TRadioButtons*& mouse, TInputLine*& keys, TCheckBoxes*& mods) {
    auto* d = new TDialog(TRect(10, 3, 68, 20), "Lock");
    hotKey = new TInputLine(TRect(46, 5, 50, 6), 2);
    d->insert(hotKey);
    d->insert(new TLabel(TRect(45, 3, 54, 4), "Key", hotKey));
    mouse = new TRadioButtons(TRect(4, 8, 44, 10), new TSItem("On", new TSItem("Off", nullptr)));
    d->insert(mouse);
    d->insert(new TLabel(TRect(3, 7, 44, 8), "Mouse", mouse));
    keys = new TInputLine(TRect(4, 12, 54, 13), 140);
    d->insert(keys);
    d->insert(new TButton(TRect(7, 14, 23, 16), "O~K~", cmOK, bfNormal));
    d->insert(new TButton(TRect(34, 14, 50, 16), "Cancel", cmCancel, bfNormal));
    mods = new TCheckBoxes(TRect(4, 3, 44, 6),
                           new TSItem("RShift", new TSItem("LShift", new TSItem("RAlt", new TSItem("LAlt",
                           new TSItem("RCtrl", new TSItem("LCtrl", nullptr)))))));
    d->insert(mods);
    d->insert(new TStaticText(TRect(3, 2, 44, 3), "Modifiers"));
    return d;
}

TEST_F(DataTest, TheRecordFollowsInsertionOrder) {
    TInputLine *hotKey, *keys;
    TRadioButtons* mouse;
    TCheckBoxes* mods;
    TDialog* d = lockDialog(hotKey, mouse, keys, mods);
    ASSERT_EQ(d->dataSize(), 146);

    unsigned char rec[146] = {};
    rec[0] = 'L';
    rec[2] = 1;  // second radio button
    std::memcpy(rec + 4, "WIN\xDD" "ab", 6);
    rec[144] = 0x20;  // left Ctrl
    d->setData(rec);
    EXPECT_STREQ(hotKey->data, "L");
    EXPECT_EQ(mouse->value, 1);
    EXPECT_EQ(mouse->sel, 1);
    EXPECT_STREQ(keys->data, "WIN\xDD" "ab");
    EXPECT_EQ(mods->value, 0x20);

    unsigned char back[146];
    std::memset(back, 0xEE, sizeof back);
    d->getData(back);
    EXPECT_EQ(0, std::memcmp(rec, back, sizeof rec));
    destroy(d);
}

TEST_F(DataTest, ControlsChangeTheirPartOfTheRecord) {
    TInputLine *hotKey, *keys;
    TRadioButtons* mouse;
    TCheckBoxes* mods;
    TDialog* d = lockDialog(hotKey, mouse, keys, mods);
    unsigned char rec[146] = {};
    // Focus order: hot key, radio buttons, key text, OK, Cancel, check boxes.
    script.text("q")
        .key(kbTab).key(kbDown)                  // radio: second item
        .key(kbTab).text("xy")                   // key text
        .key(kbTab).key(kbTab).key(kbTab)        // to the check boxes
        .key(' ').key(kbDown).key(' ')           // items 0 and 1
        .command(cmOK);
    EXPECT_EQ(TProgram::application->executeDialog(d, rec), cmOK);
    EXPECT_EQ(rec[0], 'q');
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2] | (rec[3] << 8), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(rec + 4), "xy");
    EXPECT_EQ(rec[144] | (rec[145] << 8), 0x03);
}

TEST_F(DataTest, RecordSizesOfSeveralLayouts) {
    struct Case {
        std::vector<int> fields;  // maxLen of each input line, 0 for a 16-bit cluster
        ushort size;
    };
    const Case cases[] = {
        {{20, 80, 20}, 120},  // password, settings file, user name
        {{20, 20}, 40},
        {{12, 13}, 25},
        {{0}, 2},
        {{1024, 80}, 1104},
    };
    for (const Case& c : cases) {
        auto* d = new TDialog(TRect(0, 0, 60, 20), "S");
        int y = 1;
        for (int f : c.fields) {
            if (f) d->insert(new TInputLine(TRect(2, y, 30, y + 1), f));
            else d->insert(new TCheckBoxes(TRect(2, y, 30, y + 1), new TSItem("A", nullptr)));
            d->insert(new TLabel(TRect(32, y, 40, y + 1), "L", nullptr));
            ++y;
        }
        EXPECT_EQ(d->dataSize(), c.size);
        destroy(d);
    }
}

TEST_F(DataTest, RadioButtonsOutsideTheirItemsAreHarmless) {
    auto* r = new TRadioButtons(TRect(0, 0, 20, 2), new TSItem("A", new TSItem("B", nullptr)));
    auto* d = new TDialog(TRect(0, 0, 30, 6), "R");
    d->insert(r);
    unsigned char rec[2] = {9, 0};
    d->setData(rec);
    EXPECT_EQ(r->value, 9);
    EXPECT_EQ(r->sel, 0);
    script.command(cmCancel);
    TProgram::deskTop->execView(d);  // draws it
    destroy(d);
}

}  // namespace
