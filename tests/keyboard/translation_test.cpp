// Scan codes through port 60h and IRQ 1 into BIOS key words, read back with
// INT 16h: the enhanced functions (10h) and the standard ones (00h).
#include "keyboard_fixture.h"
#include "pc/bios.h"
#include "pc/ports.h"
#include "pc/dos.h"

namespace kbtest {
namespace {

constexpr uint16_t NONE = 0xFFFF;  // the standard functions return nothing for the key

struct KeyCase {
    const char* setup;  // key specs pressed first (lock keys), "" for none
    const char* chord_text;
    uint16_t enhanced;
    uint16_t standard;
};

const KeyCase KEY_CASES[] = {
    {"", "a", 0x1E61, 0x1E61},
    {"", "shift+a", 0x1E41, 0x1E41},
    {"", "rshift+z", 0x2C5A, 0x2C5A},
    {"", "ctrl+a", 0x1E01, 0x1E01},
    {"", "rctrl+c", 0x2E03, 0x2E03},
    {"", "alt+a", 0x1E00, 0x1E00},
    {"", "ralt+x", 0x2D00, 0x2D00},
    {"", "ctrl+alt+l", 0x2600, 0x2600},  // Alt wins over Ctrl
    {"", "1", 0x0231, 0x0231},
    {"", "shift+2", 0x0340, 0x0340},
    {"", "ctrl+2", 0x0300, 0x0300},
    {"", "ctrl+6", 0x071E, 0x071E},
    {"", "ctrl+-", 0x0C1F, 0x0C1F},
    {"", "alt+1", 0x7800, 0x7800},
    {"", "alt+=", 0x8300, 0x8300},
    {"", "shift+;", 0x273A, 0x273A},
    {"", "shift+\\", 0x2B7C, 0x2B7C},
    {"", "`", 0x2960, 0x2960},
    {"", "ctrl+[", 0x1A1B, 0x1A1B},
    {"", "alt+[", 0x1A00, NONE},
    {"", "alt+/", 0x3500, NONE},
    {"", "F1", 0x3B00, 0x3B00},
    {"", "shift+F1", 0x5400, 0x5400},
    {"", "ctrl+F10", 0x6700, 0x6700},
    {"", "alt+F7", 0x6E00, 0x6E00},
    {"", "F11", 0x8500, NONE},
    {"", "shift+F12", 0x8800, NONE},
    {"", "ctrl+F11", 0x8900, NONE},
    {"", "alt+F12", 0x8C00, NONE},
    {"", "Esc", 0x011B, 0x011B},
    {"", "alt+Esc", 0x0100, NONE},
    {"", "Tab", 0x0F09, 0x0F09},
    {"", "shift+Tab", 0x0F00, 0x0F00},
    {"", "ctrl+Tab", 0x9400, NONE},
    {"", "alt+Tab", 0xA500, NONE},
    {"", "Enter", 0x1C0D, 0x1C0D},
    {"", "ctrl+Enter", 0x1C0A, 0x1C0A},
    {"", "alt+Enter", 0x1C00, NONE},
    {"", "Backspace", 0x0E08, 0x0E08},
    {"", "ctrl+Backspace", 0x0E7F, 0x0E7F},
    {"", "alt+Backspace", 0x0E00, NONE},
    {"", "Space", 0x3920, 0x3920},
    {"", "ctrl+Space", 0x3920, 0x3920},
    // grey keys: xxE0 for the enhanced functions, xx00 for the standard ones
    {"", "Up", 0x48E0, 0x4800},
    {"", "shift+Home", 0x47E0, 0x4700},
    {"", "ctrl+Left", 0x73E0, 0x7300},
    {"", "ctrl+PgUp", 0x84E0, 0x8400},
    {"", "ctrl+Up", 0x8DE0, NONE},
    {"", "alt+Down", 0xA000, NONE},
    {"", "Del", 0x53E0, 0x5300},
    {"", "PgDn", 0x51E0, 0x5100},
    {"", "kpenter", 0xE00D, 0x1C0D},
    {"", "ctrl+kpenter", 0xE00A, 0x1C0A},
    {"", "alt+kpenter", 0xA600, NONE},
    {"", "kp/", 0xE02F, 0x352F},
    {"", "ctrl+kp/", 0x9500, NONE},
    // keypad without and with NumLock; Shift inverts NumLock
    {"", "kp8", 0x4800, 0x4800},
    {"", "shift+kp8", 0x4838, 0x4838},
    {"", "kp5", 0x4C00, NONE},
    {"", "ctrl+kp5", 0x8F00, NONE},
    {"", "ctrl+kp7", 0x7700, 0x7700},
    {"", "kpdot", 0x5300, 0x5300},
    {"", "kp*", 0x372A, 0x372A},
    {"", "kp-", 0x4A2D, 0x4A2D},
    {"", "kp+", 0x4E2B, 0x4E2B},
    {"", "ctrl+kp*", 0x9600, NONE},
    {"", "alt+kp-", 0x4A00, NONE},
    {"NumLock", "kp7", 0x4737, 0x4737},
    {"NumLock", "kp5", 0x4C35, 0x4C35},
    {"NumLock", "kpdot", 0x532E, 0x532E},
    {"NumLock", "shift+kp7", 0x4700, 0x4700},
    {"NumLock", "Up", 0x48E0, 0x4800},  // grey keys ignore NumLock
    // CapsLock changes letters only, and Shift undoes it
    {"CapsLock", "a", 0x1E41, 0x1E41},
    {"CapsLock", "shift+a", 0x1E61, 0x1E61},
    {"CapsLock", "1", 0x0231, 0x0231},
    {"CapsLock", ";", 0x273B, 0x273B},
    {"CapsLock", "ctrl+a", 0x1E01, 0x1E01},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.setup << (*c.setup ? " then " : "") << c.chord_text; }

class KeyWordTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyWordTest, EnhancedAndStandardWords) {
    const KeyCase& c = GetParam();
    if (*c.setup) press(c.setup);
    press(c.chord_text);
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>{c.enhanced}) << c.chord_text;
    press(c.chord_text);
    std::vector<uint16_t> standard = c.standard == NONE ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.standard};
    EXPECT_EQ(read_keys(false), standard) << c.chord_text;
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS1) & 0x0F, 0) << "modifiers released";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWordTest, ::testing::ValuesIn(KEY_CASES));

// ---------------------------------------------------------------- flag bytes

struct FlagCase {
    const char* what;
    std::vector<uint8_t> bytes;
    uint8_t flags1, flags2, flags3, leds;
};

const FlagCase FLAG_CASES[] = {
    {"left shift down", {0x2A}, KF1_LSHIFT, 0, 0, 0},
    {"right shift down", {0x36}, KF1_RSHIFT, 0, 0, 0},
    {"both shifts, left up", {0x2A, 0x36, 0xAA}, KF1_RSHIFT, 0, 0, 0},
    {"left ctrl down", {0x1D}, KF1_CTRL, KF2_LCTRL, 0, 0},
    {"right ctrl down", {0xE0, 0x1D}, KF1_CTRL, 0, KF3_RCTRL, 0},
    {"both ctrls, left up", {0x1D, 0xE0, 0x1D, 0x9D}, KF1_CTRL, 0, KF3_RCTRL, 0},
    {"both ctrls, both up", {0x1D, 0xE0, 0x1D, 0x9D, 0xE0, 0x9D}, 0, 0, 0, 0},
    {"left alt down", {0x38}, KF1_ALT, KF2_LALT, 0, 0},
    {"right alt down", {0xE0, 0x38}, KF1_ALT, 0, KF3_RALT, 0},
    {"both alts, right up", {0x38, 0xE0, 0x38, 0xE0, 0xB8}, KF1_ALT, KF2_LALT, 0, 0},
    {"E0 prefix pending", {0xE0}, 0, 0, KF3_E0, 0},
    {"E0 cleared by the next byte", {0xE0, 0x48}, 0, 0, 0, 0},
    {"E1 prefix pending", {0xE1}, 0, 0, KF3_E1, 0},
    {"E1 kept inside the Pause sequence", {0xE1, 0x1D}, 0, 0, KF3_E1, 0},
    {"fake shifts of a grey key set no shift", {0xE0, 0x2A, 0xE0, 0x48}, 0, 0, 0, 0},
    {"fake shift break keeps a real shift", {0x2A, 0xE0, 0xAA}, KF1_LSHIFT, 0, 0, 0},
    {"CapsLock held", {0x3A}, KF1_CAPS, KF2_CAPS_HELD, 0, LED_CAPS},
    {"CapsLock pressed and released", {0x3A, 0xBA}, KF1_CAPS, 0, 0, LED_CAPS},
    {"CapsLock repeat toggles once", {0x3A, 0x3A, 0x3A, 0xBA}, KF1_CAPS, 0, 0, LED_CAPS},
    {"CapsLock twice", {0x3A, 0xBA, 0x3A, 0xBA}, 0, 0, 0, 0},
    {"NumLock pressed", {0x45, 0xC5}, KF1_NUM, 0, 0, LED_NUM},
    {"ScrollLock held", {0x46}, KF1_SCROLL, KF2_SCROLL_HELD, 0, LED_SCROLL},
    {"Insert (grey) pressed", {0xE0, 0x52, 0xE0, 0xD2}, KF1_INSERT, 0, 0, 0},
    {"Insert held and repeating", {0xE0, 0x52, 0xE0, 0x52}, KF1_INSERT, KF2_INSERT_HELD, 0, 0},
    {"Insert twice", {0xE0, 0x52, 0xE0, 0xD2, 0x52, 0xD2}, 0, 0, 0, 0},
    {"keypad 0 with NumLock is no Insert", {0x45, 0xC5, 0x52, 0xD2}, KF1_NUM, 0, 0, LED_NUM},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, 0, KF2_PAUSE, 0, 0},
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.what; }

class FlagTest : public KeyboardTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagTest, FlagBytes) {
    const FlagCase& c = GetParam();
    send(c.bytes);
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS1), c.flags1) << c.what;
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS2), c.flags2) << c.what;
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS3), KF3_ENHANCED | c.flags3) << c.what;
    EXPECT_EQ(bda(pc::BDA_KBD_LEDS), c.leds) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sequences, FlagTest, ::testing::ValuesIn(FLAG_CASES));

// ---------------------------------------------------------------- other keys

TEST_F(KeyboardTest, AltKeypadNumberBecomesACharacterWhenAltIsReleased) {
    send({0x38, 0x4F, 0xCF, 0x50, 0xD0, 0x51, 0xD1});  // Alt down, keypad 1 2 3
    EXPECT_EQ(bda(pc::BDA_ALT_KEYPAD), 123);
    EXPECT_TRUE(read_keys(true).empty());
    send({0xB8});
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>{0x007B});
    EXPECT_EQ(bda(pc::BDA_ALT_KEYPAD), 0);
}

TEST_F(KeyboardTest, AltKeypadNumberWrapsAtByteAndZeroGivesNoKey) {
    send({0x38, 0x50, 0xD0, 0x4C, 0xCC, 0x4D, 0xCD, 0xB8});  // Alt+256
    EXPECT_TRUE(read_keys(true).empty());
    send({0xE0, 0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xE0, 0xB8});  // right Alt+65
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>{0x0041});
}

TEST_F(KeyboardTest, AltKeypadNumberWaitsForBothAltKeys) {
    send({0x38, 0xE0, 0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8});  // left Alt up, right still down
    EXPECT_TRUE(read_keys(true).empty());
    send({0xE0, 0xB8});
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>{0x0041});
}

TEST_F(KeyboardTest, InsertKeyGivesItsWordOncePerPress) {
    send({0xE0, 0x52, 0xE0, 0x52, 0xE0, 0xD2, 0x52, 0xD2});  // grey Ins held (repeat), keypad Ins
    EXPECT_EQ(read_keys(true), (std::vector<uint16_t>{0x52E0, 0x5200}));
}

TEST_F(KeyboardTest, ControlBreakEmptiesTheBufferAndStoresWordZero) {
    type_text(m(), "abc");
    pc.advance_ms(SETTLE_MS);
    send({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D});
    EXPECT_EQ(read_keys(true), std::vector<uint16_t>{0x0000});
    EXPECT_EQ(bda(0x71) & 0x80, 0x80);
}

TEST_F(KeyboardTest, PauseHoldsTheProgramUntilAKeyEndsIt) {
    int rounds = 0;
    uint16_t key = 0;
    pc.add_program("COUNTER", [&] {
        for (;;) {
            ++rounds;
            pc::bios_wait(10000);
            if (pc::bios_key_ready(key)) break;
        }
        key = pc::bios_read_key();
        return 0;
    });
    pc.start("COUNTER");
    pc.advance_ms(200);
    press("Pause");
    int at_pause = rounds;
    uint32_t ticks = m().mem.read16(0x46C);
    pc.advance_ms(2000);
    EXPECT_EQ(rounds, at_pause) << "the program stands still while paused";
    EXPECT_GE(uint32_t(m().mem.read16(0x46C)) - ticks, 36u) << "the timer goes on";
    EXPECT_TRUE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);

    press("a");  // ends the pause and types nothing
    EXPECT_FALSE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);
    EXPECT_GT(rounds, at_pause);
    EXPECT_FALSE(pc.finished());
    press("b");
    pc.run_until_idle();
    ASSERT_TRUE(pc.finished());
    EXPECT_EQ(key, 0x3062);
}

// A keyboard hook that, for F10 during a pause, ends the pause and then works
// inside the interrupt until a key waits, as a resident program's window does.
struct WindowInInterrupt {
    static inline pc::FarPtr previous{};
    static inline int rounds = 0;
    static inline uint16_t key = 0;
    static void hook(pc::Regs& r) {
        uint8_t code = pc::inb(pc::PORT_KBD_DATA);
        uint8_t flags2 = pc::bda_byte(pc::BDA_KBD_FLAGS2);
        if (code != 0x44 || !(flags2 & KF2_PAUSE)) return pc::jump_to(previous, r);
        pc::set_bda_byte(pc::BDA_KBD_FLAGS2, uint8_t(flags2 & ~KF2_PAUSE));
        pc::send_eoi();
        pc::sti();
        for (;;) {
            ++rounds;
            pc::bios_wait(10000);
            if (pc::bios_key_ready(key)) break;
        }
        key = pc::bios_read_key();
    }
};

// Every interrupt that begins a pause waits in it, as the loop of a real BIOS
// does: a pause begun inside the window above holds the window, although the
// wait of the first pause is still on the stack beneath it.
TEST_F(KeyboardTest, APauseBegunInsideAnInterruptHoldsThatInterrupt) {
    WindowInInterrupt::rounds = 0;
    pc.add_program("READER", [] {  // the hook lives as long as its program
        WindowInInterrupt::previous = pc::dos_get_vector(0x09);
        pc::dos_set_vector(0x09, pc::make_entry(&WindowInInterrupt::hook));
        int scan = pc::bios_read_key() >> 8;
        pc::dos_set_vector(0x09, WindowInInterrupt::previous);
        return scan;
    });
    pc.start("READER");
    press("Pause");
    ASSERT_TRUE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);
    press("F10");  // the window opens inside the paused keyboard interrupt
    pc.advance_ms(500);
    int before = WindowInInterrupt::rounds;
    EXPECT_GT(before, 0) << "the window runs";
    press("Pause");
    pc.advance_ms(2000);
    EXPECT_EQ(WindowInInterrupt::rounds, before) << "the window stands still while paused";
    press("a");  // ends the pause and types nothing
    EXPECT_GT(WindowInInterrupt::rounds, before);
    press("b");
    pc.run_until_idle();
    EXPECT_EQ(WindowInInterrupt::key, 0x3062) << "the window read b";
    press("c");
    pc.run_until_idle();
    ASSERT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 0x2E) << "the program read c";
}

TEST_F(KeyboardTest, ShiftKeysDoNotEndAPause) {
    press("Pause");
    send({0x2A});
    EXPECT_TRUE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);
    EXPECT_EQ(bda(pc::BDA_KBD_FLAGS1), KF1_LSHIFT);
    send({0x1E, 0x9E, 0xAA});
    EXPECT_FALSE(bda(pc::BDA_KBD_FLAGS2) & KF2_PAUSE);
    EXPECT_TRUE(read_keys(true).empty());
}

TEST_F(KeyboardTest, ShiftStatesThroughInt16) {
    send({0xE0, 0x1D, 0x38, 0x3A});  // right Ctrl, left Alt, CapsLock held
    pc::Regs r02{}, r12{};
    pc.add_program("STATES", [&] {
        r02.ax = 0x0200;
        pc::int86(0x16, r02);
        r12.ax = 0x1200;
        pc::int86(0x16, r12);
        return 0;
    });
    EXPECT_EQ(pc.run("STATES"), 0);
    EXPECT_EQ(r02.al(), KF1_CTRL | KF1_ALT | KF1_CAPS);
    EXPECT_EQ(r12.al(), KF1_CTRL | KF1_ALT | KF1_CAPS);
    EXPECT_EQ(r12.ah(), 0x04 | 0x02 | 0x40);  // right Ctrl, left Alt, CapsLock held
}

}  // namespace
}  // namespace kbtest

// The BIOS set-up's default powers on with NumLock on, as PCs of the time
// do, so the keypad types digits at once; NumLock turns it off.
TEST(PowerOn, NumLockIsOnByDefaultSoTheKeypadTypesDigits) {
    sim::Pc pc({}, sim::BiosSetup{});
    sim::Machine& m = pc.machine();
    EXPECT_TRUE(m.mem.read8(0x417) & sim::KF1_NUM);
    EXPECT_EQ(m.mem.read8(0x497) & sim::LED_MASK, 0x02);  // the NumLock light
    for (const char* key : {"kp8", "numlock", "kp8"}) ASSERT_EQ(sim::press_keys(m, key), 0) << key;
    pc.advance_ms(kbtest::SETTLE_MS);
    std::vector<uint16_t> words;
    pc.add_program("DRAIN", [&] {
        uint16_t key = 0;
        while (pc::bios_key_ready(key)) words.push_back(pc::bios_read_key());
        return 0;
    });
    pc.run("DRAIN");
    EXPECT_EQ(words, (std::vector<uint16_t>{0x4838, 0x4800}));
    EXPECT_FALSE(sim::Pc().machine().mem.read8(0x417) & sim::KF1_NUM);  // the test harness's own start
}
