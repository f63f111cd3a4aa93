// Key names for the key lists and the key count after the Windows command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog/keynames.h"

namespace {

// A code table with short, distinct names: slot k is "Nk" unless named below.
up::CodeTable test_table() {
    up::CodeTable t{};
    for (int k = 0; k < up::CODE_SLOTS; ++k) snprintf(t.TaBez[k], up::CODE_SLOT_LEN, "N%d", k);
    const struct {
        int slot;
        const char* name;
    } names[] = {{0, "SHIFT"}, {1, "shift"}, {2, "ALT"}, {3, "alt"}, {4, "STRG"}, {5, "strg"},
                 {9, "Enter"}, {23, "Druck"}, {26, "Pause"}, {28, "Einfg"}, {29, "Pos1"}, {30, "BildAuf"},
                 {31, "Entf"}, {32, "Ende"}, {33, "BildAb"}, {37, "<Umschlt>"}, {12, "Tab"}};
    for (auto& n : names) strcpy(t.TaBez[n.slot], n.name);
    t.CodeTab[0x1E] = 'a';
    t.CodeTab[0x02] = '1';
    t.CodeTab[0x0F] = up::CODE_NAMED + 12;  // Tab
    t.CodeTab[0x47] = up::CODE_NAMED + 29;  // keypad 7 without NumLock: Pos1
    t.CodeTab[0x48] = 'x';                   // keypad 8 without NumLock, to tell it from the arrow
    t.CodeTab[0x3B] = up::CODE_NAMED + 37;
    t.CodeTab[0x3C] = up::CODE_NAMED + 40;  // beyond the name table
    // 0x10 and 0x7F stay 0: no name
    return t;
}

std::string name_of(uint8_t scan, uint16_t stat, int len) {
    static const up::CodeTable table = test_table();
    char buf[200];
    memset(buf, '#', sizeof buf);
    dialog::VerbalKeys(buf, scan, stat, len, table);
    EXPECT_LE(int(strlen(buf)), len < 0 ? 0 : len) << std::hex << int(scan) << " " << stat << " len " << len;
    return buf;
}

std::string padded(const std::string& name, bool star) {
    std::string s = name;
    s.resize(27, ' ');
    return s + ' ' + (star ? '*' : ' ');
}

}  // namespace

TEST(VerbalKeys, NamesOfKeysAndModifiers) {
    const struct Case {
        uint8_t scan;
        uint16_t stat;
        const char* name;
    } cases[] = {
        {0x1E, 0x0000, "a"},
        {0x1E, 0x4020, "strga"},
        {0x1E, 0x4010, "STRGa"},
        {0x1E, 0x4030, "STRGstrga"},
        {0x1E, 0x0020, "a"},                // state bit without its care bit: not named
        {0x1E, 0x8A03, "<Umschlt>a"},
        {0x1E, 0x0801, "SHIFTa"},
        {0x1E, 0x0802, "shifta"},
        {0x1E, 0x0803, "SHIFTshifta"},
        {0x1E, 0x1004, "ALTa"},
        {0x1E, 0x2008, "alta"},
        {0x1E, 0x8A03 | 0x1004 | 0x2008 | 0x4030, "<Umschlt>ALTaltSTRGstrga"},
        {0x0F, 0x0000, "Tab"},
        {0x3B, 0x0000, "<Umschlt>"},
        {0x10, 0x0000, ".?."},
        {0x7F, 0x0000, ".?."},
        {0x3C, 0x0000, ".?."},              // names no slot of the table
        {0x9E, 0x0000, ".?."},              // not a make code
        {0x48, 0x0080, "\x18"},
        {0x50, 0x0080, "\x19"},
        {0x4D, 0x0080, "\x1A"},
        {0x4B, 0x0080, "\x1B"},
        {0x48, 0x0440, "8'"},
        {0x48, 0x0040, "x'"},               // NumLock on but not cared for
        {0x48, 0x0400, "x'"},
        {0x47, 0x0000, "Pos1'"},
        {0x47, 0x0080, "Pos1"},
        {0x53, 0x0440, ",'"},
        {0x4A, 0x0440, "-'"},
        {0x4E, 0x0440, "+'"},
        {0x52, 0x0440, "0'"},
        {0x1C, 0x0080, "Enter'"},
        {0x1D, 0x0080, "STRG"},
        {0x38, 0x0080, "ALT"},
        {0x35, 0x0080, "/'"},
        {0x37, 0x0080, "Druck"},
        {0x49, 0x0080, "BildAuf"},
        {0x4F, 0x0080, "Ende"},
        {0x51, 0x0080, "BildAb"},
        {0x52, 0x0080, "Einfg"},
        {0x53, 0x0080, "Entf"},
        {0x1E, 0x0080, ""},                 // no grey key of that code
        {0x45, 0x0100, "Pause"},
        {0x45, 0x4120, "strgPause"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_of(c.scan, c.stat, 29), c.name) << std::hex << int(c.scan) << " " << c.stat;
}

TEST(VerbalKeys, ListWidthPadsToTheStarColumn) {
    const struct Case {
        uint8_t scan;
        uint16_t stat;
        const char* name;
        bool star;
    } cases[] = {
        {0x1E, 0x0000, "a", true},
        {0x1E, 0x4020, "strga", true},        // the star looks only at Shift, CapsLock and NumLock care
        {0x1E, 0x1004, "ALTa", true},
        {0x1E, 0x8A03, "<Umschlt>a", false},
        {0x1E, 0x0800, "a", false},
        {0x1E, 0x8000, "a", false},
        {0x48, 0x0440, "8'", false},
        {0x1E, 0x0480, "", false},            // an empty name still fills both columns
        {0x1E, 0x0080, "", true},
        {0x1E, 0x8A03 | 0x1004 | 0x2008 | 0x4030, "<Umschlt>ALTaltSTRGstrga", false},
        {0x51, 0x8A03 | 0x1004 | 0x2008 | 0x4030 | 0x0080, "<Umschlt>ALTaltSTRGstrgBild", false},  // cut at 27
    };
    for (const Case& c : cases)
        for (int len : {30, 60, 100}) {
            std::string got = name_of(c.scan, c.stat, len);
            EXPECT_EQ(got, padded(c.name, c.star)) << std::hex << int(c.scan) << " " << c.stat << " len " << len;
            EXPECT_EQ(got.size(), 29u);
        }
    EXPECT_EQ(name_of(0x1E, 0, 60), "a" + std::string(26, ' ') + " *");
}

TEST(VerbalKeys, NeverWritesMoreThanTheLength) {
    const uint16_t stat = 0x8A03 | 0x1004 | 0x2008 | 0x4030;  // a 25-character name before the key
    const std::string full = "<Umschlt>ALTaltSTRGstrgEntf";
    for (int len : {-1, 0, 1, 5, 26, 27, 28, 29}) {
        std::string got = name_of(0x53, stat | 0x0080, len);
        EXPECT_EQ(got, full.substr(0, len < 0 ? 0 : len)) << len;
    }
    char buf[8];
    memset(buf, '#', sizeof buf);
    dialog::VerbalKeys(buf, 0x53, stat | 0x0080, 5, test_table());
    EXPECT_EQ(std::string(buf), "<Umsc");
    EXPECT_EQ(buf[6], '#') << "nothing beyond the zero";
    EXPECT_EQ(name_of(0x1E, 0, 5), "a");  // short lengths are not padded
}

TEST(AnzWinZei, CountsTheKeysAfterTheWindowsCommand) {
    const struct Case {
        const char* text;
        const char* win;
        int rest;
    } cases[] = {
        {"WIN\xDD" "ABC", "WIN", 3},
        {"WIN.COM\xDDX", "WIN", 1},
        {"C:\\WINDOWS\\WIN\xDDX Y", "WIN", 3},
        {"WINDOWS", "WIN", 0},
        {"WIN", "WIN", 0},
        {"WIN ABC", "WIN", 0},
        {"win\xDD" "ab", "win", 2},                      // both are turned to upper case
        {"  win /3\xDD" "ab", "Win", 2},                 // leading spaces and arguments
        {"CD \\\xDDWIN\xDDXY", "WIN", 2},                // after an Enter
        {"CD \\\xDD WIN\xDDXY", "WIN", 2},               // after Enter and a space
        {"X WIN\xDDXY", "WIN", 0},                       // not a command word
        {"TWIN\xDDXY", "WIN", 0},
        {"D:WIN\xDD", "WIN", 0},                         // nothing typed after the Enter
        {"D:WIN\xDDQ\xDDRS", "WIN", 4},                  // counted after the first Enter
        {"WINX\xDDWIN\xDDQ", "WIN", 1},                  // the first one is rejected
        {"WIN\xDD" "ABC", "", 0},
        {"", "WIN", 0},
    };
    for (const Case& c : cases) {
        char text[64], win[12];
        strcpy(text, c.text);
        strcpy(win, c.win);
        EXPECT_EQ(dialog::AnzWinZei(text, win), c.rest) << c.text;
    }
}

TEST(AnzWinZei, UpperCasesTextAndProgramNameInPlace) {
    char text[] = "c:\\win.com\xDDq";
    char win[12] = "win";
    EXPECT_EQ(dialog::AnzWinZei(text, win), 1);
    EXPECT_STREQ(text, "C:\\WIN.COM\xDDQ");
    EXPECT_STREQ(win, "WIN");
}
