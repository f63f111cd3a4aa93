// Key specs and typed text into scan-code bytes.
#include <gtest/gtest.h>

#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard.h"
#include "sim/keyboard/keychord.h"

namespace {

using sim::key_spec_bytes;
using Bytes = std::vector<uint8_t>;

// Checks how key specs and plain text become scan-code bytes, first as pure translation and then
// on a virtual PC. A table pairs specs with the exact bytes of one press and release, and further
// tests cover refused specs, the two halves of a chord and the Shift each character needs. The
// last two queue input on a machine and look at what is pending or what the BIOS stored.
struct SpecCase {
    const char* chord_text;
    Bytes bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpecCase; failures then show the spec instead of raw bytes.
void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.chord_text; }

// Modifiers go down in the order written and come up in reverse: ctrl+alt+L sends 1Dh 38h 26h,
// then A6h B8h 9Dh. An E0h prefix is repeated before the break code. Case does not matter, and in
// "ctrl++" the last plus is the keypad key. Pause is a single sequence holding its own release,
// and becomes E0h 46h with Ctrl; PrtSc brings its own E0h 2Ah Shift unless Shift is already held.
const SpecCase SPEC_CASES[] = {
    {"Enter", {0x1C, 0x9C}},
    {"F7", {0x41, 0xC1}},
    {"f12", {0x58, 0xD8}},
    {"alt+F7", {0x38, 0x41, 0xC1, 0xB8}},
    {"ctrl+alt+L", {0x1D, 0x38, 0x26, 0xA6, 0xB8, 0x9D}},
    {"rctrl+F1", {0xE0, 0x1D, 0x3B, 0xBB, 0xE0, 0x9D}},
    {"lalt+x", {0x38, 0x2D, 0xAD, 0xB8}},
    {"RALT+X", {0xE0, 0x38, 0x2D, 0xAD, 0xE0, 0xB8}},
    {"lshift+rshift", {0x2A, 0x36, 0xB6, 0xAA}},
    {"shift+0", {0x2A, 0x0B, 0x8B, 0xAA}},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {"ctrl+Pause", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
    {"PrtSc", {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
    {"shift+PrtSc", {0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xAA}},
    {"Up", {0xE0, 0x48, 0xE0, 0xC8}},
    {"PgDn", {0xE0, 0x51, 0xE0, 0xD1}},
    {"kp5", {0x4C, 0xCC}},
    {"kpenter", {0xE0, 0x1C, 0xE0, 0x9C}},
    {"kp/", {0xE0, 0x35, 0xE0, 0xB5}},
    {"kp+", {0x4E, 0xCE}},
    {"ctrl++", {0x1D, 0x4E, 0xCE, 0x9D}},
    {"Esc", {0x01, 0x81}},
    {"Tab", {0x0F, 0x8F}},
    {"Backspace", {0x0E, 0x8E}},
    {"Space", {0x39, 0xB9}},
    {"Del", {0xE0, 0x53, 0xE0, 0xD3}},
    {"Ins", {0xE0, 0x52, 0xE0, 0xD2}},
    {"Home", {0xE0, 0x47, 0xE0, 0xC7}},
    {"End", {0xE0, 0x4F, 0xE0, 0xCF}},
    {"CapsLock", {0x3A, 0xBA}},
    {"NumLock", {0x45, 0xC5}},
    {"ScrollLock", {0x46, 0xC6}},
    {"q", {0x10, 0x90}},
    {"M", {0x32, 0xB2}},
    {";", {0x27, 0xA7}},
};

class SpecTest : public ::testing::TestWithParam<SpecCase> {};

TEST_P(SpecTest, Bytes) {
    Bytes out;
    std::string error;
    ASSERT_EQ(key_spec_bytes(GetParam().chord_text, out, &error), 0) << error;
    EXPECT_EQ(out, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Specs, SpecTest, ::testing::ValuesIn(SPEC_CASES));

TEST(KeySpec, BadSpecsAreErrorsWithAMessage) {
    for (const char* bad : {"", "ctrl+", "+ctrl+a", "F13", "F0", "kp10", "ctrl+nokey", "a+b+c+d+e+f+g+h+i"}) {
        // Starts with contents, so that clearing the output or appending half a chord before the
        // error would show.
        Bytes out{1, 2};
        std::string error;
        EXPECT_EQ(key_spec_bytes(bad, out, &error), -1) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(out, (Bytes{1, 2})) << "output untouched for " << bad;
    }
}

TEST(KeySpec, DownAndUpSeparately) {
    sim::KeyChord chord;
    ASSERT_EQ(sim::parse_key_spec("ctrl+Up", chord), 0);
    EXPECT_EQ(sim::chord_down_bytes(chord), (Bytes{0x1D, 0xE0, 0x48}));
    EXPECT_EQ(sim::chord_up_bytes(chord), (Bytes{0xE0, 0xC8, 0x9D}));
}

TEST(TypeText, CharactersNeedingShiftAreWrappedInShift) {
    struct {
        char c;
        uint8_t make;
        bool shift;
    } cases[] = {{'a', 0x1E, false}, {'A', 0x1E, true}, {'!', 0x02, true}, {'~', 0x29, true}, {' ', 0x39, false},
                 {'\n', 0x1C, false}, {'"', 0x28, true}, {'/', 0x35, false}, {'?', 0x35, true}, {'_', 0x0C, true}};
    for (auto c : cases) {
        // Both outputs are reset for each character, so a value left over from the one before
        // cannot satisfy the check.
        uint8_t make = 0;
        bool shift = false;
        ASSERT_TRUE(sim::key_for_char(c.c, make, shift)) << c.c;
        EXPECT_EQ(make, c.make) << c.c;
        EXPECT_EQ(shift, c.shift) << c.c;
    }
    uint8_t make;
    bool shift;
    EXPECT_FALSE(sim::key_for_char('\x80', make, shift));
    EXPECT_FALSE(sim::key_for_char('\x01', make, shift));
}

TEST(TypeText, TextWithAnUntypeableCharacterQueuesNothing) {
    sim::Pc pc;
    // The literal is split because a hex escape takes every hex digit that follows, and 'c' is
    // one. The two good characters in front must not be queued either, so the text has to be
    // checked as a whole first.
    EXPECT_EQ(sim::type_text(pc.machine(), "ab\x80" "c"), -1);
    EXPECT_FALSE(sim::keyboard_has_pending_input(pc.machine()));
    EXPECT_EQ(sim::type_text(pc.machine(), "abc"), 0);
    EXPECT_TRUE(sim::keyboard_has_pending_input(pc.machine()));
}

TEST(KeyInput, NamedKeyDownAndUp) {
    sim::Pc pc;
    sim::KeyCode up;
    ASSERT_EQ(sim::find_key("up", up), 0);
    EXPECT_EQ(sim::key_down(pc.machine(), up), 0);
    pc.advance_ms(100);
    // Linear 41Eh is the first place of the ring, where the grey Up key stores scan code 48h with
    // its E0h mark.
    EXPECT_EQ(pc.machine().mem.read16(0x41E), 0x48E0);
    EXPECT_EQ(sim::key_up(pc.machine(), up), 0);
    pc.advance_ms(100);
    // The release has to end the automatic repeat, or the key would go on typing.
    EXPECT_FALSE(pc.machine().keyboard->typematic.active);
}

}  // namespace
