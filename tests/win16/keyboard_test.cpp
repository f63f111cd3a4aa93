// The Windows keyboard driver: scan codes to key messages with their exact
// lParam, WM_SYS* with Alt and F10, TranslateMessage by the US layout, the key
// state, and where input goes when no window has the focus.
#include "sim/keyboard/keyboard.h"
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

struct Key {
    UINT message;
    WPARAM vk;
    DWORD lparam;
    bool operator==(const Key&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << std::hex << "{" << k.message << ", " << k.vk << ", " << k.lparam << "}";
}

class Keyboard : public win16::testing::ProbeSession {
protected:
    void SetUp() override {
        ProbeSession::SetUp();
        start("WIN PROBE");
        probe = session().find_window("PROBE", "Probe");
    }
    void type(std::initializer_list<uint8_t> codes) { type_scan_codes(codes); }
    std::vector<Key> keys() {
        std::vector<Key> out;
        for (const MSG& msg : probe_log().retrieved)
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
                out.push_back(Key{msg.message, msg.wParam, DWORD(msg.lParam)});
        return out;
    }
    HWND probe = 0;
};

TEST_F(Keyboard, AKeyGivesDownCharAndUpWithScanCodeAndTransitionBits) {
    type({0x2D, 0xAD});
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_KEYDOWN, 'X', 0x002D0001},
                                        {WM_CHAR, 'x', 0x002D0001},
                                        {WM_KEYUP, 'X', 0xC02D0001}}));
    EXPECT_EQ(probe_log().retrieved[0].hwnd, probe);
    EXPECT_EQ(pc::bda_word(pc::BDA_KBD_HEAD), pc::bda_word(pc::BDA_KBD_TAIL));  // the BIOS saw nothing
}

TEST_F(Keyboard, AHeldKeyRepeatsWithThePreviousStateBit) {
    sim::keyboard_queue_byte(m(), 0x1E, m().now());
    pc.advance_ms(700);
    type({0x9E});
    auto k = keys();
    std::vector<Key> downs;
    for (const Key& key : k)
        if (key.message == WM_KEYDOWN) downs.push_back(key);
    ASSERT_GE(downs.size(), 2u);
    EXPECT_EQ(downs[0].lparam, 0x001E0001u);
    EXPECT_EQ(downs[1].lparam, 0x401E0001u);
    EXPECT_EQ(k.back(), (Key{WM_KEYUP, 'A', 0xC01E0001}));
}

TEST_F(Keyboard, AltMakesSystemKeysWithTheContextBit) {
    type({0x38, 0x2D, 0xAD});
    auto k = keys();
    ASSERT_GE(k.size(), 4u);
    EXPECT_EQ(k[0], (Key{WM_SYSKEYDOWN, VK_MENU, 0x20380001}));
    EXPECT_EQ(k[1], (Key{WM_SYSKEYDOWN, 'X', 0x202D0001}));
    EXPECT_EQ(k[2], (Key{WM_SYSCHAR, 'x', 0x202D0001}));
    EXPECT_EQ(k[3], (Key{WM_SYSKEYUP, 'X', 0xE02D0001}));
}

TEST_F(Keyboard, ExtendedKeysCarryBit24AndF10IsASystemKey) {
    type({0xE0, 0x4D, 0xE0, 0xCD, 0x44, 0xC4});
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_KEYDOWN, VK_RIGHT, 0x014D0001},
                                        {WM_KEYUP, VK_RIGHT, 0xC14D0001},
                                        {WM_SYSKEYDOWN, VK_F10, 0x00440001},
                                        {WM_SYSKEYUP, VK_F10, 0xC0440001}}));
}

TEST_F(Keyboard, PauseIsOneKeyFromItsE1Sequences) {
    type({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_KEYDOWN, VK_PAUSE, 0x00450001}, {WM_KEYUP, VK_PAUSE, 0xC0450001}}));
}

TEST_F(Keyboard, ShiftAndCapsLockDecideTheCaseAndTheKeyStateFollowsRemovedKeys) {
    type({0x2A, 0x2D, 0xAD});
    EXPECT_EQ(session().key_state()[VK_SHIFT] & 0x80, 0x80);
    type({0xAA, 0x3A, 0xBA, 0x2D, 0xAD});
    std::string chars;
    for (const Key& k : keys())
        if (k.message == WM_CHAR) chars += char(k.vk);
    EXPECT_EQ(chars, "XX");
    EXPECT_EQ(session().key_state()[VK_SHIFT], 0);
    EXPECT_EQ(session().key_state()[VK_CAPITAL], 1);  // toggled, up
    type({0x3A, 0xBA});
    EXPECT_EQ(session().key_state()[VK_CAPITAL], 0);
}

TEST_F(Keyboard, PostedKeyMessagesLeaveTheKeyStateAlone) {
    run([this] { PostMessage(probe, WM_KEYDOWN, VK_SHIFT, 0x002A0001); });
    EXPECT_EQ(session().key_state()[VK_SHIFT], 0);
    EXPECT_EQ(keys().size(), 1u);
}

TEST_F(Keyboard, TheKeypadDecimalKeyIsADecimalPointOnlyWithNumLock) {
    type({0x53, 0xD3});
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_KEYDOWN, VK_DELETE, 0x00530001}, {WM_KEYUP, VK_DELETE, 0xC0530001}}));
    probe_log().retrieved.clear();
    type({0x45, 0xC5});
    type({0x53, 0xD3});
    auto k = keys();
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[2], (Key{WM_KEYDOWN, VK_DECIMAL, 0x00530001}));
    EXPECT_EQ(k[3], (Key{WM_CHAR, '.', 0x00530001}));
    EXPECT_EQ(k[4], (Key{WM_KEYUP, VK_DECIMAL, 0xC0530001}));
}

// Bits 30 (previous state down) and 31 (transition) of every release, also
// of a key whose press Windows never saw (pressed before the session).
TEST_F(Keyboard, EveryKeyUpHasItsPreviousStateAndTransitionBits) {
    struct Case {
        const char* what;
        std::vector<uint8_t> codes;
    } cases[] = {{"plain", {0x2D, 0xAD}},
                 {"with Alt", {0x38, 0x2D, 0xAD, 0xB8}},
                 {"extended", {0xE0, 0x4D, 0xE0, 0xCD}},
                 {"F10", {0x44, 0xC4}},
                 {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
                 {"press never seen", {0xAD}},
                 {"extended press never seen", {0xE0, 0x9D}}};
    for (const Case& c : cases) {
        probe_log().retrieved.clear();
        for (uint8_t code : c.codes) sim::keyboard_queue_byte(m(), code, m().now());
        settle();
        int ups = 0;
        for (const Key& k : keys()) {
            if (k.message != WM_KEYUP && k.message != WM_SYSKEYUP) continue;
            ++ups;
            EXPECT_EQ(k.lparam & 0xC0000000u, 0xC0000000u) << c.what << ": " << k;
        }
        EXPECT_GE(ups, 1) << c.what;
    }
}

TEST_F(Keyboard, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
    run([this] { SetFocus(0); });
    EXPECT_EQ(session().active(), probe);
    type({0x2D, 0xAD});
    auto k = keys();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0], (Key{WM_SYSKEYDOWN, 'X', 0x002D0001}));
    EXPECT_EQ(probe_log().retrieved[0].hwnd, probe);
}

TEST_F(Keyboard, InputForADisabledActiveWindowIsDiscarded) {
    run([this] { EnableWindow(probe, FALSE); });
    EXPECT_EQ(session().focus(), 0);
    type({0x2D, 0xAD});
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(session().diagnostics().discarded_input, 2);
}

TEST_F(Keyboard, TheDosControllersIrqMaskHoldsWindowsKeysBack) {
    run([] { pc::outb(0x21, uint8_t(pc::inb(0x21) | 0x02)); });
    type({0x2D, 0xAD});
    EXPECT_TRUE(keys().empty());
    run([] { pc::outb(0x21, uint8_t(pc::inb(0x21) & ~0x02)); });
    settle();
    EXPECT_EQ(keys().size(), 3u);
}

// Grey keys and the fake shifts around them, right Alt as Alt, a held
// CapsLock toggling once, Ctrl with a letter: the scan codes typed and every
// key message the probe retrieved, exactly.
struct Typed {
    const char* what;
    std::vector<uint8_t> scan_codes;
    std::vector<Key> keys;
};

std::ostream& operator<<(std::ostream& os, const Typed& t) { return os << t.what; }

const Typed CASES[] = {
    {"grey slash is VK_DIVIDE",
     {0xE0, 0x35, 0xE0, 0xB5},
     {{WM_KEYDOWN, VK_DIVIDE, 0x01350001}, {WM_CHAR, '/', 0x01350001}, {WM_KEYUP, VK_DIVIDE, 0xC1350001}}},
    {"the fake shifts around a grey key give no message",
     {0xE0, 0x2A, 0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0xAA},
     {{WM_KEYDOWN, VK_HOME, 0x01470001}, {WM_KEYUP, VK_HOME, 0xC1470001}}},
    {"right Alt makes system keys as left Alt does",
     {0xE0, 0x38, 0x2D, 0xAD},
     {{WM_SYSKEYDOWN, VK_MENU, 0x21380001},
      {WM_SYSKEYDOWN, 'X', 0x202D0001},
      {WM_SYSCHAR, 'x', 0x202D0001},
      {WM_SYSKEYUP, 'X', 0xE02D0001}}},
    {"a held CapsLock toggles once",
     {0x3A, 0x3A, 0xBA, 0x2D, 0xAD},
     {{WM_KEYDOWN, VK_CAPITAL, 0x003A0001},
      {WM_KEYDOWN, VK_CAPITAL, 0x403A0001},
      {WM_KEYUP, VK_CAPITAL, 0xC03A0001},
      {WM_KEYDOWN, 'X', 0x002D0001},
      {WM_CHAR, 'X', 0x002D0001},
      {WM_KEYUP, 'X', 0xC02D0001}}},
    {"Ctrl with A gives character 1",
     {0x1D, 0x1E, 0x9E, 0x9D},
     {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
      {WM_KEYDOWN, 'A', 0x001E0001},
      {WM_CHAR, 1, 0x001E0001},
      {WM_KEYUP, 'A', 0xC01E0001},
      {WM_KEYUP, VK_CONTROL, 0xC01D0001}}},
    {"Ctrl with Z gives character 26",
     {0x1D, 0x2C, 0xAC, 0x9D},
     {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
      {WM_KEYDOWN, 'Z', 0x002C0001},
      {WM_CHAR, 26, 0x002C0001},
      {WM_KEYUP, 'Z', 0xC02C0001},
      {WM_KEYUP, VK_CONTROL, 0xC01D0001}}},
};

class KeyboardTable : public Keyboard, public ::testing::WithParamInterface<Typed> {};

TEST_P(KeyboardTable, GivesExactlyTheseKeyMessages) {
    for (uint8_t code : GetParam().scan_codes) sim::keyboard_queue_byte(m(), code, m().now());
    settle();
    EXPECT_EQ(keys(), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Typed, KeyboardTable, ::testing::ValuesIn(CASES));

}  // namespace

namespace {

TEST(MapVirtualKey, ScanCodesAndVirtualKeysBothWays) {
    struct Case {
        UINT scan, vk;
    };
    for (Case c : {Case{0x1E, 'A'}, Case{0x02, '1'}, Case{0x1C, win16::VK_RETURN}, Case{0x3B, win16::VK_F1},
                   Case{0x58, win16::VK_F12}, Case{0x47, win16::VK_HOME}}) {
        EXPECT_EQ(win16::MapVirtualKey(c.scan, 1), c.vk) << c.scan;
        EXPECT_EQ(win16::MapVirtualKey(c.vk, 0), c.scan) << c.vk;
    }
    EXPECT_EQ(win16::MapVirtualKey(0x54, 1), 0u);
    EXPECT_EQ(win16::MapVirtualKey(0x59, 1), 0u);
    EXPECT_EQ(win16::MapVirtualKey(0x1E, 2), 0u);
}

}  // namespace
