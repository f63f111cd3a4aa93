// Seeded random key storms at the command prompt with settings in force:
// makes, releases without makes, E0 and E1 prefixes, Pause sequences, stray
// bytes, the reassigned key and the hot key, on a locked and an unlocked
// keyboard. Whatever a storm did, once every key is up the keyboard must be
// read again, typing at the prompt must work and a login must succeed.
#include <gtest/gtest.h>

#include <random>

#include "pc/memory.h"
#include "sim/keyboard/input.h"
#include "sim/shell/shell.h"
#include "sim/video/screen.h"
#include "tests/tsr/login_fixture.h"

using namespace logintest;

namespace {

constexpr uint8_t KEY_B = 0x30, KEY_Z = 0x2C, KEY_L = 0x26, LCTRL = 0x1D, ESC = 0x01, SPACE = 0x39;
constexpr uint8_t CAPS_LOCK = 0x3A, CAPS_LOCK_ON = 0x40;  // key; bit of 0417h
constexpr uint8_t E0 = 0xE0, RELEASE = 0x80;
constexpr uint8_t LAST_MAKE = 0x58;
constexpr uint8_t GREY_KEYS[] = {0x1C, 0x1D, 0x35, 0x38, 0x47, 0x48, 0x49, 0x4B, 0x4D,
                                 0x4F, 0x50, 0x51, 0x52, 0x53, 0x5B, 0x5C, 0x5D};
constexpr uint8_t PAUSE_SEQUENCE[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
constexpr int STORM_EVENTS = 160;
constexpr int ROUNDS = 6;

Config storm_config() {
    Config s;
    s.settings["C:\\QM\\ANNA.EIN"] = Settings{
        .filter = {{KEY_Z, 0}},
        .hotkey_scan = KEY_L,
        .hotkey_stat = 0x4020,  // left Ctrl
        .reassign = {{KEY_B, 0, {0x1C0D}}},  // b types Enter
    };
    return s;
}

// One storm event: the bytes of a key or of a fault the keyboard can send.
std::vector<uint8_t> storm_event(std::mt19937& rng) {
    auto pick = [&rng](int lo, int hi) { return uint8_t(std::uniform_int_distribution<int>(lo, hi)(rng)); };
    int kind = pick(0, 99);
    if (kind < 25) return {KEY_B, uint8_t(KEY_B | RELEASE)};
    if (kind < 35) return {PAUSE_SEQUENCE, PAUSE_SEQUENCE + sizeof PAUSE_SEQUENCE};
    if (kind < 55) return {uint8_t(pick(1, LAST_MAKE) | RELEASE)};  // a release without its make
    if (kind < 62) return {E0, pick(0, 0xFF)};
    if (kind < 70) return {pick(0, 0xFF)};
    if (kind < 75) {
        std::vector<uint8_t> hot_key = {LCTRL, KEY_L, uint8_t(KEY_L | RELEASE), uint8_t(LCTRL | RELEASE)};
        if (kind < 72) hot_key.insert(hot_key.begin(), PAUSE_SEQUENCE, PAUSE_SEQUENCE + sizeof PAUSE_SEQUENCE);
        return hot_key;
    }
    if (kind < 80) return {pick(1, LAST_MAKE)};  // a make left down
    uint8_t make = pick(1, LAST_MAKE);
    return {make, uint8_t(make | RELEASE)};
}

void storm(LoginPc& p, std::mt19937& rng) {
    for (int i = 0; i < STORM_EVENTS; ++i) {
        std::vector<uint8_t> bytes = storm_event(rng);
        ASSERT_EQ(sim::queue_scan_codes(p.m(), bytes), 0) << "the keyboard is no longer read";
        p.pc.advance_ms(std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? 120 : 8);
    }
}

// Every key up: each make code's release, plain and after E0.
void release_every_key(LoginPc& p) {
    std::vector<uint8_t> bytes;
    for (uint8_t make = 1; make <= LAST_MAKE; ++make) bytes.push_back(uint8_t(make | RELEASE));
    for (uint8_t make : GREY_KEYS) bytes.insert(bytes.end(), {E0, uint8_t(make | RELEASE)});
    ASSERT_EQ(sim::queue_scan_codes(p.m(), bytes), 0);
    p.pc.advance_ms(200);
}

// CapsLock as a storm left it would change the password typed: the user switches it off.
void caps_lock_off(LoginPc& p) {
    if (*p.m().mem.at(pc::BDA_SEG, pc::BDA_KBD_FLAGS1) & CAPS_LOCK_ON) p.press(CAPS_LOCK);
}

void lock_with_hot_key(LoginPc& p) {
    sim::press_keys(p.m(), "lctrl+l");
    p.settle();
}

// The window opened by a key, the password (and the name when nobody is
// logged in), and the keyboard is unlocked.
void log_in(LoginPc& p) {
    p.press(SPACE);
    ASSERT_TRUE(p.window_open());
    caps_lock_off(p);  // inside the window keys reach the BIOS directly
    if (p.state().session == 0) p.type("anna\r");
    p.type("secret\r");
    ASSERT_EQ(p.state().bPopAktiv, 0);
    ASSERT_EQ(p.state().sperre, 0);
}

void prompt_works(LoginPc& p) {
    p.press(ESC);  // ends a pause, clears a half-typed line
    p.type("\rCLS\rECHO 4242\r");
    EXPECT_EQ(p.row(1).substr(0, 5), "4242 ");
}

TEST(KeyStorm, TheKeyboardComesBackAndTheLoginWorks) {
    LoginPc p(storm_config());
    sim::register_shell();
    p.pc.install_program("C:\\COMMAND.COM", "COMMAND");
    ASSERT_EQ(p.log_off(), 0);
    p.pc.start("C:\\COMMAND.COM");
    ASSERT_TRUE(sim::shell_running(p.m()));
    log_in(p);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("seed " + std::to_string(round));
        std::mt19937 rng{uint32_t(round)};
        if (round % 2 == 1) lock_with_hot_key(p);
        storm(p, rng);
        release_every_key(p);
        p.press(ESC);
        p.pc.advance(12 * sim::SECOND);  // a login window the storm opened closes
        ASSERT_TRUE(p.pc.run_until_idle(60 * sim::SECOND));
        ASSERT_TRUE(sim::shell_running(p.m()));
        if (p.state().sperre == 0) lock_with_hot_key(p);
        ASSERT_EQ(p.state().sperre, 1);
        log_in(p);
        prompt_works(p);
    }
}

}  // namespace
