// The Pause key and the controller: the BIOS waits inside its keyboard
// interrupt until a key ends the pause, and nothing the controller does may
// leave it waiting for good.
#include <gtest/gtest.h>

#include <vector>

#include "pc/memory.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/login_fixture.h"

using namespace logintest;

namespace {

constexpr uint8_t SPACE = 0x39, KEY_B = 0x30;
constexpr uint8_t BIOS_PAUSE = 0x08;  // bit 3 of 0040:0018h
constexpr uint16_t CTRL_L_STAT = 0x4020;

// What the program read, as characters (reading through DOS gives no scan codes).
std::string typed(const LoginPc& p) {
    std::string s;
    for (uint16_t key : p.keys_read) s += char(key & 0xFF);
    return s;
}

bool bios_paused(LoginPc& p) { return (*p.m().mem.at(pc::BDA_SEG, pc::BDA_KBD_FLAGS2) & BIOS_PAUSE) != 0; }

void pause_key(LoginPc& p) {
    ASSERT_EQ(sim::press_keys(p.m(), "pause"), 0);
    p.settle();
    ASSERT_TRUE(bios_paused(p));
}

Config hot_key_config(const std::string& after_login = "ok\r") {
    Config s;
    s.settings["C:\\QM\\ANNA.EIN"] =
        Settings{.hotkey_scan = 0x26, .hotkey_stat = CTRL_L_STAT, .after_login = key_words(after_login)};
    return s;
}

// Logged in as anna with the hot key loaded, the program reading keys through
// the BIOS or through DOS (which waits inside DOS, so the popup can only open
// from DOS's idle call once the keyboard interrupt has returned).
void logged_in(LoginPc& p, bool through_dos) {
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(3, through_dos);
    p.login("anna", "secret");
    ASSERT_EQ(p.state().sperre, 0);
    p.keys_read.clear();
}

TEST(Pause, ThenTheHotKeyLocksAndTheNextKeyOpensTheWindow) {
    for (bool through_dos : {false, true}) {
        LoginPc p(hot_key_config());
        logged_in(p, through_dos);
        pause_key(p);
        sim::press_keys(p.m(), "lctrl+l");
        p.settle();
        EXPECT_EQ(p.state().sperre, 1) << through_dos;
        EXPECT_FALSE(bios_paused(p)) << through_dos;  // locking ends the pause
        p.press(SPACE);
        ASSERT_TRUE(p.window_open()) << through_dos;
        p.type("secret\r");
        EXPECT_EQ(p.state().sperre, 0) << through_dos;
        p.type("x");
        EXPECT_EQ(typed(p), "x") << through_dos;
    }
}

TEST(Pause, OnALockedKeyboardOpensTheWindow) {
    LoginPc p(hot_key_config());
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(3, true);
    ASSERT_EQ(sim::press_keys(p.m(), "pause"), 0);
    p.settle();
    EXPECT_FALSE(bios_paused(p));
    ASSERT_TRUE(p.window_open());
    p.type("anna\rsecret\r");
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(typed(p), "ok\r");
}

TEST(Pause, APauseLeftFromBeforeTheLockEndsWhenAKeyIsPressed) {
    // The pause flag stands, the keyboard gets locked by another way than the hot key.
    LoginPc p(hot_key_config());
    logged_in(p, true);
    pause_key(p);
    p.state().sperre = 1;
    p.press(SPACE);
    EXPECT_FALSE(bios_paused(p));
    ASSERT_TRUE(p.window_open());
    p.type("secret\r");
    p.type("x");
    EXPECT_EQ(typed(p), "x");
}

TEST(Pause, LockingThroughTheDriverEndsAPendingPause) {
    LoginPc p(hot_key_config());
    *p.m().mem.at(pc::BDA_SEG, pc::BDA_KBD_FLAGS2) |= BIOS_PAUSE;
    ASSERT_EQ(p.log_off(), 0);  // function 28 with DL = 1
    EXPECT_EQ(p.state().sperre, 1);
    EXPECT_FALSE(bios_paused(p));
}

TEST(Pause, InsideTheLoginWindowTheLoginStillWorks) {
    LoginPc p(hot_key_config());
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(3, true);
    p.press(SPACE);
    ASSERT_TRUE(p.window_open());
    p.type("an");
    pause_key(p);
    p.press(SPACE);  // ends the pause and types nothing
    EXPECT_FALSE(bios_paused(p));
    p.type("na\rsecret\r");
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(typed(p), "ok\r");
}

TEST(Pause, DuringThePlaybackOfTheAfterLoginKeys) {
    const std::string after(40, 'q');
    LoginPc p(hot_key_config(after));
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(3, true);
    p.press(SPACE);
    p.type("anna\rsecret");
    sim::type_text(p.m(), "\r");
    sim::press_keys(p.m(), "pause");  // reaches the BIOS while the keys are typed
    p.settle();
    p.press(SPACE);  // ends the pause if it began
    p.type("x");
    EXPECT_FALSE(bios_paused(p));
    EXPECT_EQ(typed(p), after + "x");
}

// The login window takes the controller out of the keyboard chain, so a
// modifier pressed there reaches the BIOS without the controller seeing it.
// Once the window closes on a key (here Ctrl+C ends a failed login's "press a
// key") the keyboard is locked again, and the modifier's release must still
// reach the BIOS. (In DOSBox, whose BIOS ends a pause with any make code,
// Pause and then the hot key at the login window's last wait did just that.)
TEST(Pause, AModifierPressedInTheLoginWindowIsReleasedForTheBiosAfterIt) {
    struct Case {
        const char* what;
        std::vector<uint8_t> down, up;
        uint16_t flags_at;
        uint8_t bit;
    } cases[] = {
        {"left Ctrl", {0x1D}, {0x9D}, pc::BDA_KBD_FLAGS2, 0x01},
        {"right Ctrl", {0xE0, 0x1D}, {0xE0, 0x9D}, pc::BDA_KBD_FLAGS3, 0x04},
        {"left Alt", {0x38}, {0xB8}, pc::BDA_KBD_FLAGS2, 0x02},
        {"left Shift", {0x2A}, {0xAA}, pc::BDA_KBD_FLAGS1, 0x02},
        {"right Shift", {0x36}, {0xB6}, pc::BDA_KBD_FLAGS1, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginPc p(hot_key_config());
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(3, true);
        p.press(SPACE);
        ASSERT_TRUE(p.window_open());
        p.type("anna\rwrong\r");
        ASSERT_TRUE(sim::screen_contains(p.m(), "Wrong password.")) << "the answer waits for any key";
        ASSERT_EQ(sim::queue_scan_codes(p.m(), c.down), 0);
        const std::vector<uint8_t> closing = {0x2E, 0xAE};  // the key that closes the window
        ASSERT_EQ(sim::queue_scan_codes(p.m(), closing), 0);
        p.settle();
        ASSERT_FALSE(sim::screen_contains(p.m(), "Wrong password."));
        ASSERT_EQ(p.state().sperre, 1);
        ASSERT_NE(*p.m().mem.at(pc::BDA_SEG, c.flags_at) & c.bit, 0) << "the BIOS took the key down";
        ASSERT_EQ(sim::queue_scan_codes(p.m(), c.up), 0);
        p.settle();
        EXPECT_EQ(*p.m().mem.at(pc::BDA_SEG, c.flags_at) & c.bit, 0) << "the BIOS still holds the key down";
        EXPECT_FALSE(p.window_open()) << "a release opens no window";
    }
}

TEST(Pause, ThenAReassignedKeyWhoseSequenceDoesNotFitTheBuffer) {
    // While the BIOS pauses, nothing reads the buffer; a playback that waits
    // for room with the keyboard masked would wait for good.
    const std::string played(30, 'w');
    Config s = hot_key_config("");
    s.settings["C:\\QM\\ANNA.EIN"].reassign = {{KEY_B, 0, key_words(played)}};
    LoginPc p(s);
    logged_in(p, true);
    pause_key(p);
    p.press(KEY_B);
    p.type("x");
    EXPECT_FALSE(bios_paused(p));
    EXPECT_EQ(typed(p), played + "x");
}

}  // namespace
