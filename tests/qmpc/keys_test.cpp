#include <gtest/gtest.h>

#include "app/lib/qmpc_keys.h"

using app::TerminalDecoder;
using app::TerminalKey;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes decode(std::string_view input) {
    TerminalDecoder d;
    std::vector<TerminalKey> keys = d.feed(input);
    std::vector<TerminalKey> rest = d.flush();
    keys.insert(keys.end(), rest.begin(), rest.end());
    Bytes all;
    for (const auto& k : keys) {
        if (k.kind == TerminalKey::COMMAND_LINE) all.push_back(0xFF);  // a marker for the test
        all.insert(all.end(), k.bytes.begin(), k.bytes.end());
    }
    return all;
}

struct Case {
    const char* input;
    Bytes scan_codes;
};

class Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Decode, GivesMakeAndBreakWithModifiersAround) { EXPECT_EQ(decode(GetParam().input), GetParam().scan_codes); }

INSTANTIATE_TEST_SUITE_P(
    TerminalKeys, Decode,
    ::testing::Values(
        Case{"a", {0x1E, 0x9E}},
        Case{"A", {0x2A, 0x1E, 0x9E, 0xAA}},                     // Shift made before, broken after
        Case{"!", {0x2A, 0x02, 0x82, 0xAA}},
        Case{"\r", {0x1C, 0x9C}},
        Case{"\t", {0x0F, 0x8F}},
        Case{"\x7f", {0x0E, 0x8E}},
        Case{"\x01", {0x1D, 0x1E, 0x9E, 0x9D}},                  // Ctrl+A
        Case{"\x1b", {0x01, 0x81}},                              // Esc alone, after the wait
        Case{"\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},                 // Alt+X as the terminal sends it
        Case{"\x1b[A", {0xE0, 0x48, 0xE0, 0xC8}},                // grey Up with E0
        Case{"\x1bOB", {0xE0, 0x50, 0xE0, 0xD0}},
        Case{"\x1b[1;5C", {0x1D, 0xE0, 0x4D, 0xE0, 0xCD, 0x9D}}, // Ctrl+Right
        Case{"\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},               // Del
        // Home and End in each form terminals send them.
        Case{"\x1b[H", {0xE0, 0x47, 0xE0, 0xC7}}, Case{"\x1bOH", {0xE0, 0x47, 0xE0, 0xC7}},
        Case{"\x1b[1~", {0xE0, 0x47, 0xE0, 0xC7}}, Case{"\x1b[7~", {0xE0, 0x47, 0xE0, 0xC7}},
        Case{"\x1b[F", {0xE0, 0x4F, 0xE0, 0xCF}}, Case{"\x1bOF", {0xE0, 0x4F, 0xE0, 0xCF}},
        Case{"\x1b[4~", {0xE0, 0x4F, 0xE0, 0xCF}}, Case{"\x1b[8~", {0xE0, 0x4F, 0xE0, 0xCF}},
        Case{"\x1b[18;3~", {0x38, 0x41, 0xC1, 0xB8}},            // Alt+F7
        Case{"\x1bOP", {0x3B, 0xBB}},                            // F1
        Case{"\x1b[24~", {0x58, 0xD8}},                          // F12
        Case{"\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},                // Shift+Tab
        Case{"\x1b[97;5u", {0x1D, 0x1E, 0x9E, 0x9D}},            // Ctrl+A, reported by its key
        Case{"\x1b[27;6;65~", {0x1D, 0x2A, 0x1E, 0x9E, 0xAA, 0x9D}},  // Ctrl+Shift+A (modifyOtherKeys)
        // The keypad in application keypad mode: the keypad's own scan codes,
        // E0 only for Enter and /, as a PC keyboard sends them.
        Case{"\x1bOq", {0x4F, 0xCF}},                            // kp1 (End with NumLock off)
        Case{"\x1bOx", {0x48, 0xC8}},                            // kp8, no E0 unlike grey Up
        Case{"\x1bOp", {0x52, 0xD2}},                            // kp0
        Case{"\x1bOn", {0x53, 0xD3}},                            // kp.
        Case{"\x1bOM", {0xE0, 0x1C, 0xE0, 0x9C}},                // keypad Enter
        Case{"\x1bOo", {0xE0, 0x35, 0xE0, 0xB5}},                // keypad /
        Case{"\x1bOj", {0x37, 0xB7}},                            // keypad *
        Case{"\x1bOm", {0x4A, 0xCA}},                            // keypad -
        Case{"\x1bOk", {0x4E, 0xCE}},                            // keypad +
        Case{"\x1bO5k", {0x1D, 0x4E, 0xCE, 0x9D}},               // Ctrl with keypad +
        Case{"\x1b[57400u", {0x4F, 0xCF}},                       // kp1 by the keyboard protocol
        Case{"\x1b[57424u", {0x4F, 0xCF}},                       // its End with NumLock off
        Case{"\x1b[57414u", {0xE0, 0x1C, 0xE0, 0x9C}},           // keypad Enter
        Case{"\x1d", {0xFF}},                                    // qmpc's command key
        Case{"\x1b[93;5u", {0xFF}},
        Case{"\x1b[93;5:3u", {}},                                // its release opens nothing
        // The keyboard protocol with every key reported: modifier keys made
        // and broken on their own, every other key made and broken at its
        // press (a repeat types again), its release dropped.
        Case{"\x1b[57441;2u\x1b[57447;2u\x1b[57447;2:3u\x1b[57441;1:3u", {0x2A, 0x36, 0xB6, 0xAA}},
        Case{"\x1b[57448;5u\x1b[57448;1:3u", {0xE0, 0x1D, 0xE0, 0x9D}},  // right Ctrl with E0
        Case{"\x1b[57443;3u\x1b[57449;3:2u", {0x38, 0xE0, 0x38}},        // left Alt, right Alt repeating
        Case{"\x1b[57444;9u\x1b[57444;1:3u", {}},                         // Super: no PC key
        Case{"\x1b[97u\x1b[97;1:2u\x1b[97;1:3u", {0x1E, 0x9E, 0x1E, 0x9E}},
        Case{"\x1b[13u\x1b[13;1:3u", {0x1C, 0x9C}},
        Case{"\x1b[1;1:3A", {}}));

TEST(Decoder, WaitsForTheRestOfASplitSequence) {
    TerminalDecoder d;
    EXPECT_TRUE(d.feed("\x1b[1;").empty());
    EXPECT_TRUE(d.pending());
    std::vector<TerminalKey> keys = d.feed("2D");  // Shift+Left
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].bytes, (Bytes{0x2A, 0xE0, 0x4B, 0xE0, 0xCB, 0xAA}));
    EXPECT_FALSE(d.pending());
}

TEST(Decoder, SkipsWhatAPcKeyboardCannotType) {
    EXPECT_EQ(decode("\xc3\xa4"), Bytes{});  // UTF-8 a-umlaut
    EXPECT_EQ(decode("\x1b[99~"), Bytes{});  // an unknown function key
    EXPECT_EQ(decode("\x1b[200~x"), (Bytes{0x2D, 0xAD}));
}

}  // namespace

namespace {

TEST(TerminalMouse, ReportsInTheSgrFormBecomeMouseKeys) {
    struct Case {
        const char* input;
        int column, row;
        TerminalKey::Button button;
        bool pressed;
    };
    const Case cases[] = {
        {"\x1b[<0;10;5M", 9, 4, TerminalKey::LEFT, true},
        {"\x1b[<0;10;5m", 9, 4, TerminalKey::LEFT, false},
        {"\x1b[<2;1;1M", 0, 0, TerminalKey::RIGHT, true},
        {"\x1b[<32;80;25M", 79, 24, TerminalKey::LEFT, true},  // a drag with the left button
        {"\x1b[<35;3;4M", 2, 3, TerminalKey::NONE, false},     // a move, no button
    };
    for (const Case& k : cases) {
        TerminalDecoder d;
        std::vector<TerminalKey> keys = d.feed(k.input);
        ASSERT_EQ(keys.size(), 1u) << k.input + 1;
        EXPECT_EQ(keys[0].kind, TerminalKey::MOUSE);
        EXPECT_EQ(keys[0].column, k.column) << k.input + 1;
        EXPECT_EQ(keys[0].row, k.row) << k.input + 1;
        EXPECT_EQ(keys[0].button, k.button) << k.input + 1;
        EXPECT_EQ(keys[0].pressed, k.pressed) << k.input + 1;
        EXPECT_FALSE(d.pending());
    }
}

TEST(TerminalMouse, WheelTurnsAndSplitReportsTypeNothing) {
    TerminalDecoder d;
    EXPECT_TRUE(d.feed("\x1b[<64;5;5M").empty());  // the wheel
    EXPECT_TRUE(d.feed("\x1b[<0;1").empty());      // the rest comes later
    EXPECT_TRUE(d.pending());
    std::vector<TerminalKey> keys = d.feed("2;3Ma");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].kind, TerminalKey::MOUSE);
    EXPECT_EQ(keys[0].column, 11);
    EXPECT_EQ(keys[1].bytes, (Bytes{0x1E, 0x9E}));
}

}  // namespace
