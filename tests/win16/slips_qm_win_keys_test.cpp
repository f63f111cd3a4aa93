// QM_WIN's key handling that small slips went through unseen: the key
// messages it posts to type a key word (Shift around shifted characters,
// keypad digits), and the lock state its hot-key check sees.
#include <gtest/gtest.h>

#include "sim/keyboard/keyboard.h"
#include "tests/win16/win_pc.h"
#include "up/mani_tst.h"
#include "winprogs/qm_win.h"

namespace {

using namespace win16;
using winprogs::QwKeyMessage;

struct Typing {
    uint16_t key_word;
    bool shift;  // VK_SHIFT down before the key and up after it
    UINT vk;
};

std::ostream& operator<<(std::ostream& os, const Typing& t) { return os << std::hex << t.key_word; }

// Every character typed with Shift on a US keyboard gets Shift around it,
// and keypad digits are the keypad's own keys, 7 (47h) to 0 (52h).
TEST(QmWinTypingSlips, ShiftedCharactersAndKeypadDigits) {
    const Typing cases[] = {
        {0x0C5F, true, VK_OEM_MINUS},  // _
        {0x0D2B, true, VK_OEM_PLUS},   // +
        {0x2B7C, true, VK_OEM_5},      // |
        {0x273A, true, VK_OEM_1},      // :
        {0x0C2D, false, VK_OEM_MINUS}, // -
        {0x2B5C, false, VK_OEM_5},     // backslash
        {0x4737, false, VK_NUMPAD0 + 7},
        {0x4838, false, VK_NUMPAD0 + 8},
        {0x5230, false, VK_NUMPAD0},
        {0x4700, false, VK_HOME},      // the same key without NumLock
    };
    for (const Typing& t : cases) {
        QwKeyMessage m[4];
        int n = winprogs::key_messages(t.key_word, m);
        ASSERT_EQ(n, t.shift ? 4 : 2) << t;
        const QwKeyMessage& key = m[t.shift ? 1 : 0];
        EXPECT_EQ(key.vk, t.vk) << t;
        if (t.shift) {
            EXPECT_EQ(m[0].vk, UINT(VK_SHIFT)) << t;
            EXPECT_EQ(m[3].vk, UINT(VK_SHIFT)) << t;
            EXPECT_EQ(m[3].message, UINT(WM_KEYUP)) << t;
        }
    }
}

// The lock keys Windows has toggled count in the state word the hot key is
// matched against, as the DOS controller's own state word has them.
class QmWinStateSlips : public win16::testing::WinPc {};

TEST_F(QmWinStateSlips, TheStateWordHasTheToggledLockKeys) {
    struct Case {
        const char* what;
        std::vector<uint8_t> scan_codes;
        uint16_t locks;
    } cases[] = {
        {"none", {}, 0},
        {"CapsLock", {0x3A, 0xBA}, up::TST_CAPSLOCK},
        {"NumLock too", {0x45, 0xC5}, uint16_t(up::TST_CAPSLOCK | up::TST_NUMLOCK)},
        {"CapsLock off again", {0x3A, 0xBA}, up::TST_NUMLOCK},
    };
    bare_session();
    add_program("PROBE", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        // A window with the focus, so that the keys are taken and the key state follows them.
        GuestString cls("KEYS");
        GuestLocal wc(sizeof(WNDCLASS));
        WNDCLASS w{};
        w.lpszClassName = cls.ptr();
        pc::far_write(wc.ptr(), &w, sizeof w);
        RegisterClass(wc.ptr());
        ShowWindow(CreateWindow(cls, GuestString("Keys"), 0, 0, 0, 10, 3, 0, 0, 0, NULL_FAR), SW_SHOWNORMAL);
        GuestLocal msg(sizeof(MSG));
        while (GetMessage(msg.ptr(), 0, 0, 0)) DispatchMessage(msg.ptr());
        return 0;
    });
    start("WIN PROBE");
    for (const Case& c : cases) {
        for (uint8_t code : c.scan_codes) sim::keyboard_queue_byte(m(), code, m().now());
        settle();
        uint16_t word = 0xFFFF;
        run([&] { word = winprogs::windows_state_word(0); });
        EXPECT_EQ(word & (up::TST_CAPSLOCK | up::TST_NUMLOCK), c.locks) << c.what;
    }
}

}  // namespace
