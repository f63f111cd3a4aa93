// Keyboard-driver behaviours small slips went through unseen: grey keys and
// the fake shifts around them, right Alt as Alt, a held CapsLock toggling
// once, Ctrl with a letter. Each case: the scan codes typed and every key
// message the probe retrieved, exactly.
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

struct Key {
    UINT message;
    WPARAM vk;  // the character for WM_CHAR and WM_SYSCHAR
    // The low word is the repeat count, the next byte the scan code; bit 24 marks a grey key, bit
    // 29 Alt held, bit 30 a key that was already down, bit 31 a release. So 0xC1350001 is the
    // release of grey 35h, and 0x403A0001 a repeat of 3Ah while it is held.
    DWORD lparam;
    bool operator==(const Key&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << std::hex << "{" << k.message << ", " << k.vk << ", " << k.lparam << "}";
}

struct Typed {
    const char* what;
    std::vector<uint8_t> scan_codes;
    std::vector<Key> keys;
};

std::ostream& operator<<(std::ostream& os, const Typed& t) { return os << t.what; }

// A release is the make code plus 80h, and E0 precedes each byte of a grey key. In the CapsLock
// case the repeated 3Ah still gives a WM_KEYDOWN, but the capital 'X' typed without Shift proves a
// single toggle; a second one would give 'x'. The Alt case leaves Alt down, so no release of it is
// expected.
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

class KeyboardSlips : public win16::testing::ProbeSession, public ::testing::WithParamInterface<Typed> {
protected:
    // The probe must be running with its window in place before any byte is queued, or no task
    // would retrieve the keys.
    void SetUp() override {
        ProbeSession::SetUp();
        start("WIN PROBE");
    }
    std::vector<Key> keys() {
        std::vector<Key> out;
        // Reads the messages taken from the queue, not those the window procedure received. The
        // range check drops paints, timers and the like, which would otherwise upset the exact
        // comparison.
        for (const MSG& msg : probe_log().retrieved)
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
                out.push_back(Key{msg.message, msg.wParam, DWORD(msg.lParam)});
        return out;
    }
};

// The whole lists are compared, so a missing, extra or misplaced message fails. Each case has a
// fixture and machine of its own, so a key left down or a lock left on does not reach the next
// one.
TEST_P(KeyboardSlips, TheKeyMessagesAreExactlyThese) {
    for (uint8_t code : GetParam().scan_codes) sim::keyboard_queue_byte(m(), code, m().now());
    settle();
    EXPECT_EQ(keys(), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Typed, KeyboardSlips, ::testing::ValuesIn(CASES));

}  // namespace
