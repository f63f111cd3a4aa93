// The whole key-word table of a US enhanced keyboard: every key that types,
// pressed alone and with Shift, Ctrl and Alt, read back with INT 16h 10h and
// with 00h; the keypad with and without NumLock; the grey keys. Also the
// extended shift state of INT 16h 12h, bit by bit.
#include "keyboard_fixture.h"

namespace kbtest {
namespace {

// A word the BIOS stores as an enhanced-only key (character F0h): 10h returns
// it with character 00h, 00h drops it.
constexpr uint32_t ENH = 0x10000;

struct TableRow {
    const char* key;
    uint32_t normal, shift, ctrl, alt;  // 0: the combination types nothing
};

// What 00h makes of a word 10h returns: grey keys lose their E0h mark (keypad
// Enter and slash become the main keys), keys the old keyboard lacked vanish.
bool standard_of(uint32_t word, uint16_t& out) {
    uint8_t scan = uint8_t(word >> 8), ch = uint8_t(word);
    if (scan == 0xE0) scan = ch == 0x2F ? 0x35 : 0x1C;
    else if (ch == 0xE0 && scan != 0) ch = 0;
    if ((word & ENH) || scan > 0x84) return false;
    out = uint16_t((scan << 8) | ch);
    return true;
}

const TableRow MAIN_KEYS[] = {
    {"esc", 0x011B, 0x011B, 0x011B, ENH | 0x0100},
    {"1", 0x0231, 0x0221, 0, 0x7800},
    {"2", 0x0332, 0x0340, 0x0300, 0x7900},
    {"3", 0x0433, 0x0423, 0, 0x7A00},
    {"4", 0x0534, 0x0524, 0, 0x7B00},
    {"5", 0x0635, 0x0625, 0, 0x7C00},
    {"6", 0x0736, 0x075E, 0x071E, 0x7D00},
    {"7", 0x0837, 0x0826, 0, 0x7E00},
    {"8", 0x0938, 0x092A, 0, 0x7F00},
    {"9", 0x0A39, 0x0A28, 0, 0x8000},
    {"0", 0x0B30, 0x0B29, 0, 0x8100},
    {"-", 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {"=", 0x0D3D, 0x0D2B, 0, 0x8300},
    {"backspace", 0x0E08, 0x0E08, 0x0E7F, ENH | 0x0E00},
    {"tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"[", 0x1A5B, 0x1A7B, 0x1A1B, ENH | 0x1A00},
    {"]", 0x1B5D, 0x1B7D, 0x1B1D, ENH | 0x1B00},
    {"enter", 0x1C0D, 0x1C0D, 0x1C0A, ENH | 0x1C00},
    {";", 0x273B, 0x273A, 0, ENH | 0x2700},
    {"'", 0x2827, 0x2822, 0, ENH | 0x2800},
    {"`", 0x2960, 0x297E, 0, ENH | 0x2900},
    {"\\", 0x2B5C, 0x2B7C, 0x2B1C, ENH | 0x2B00},
    {",", 0x332C, 0x333C, 0, ENH | 0x3300},
    {".", 0x342E, 0x343E, 0, ENH | 0x3400},
    {"/", 0x352F, 0x353F, 0, ENH | 0x3500},
    {"space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"f1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"f2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"f3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"f4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"f5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"f6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"f7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"f8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"f9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {"f10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"f11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {"f12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    {"kp*", 0x372A, 0x372A, 0x9600, ENH | 0x3700},
    {"kp-", 0x4A2D, 0x4A2D, 0x8E00, ENH | 0x4A00},
    {"kp+", 0x4E2B, 0x4E2B, 0x9000, ENH | 0x4E00},
};

// Keypad with NumLock off; with NumLock on, the normal and Shift words trade
// places. Alt with a digit enters a character code when Alt is released.
const TableRow KEYPAD[] = {
    {"kp7", 0x4700, 0x4737, 0x7700, 0x0007},
    {"kp8", 0x4800, 0x4838, 0x8D00, 0x0008},
    {"kp9", 0x4900, 0x4939, 0x8400, 0x0009},
    {"kp4", 0x4B00, 0x4B34, 0x7300, 0x0004},
    {"kp5", ENH | 0x4C00, 0x4C35, 0x8F00, 0x0005},
    {"kp6", 0x4D00, 0x4D36, 0x7400, 0x0006},
    {"kp1", 0x4F00, 0x4F31, 0x7500, 0x0001},
    {"kp2", 0x5000, 0x5032, 0x9100, 0x0002},
    {"kp3", 0x5100, 0x5133, 0x7600, 0x0003},
    {"kp0", 0x5200, 0x5230, 0x9200, 0},
    {"kpdot", 0x5300, 0x532E, 0x9300, 0},
};

// The grey keys (E0h prefix), alike with NumLock on and off.
const TableRow GREY_KEYS[] = {
    {"home", 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {"up", 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {"pgup", 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {"left", 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {"right", 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {"end", 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {"down", 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {"pgdn", 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {"ins", 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {"del", 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {"kpenter", 0xE00D, 0xE00D, 0xE00A, 0xA600},
    {"kp/", 0xE02F, 0xE02F, 0x9500, 0xA400},
};

std::vector<TableRow> letter_rows() {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint16_t first_scan[] = {0x10, 0x1E, 0x2C};
    static char names[26][2];
    std::vector<TableRow> out;
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i) {
            char c = rows[r][i];
            char* name = names[out.size()];
            name[0] = c, name[1] = 0;
            uint32_t scan = uint32_t(first_scan[r] + i) << 8;
            out.push_back({name, scan | uint8_t(c), scan | uint8_t(c - 0x20), scan | uint8_t(c - 0x60), scan});
        }
    }
    return out;
}

struct TableCase {
    TableRow row;
    bool numlock;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.row.key << (c.numlock ? " with NumLock" : ""); }

std::vector<TableCase> cases_of(const TableRow* rows, size_t n, bool numlock) {
    std::vector<TableCase> out;
    for (size_t i = 0; i < n; ++i) out.push_back({rows[i], numlock});
    return out;
}

template <size_t N>
std::vector<TableCase> cases_of(const TableRow (&rows)[N], bool numlock) {
    return cases_of(rows, N, numlock);
}

std::vector<TableCase> keypad_with_numlock() {
    std::vector<TableCase> out = cases_of(KEYPAD, true);
    for (TableCase& c : out) std::swap(c.row.normal, c.row.shift);
    return out;
}

class KeyTableTest : public KeyboardTest, public ::testing::WithParamInterface<TableCase> {
protected:
    void press_all_states() {
        const TableRow& r = GetParam().row;
        std::string key = r.key;
        for (const std::string& chord : {key, "shift+" + key, "ctrl+" + key, "alt+" + key}) press(chord.c_str());
    }
};

TEST_P(KeyTableTest, WordsInEveryShiftState) {
    const TableCase& c = GetParam();
    if (c.numlock) press("numlock");
    const uint32_t words[] = {c.row.normal, c.row.shift, c.row.ctrl, c.row.alt};
    std::vector<uint16_t> enhanced, standard;
    for (uint32_t w : words) {
        uint16_t s;
        if (w) enhanced.push_back(uint16_t(w));
        if (w && standard_of(w, s)) standard.push_back(s);
    }
    press_all_states();
    EXPECT_EQ(read_keys(true), enhanced) << "normal, Shift, Ctrl, Alt through 10h";
    press_all_states();
    EXPECT_EQ(read_keys(false), standard) << "normal, Shift, Ctrl, Alt through 00h";
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS1) & 0x0F, 0) << "modifiers released";
}

INSTANTIATE_TEST_SUITE_P(MainBlock, KeyTableTest, ::testing::ValuesIn(cases_of(MAIN_KEYS, false)));
INSTANTIATE_TEST_SUITE_P(Letters, KeyTableTest, ::testing::ValuesIn([] {
                             std::vector<TableRow> rows = letter_rows();
                             return cases_of(rows.data(), rows.size(), false);
                         }()));
INSTANTIATE_TEST_SUITE_P(Keypad, KeyTableTest, ::testing::ValuesIn(cases_of(KEYPAD, false)));
INSTANTIATE_TEST_SUITE_P(KeypadNumLock, KeyTableTest, ::testing::ValuesIn(keypad_with_numlock()));
INSTANTIATE_TEST_SUITE_P(GreyKeys, KeyTableTest, ::testing::ValuesIn(cases_of(GREY_KEYS, false)));
INSTANTIATE_TEST_SUITE_P(GreyKeysNumLock, KeyTableTest, ::testing::ValuesIn(cases_of(GREY_KEYS, true)));

// Character codes typed as Alt + keypad number that look like the marks the
// BIOS uses for grey and enhanced-only keys stay plain characters.
TEST_F(KeyboardTest, AltNumbersE0AndF0AreCharacters) {
    press("alt+kp2+kp2+kp4");
    press("alt+kp2+kp4+kp0");
    EXPECT_EQ(read_keys(true), (std::vector<uint16_t>{0x00E0, 0x00F0}));
    press("alt+kp2+kp2+kp4");
    press("alt+kp2+kp4+kp0");
    EXPECT_EQ(read_keys(false), (std::vector<uint16_t>{0x00E0, 0x00F0}));
}

// ---------------------------------------------------------------- INT 16h 12h

struct ShiftStateCase {
    const char* what;
    std::vector<uint8_t> bytes;
    uint8_t al, ah;
};

const ShiftStateCase SHIFT_STATES[] = {
    {"nothing", {}, 0x00, 0x00},
    {"left Shift", {0x2A}, 0x02, 0x00},
    {"right Shift", {0x36}, 0x01, 0x00},
    {"left Ctrl", {0x1D}, 0x04, 0x01},
    {"left Alt", {0x38}, 0x08, 0x02},
    {"right Ctrl", {0xE0, 0x1D}, 0x04, 0x04},
    {"right Alt", {0xE0, 0x38}, 0x08, 0x08},
    {"ScrollLock held", {0x46}, 0x10, 0x10},
    {"NumLock held", {0x45}, 0x20, 0x20},
    {"CapsLock held", {0x3A}, 0x40, 0x40},
    {"SysRq held", {0x54}, 0x00, 0x80},
    {"locks on, keys up", {0x46, 0xC6, 0x45, 0xC5, 0x3A, 0xBA}, 0x70, 0x00},
    {"Insert on", {0xE0, 0x52, 0xE0, 0xD2}, 0x80, 0x00},
    {"both Ctrl and both Alt", {0x1D, 0xE0, 0x1D, 0x38, 0xE0, 0x38}, 0x0C, 0x0F},
};

void PrintTo(const ShiftStateCase& c, std::ostream* os) { *os << c.what; }

class ShiftStateTest : public KeyboardTest, public ::testing::WithParamInterface<ShiftStateCase> {};

TEST_P(ShiftStateTest, ExtendedShiftState) {
    const ShiftStateCase& c = GetParam();
    if (!c.bytes.empty()) send(c.bytes);
    pc::Regs r02{}, r12{};
    pc.add_program("STATES", [&] {
        r02.ax = 0x0200;
        pc::int86(0x16, r02);
        r12.ax = 0x1200;
        pc::int86(0x16, r12);
        return 0;
    });
    ASSERT_EQ(pc.run("STATES"), 0);
    EXPECT_EQ(r02.al(), c.al) << c.what;
    EXPECT_EQ(r12.al(), c.al) << c.what;
    EXPECT_EQ(r12.ah(), c.ah) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Int16, ShiftStateTest, ::testing::ValuesIn(SHIFT_STATES));

}  // namespace
}  // namespace kbtest
