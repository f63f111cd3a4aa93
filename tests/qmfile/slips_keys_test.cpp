// The names qmfile's dump gives keys and key words, where small slips went
// through unseen: the grey keys of the E0 prefix by side, and the blank.
#include <gtest/gtest.h>

#include "app/lib/qmfile_keys.h"
#include "up/mani_tst.h"

namespace {

TEST(QmfileKeyNamesSlips, GreyKeysAreNamedByTheirSideAndPlace) {
    struct Case {
        uint8_t scan;
        uint16_t shift_word;
        const char* name;
    } cases[] = {
        {0x1D, 0, "left Ctrl"},         {0x1D, up::TST_E0, "right Ctrl"}, {0x38, 0, "left Alt"},
        {0x38, up::TST_E0, "right Alt"}, {0x1C, up::TST_E0, "Keypad Enter"}, {0x35, up::TST_E0, "Keypad /"},
        {0x47, 0, "Keypad 7"},          {0x47, up::TST_E0, "Home"},       {0x53, up::TST_E0, "Delete"},
        {0x45, up::TST_E1, "Pause"},    {0x45, 0, "NumLock"},             {0x1E, up::TST_E0, "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(qmfile::key_name(c.scan, c.shift_word), c.name) << int(c.scan);
}

TEST(QmfileKeyNamesSlips, KeyWordsShowTheirCharacterOrTheirKey) {
    struct Case {
        uint16_t key_word;
        const char* text;
    } cases[] = {
        {0x3920, "3920h Space"}, {0x1E61, "1E61h a"},        {0x297E, "297Eh ~"},         {0x1C0D, "1C0Dh Enter"},
        {0x48E0, "48E0h Up"},    {0x4800, "4800h KeypadUp"}, {0x0E08, "0E08h Backspace"}, {0x5300, "5300h KeypadDelete"},
    };
    for (const Case& c : cases) EXPECT_EQ(qmfile::key_word_text(c.key_word), c.text) << std::hex << c.key_word;
}

}  // namespace
