// The keystroke filter: scan-code bytes through port 60h and IRQ 1, key words
// read by a program through INT 16h, and the bytes that reached the BIOS.
#include <gtest/gtest.h>

#include <algorithm>

#include "pc/bios.h"
#include "pc/memory.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/fixture.h"
#include "up/mani_tst.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::vector<uint16_t>>;

Bytes press(std::initializer_list<const char*> specs) {
    Bytes out;
    for (const char* chord_text : specs) {
        Bytes b;
        EXPECT_EQ(sim::key_spec_bytes(chord_text, b), 0) << chord_text;
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// A controller whose keyboard bytes the BIOS handler behind it records.
struct Fixture {
    Controller c{Options{.spies_before = {0x09}}};
    const Bytes& bios_bytes() { return c.spies_before.at(0)->bytes; }
    void forget_bios_bytes() { c.spies_before.at(0)->bytes.clear(); }
    size_t bios_saw(uint8_t byte) { return size_t(std::count(bios_bytes().begin(), bios_bytes().end(), byte)); }

    // A program types `bytes`, waits until they are through, and reads every key waiting.
    std::vector<uint16_t> type(const Bytes& bytes) {
        std::vector<uint16_t> keys;
        c.client([&] {
            sim::queue_scan_codes(c.m(), bytes);
            pc::bios_wait(uint32_t(50000 + 2000 * bytes.size()));
            uint16_t key;
            while (pc::bios_key_ready(key)) keys.push_back(pc::bios_read_key());
            return 0;
        });
        return keys;
    }
    // Types `bytes` with no program reading, so the BIOS buffer keeps the raw words.
    void type_unread(const Bytes& bytes) {
        sim::queue_scan_codes(c.m(), bytes);
        c.pc.advance(sim::ms_to_clocks(50 + 2 * bytes.size()));
    }
    void setup(const Calls& calls) {
        auto results = c.fkts(calls);
        EXPECT_EQ(std::count(results.begin(), results.end(), 0), long(results.size()));
    }
};

Calls reassign(uint8_t scan, uint16_t stat, const std::vector<uint16_t>& words) {
    Calls calls{{FKT_NEU_NEW, scan, stat}};
    for (uint16_t w : words) calls.push_back({FKT_NEU_APPEND, w});
    return calls;
}

Calls concat(std::initializer_list<Calls> parts) {
    Calls out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Filter, ReassignedKeyTrace) {
    // The key A types a 20-word sequence; a program reads it through INT 16h.
    Fixture f;
    const auto sequence = sample_words(20, 1);
    f.setup(concat({{{FKT_NEU_CLEAR}}, reassign(0x1E, 0, sequence), {{FKT_CHECK_ON}}}));
    std::vector<KeyRead> reads;
    f.c.client([&] {
        sim::press_key(f.c.m(), 0x1E);
        for (int i = 0; i < 20; ++i) reads.push_back(read_key_noting());
        return 0;
    });
    std::vector<uint16_t> keys;
    for (const auto& r : reads) keys.push_back(r.key);
    EXPECT_EQ(keys, sequence);
    EXPECT_TRUE(reads[0].masked);   // 15 in the buffer, the keyboard masked
    EXPECT_FALSE(reads[19].masked); // the last 5 in, unmasked
    EXPECT_EQ(reads[15].tick, uint16_t(reads[14].tick + 1));
    EXPECT_EQ(f.bios_saw(0x1E) + f.bios_saw(0x9E), 0u);  // neither the make nor the release reached the BIOS
    EXPECT_EQ(f.c.call(FKT_LAST_PLAY).dl(), tsr::PLAY_NEU);
}

struct ShiftCase {
    const char* what;
    uint8_t scan;
    uint16_t stat;
    Bytes typed;
    bool swallowed;
};

TEST(Filter, EntriesWithShiftWords) {
    const ShiftCase cases[] = {
        {"word 0, plain", 0x1E, 0x0000, press({"a"}), true},
        {"word 0, with Shift", 0x1E, 0x0000, press({"lshift+a"}), true},
        {"word 0, with Ctrl and Alt", 0x1E, 0x0000, press({"lctrl+lalt+a"}), true},
        {"word 0, keypad 8", 0x48, 0x0000, press({"kp8"}), true},
        {"word 0, grey Up (E0)", 0x48, 0x0000, press({"Up"}), false},
        {"word 0, CapsLock on", 0x1E, 0x0000, press({"capslock", "a"}), true},
        {"word 0, NumLock on, keypad 8", 0x48, 0x0000, press({"numlock", "kp8"}), true},
        {"NumLock on, NumLock on", 0x48, 0x0440, press({"numlock", "kp8"}), true},
        {"NumLock on, NumLock off", 0x48, 0x0440, press({"kp8"}), false},
        {"NumLock off, NumLock on", 0x48, 0x0400, press({"numlock", "kp8"}), false},
        {"E0 word, grey Up", 0x48, 0x0080, press({"Up"}), true},
        {"E0 word, keypad 8", 0x48, 0x0080, press({"kp8"}), false},
        {"Shift or CapsLock, plain", 0x1E, 0x8A03, press({"a"}), false},
        {"Shift or CapsLock, left Shift", 0x1E, 0x8A03, press({"lshift+a"}), true},
        {"Shift or CapsLock, right Shift", 0x1E, 0x8A03, press({"rshift+a"}), true},
        {"Shift or CapsLock, CapsLock on", 0x1E, 0x8A03, press({"capslock", "a"}), true},
        {"Shift or CapsLock, CapsLock on and Shift", 0x1E, 0x8A03, press({"capslock", "lshift+a"}), true},
        {"left Ctrl, left Ctrl", 0x2E, 0x4020, press({"lctrl+c"}), true},
        {"left Ctrl, right Ctrl", 0x2E, 0x4020, press({"rctrl+c"}), false},
        {"right Ctrl, right Ctrl", 0x2E, 0x4010, press({"rctrl+c"}), true},
        {"right Ctrl, both Ctrl", 0x2E, 0x4010, press({"lctrl+rctrl+c"}), false},
    };
    for (const auto& k : cases) {
        Fixture f;
        f.setup({{FKT_FILTER_ADD, k.scan, k.stat}, {FKT_CHECK_ON}});
        f.type(k.typed);
        EXPECT_EQ(f.bios_saw(k.scan) == 0, k.swallowed) << k.what;
    }
}

TEST(Filter, FirstMatchingEntryInTableOrderHits) {
    Fixture f;
    f.setup({{FKT_FILTER_ADD, 0x30, 0}, {FKT_FILTER_ADD, 0x1E, 0x0802}, {FKT_FILTER_ADD, 0x1E, 0}, {FKT_CHECK_ON}});
    f.type(press({"lshift+a"}));
    EXPECT_EQ(f.c.state().iHitInd, 1);
    f.type(press({"a"}));
    EXPECT_EQ(f.c.state().iHitInd, 2);
}

TEST(Filter, FullTableKeepsMatchingAllItsEntries) {
    Fixture f;
    const Bytes scans = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12,
                         0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,
                         0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33,
                         0x34, 0x35, 0x37, 0x39, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x47};
    struct Modifier {
        uint16_t stat;
        Bytes down, up;
    };
    const Modifier modifiers[] = {{0x4020, {0x1D}, {0x9D}},
                                  {0x4010, {0xE0, 0x1D}, {0xE0, 0x9D}},
                                  {0x1004, {0xE0, 0x38}, {0xE0, 0xB8}},
                                  {0x2008, {0x38}, {0xB8}},
                                  {0x0802, {0x2A}, {0xAA}}};
    Calls calls{{FKT_FILTER_CLEAR}};
    Bytes typed;
    for (const auto& mod : modifiers)
        for (uint8_t s : scans) {
            calls.push_back({FKT_FILTER_ADD, s, mod.stat});
            typed.insert(typed.end(), mod.down.begin(), mod.down.end());
            typed.push_back(s);
            typed.push_back(uint8_t(s | 0x80));
            typed.insert(typed.end(), mod.up.begin(), mod.up.end());
        }
    ASSERT_EQ(calls.size(), 301u);
    calls.push_back({FKT_CHECK_ON});
    f.setup(calls);
    EXPECT_EQ(f.c.fkt(FKT_FILTER_ADD, 0x1E, 0), ST_TSR_REFUSED);  // plain A would have been entry 301
    EXPECT_EQ(f.c.state().iFiltAnz, 300);
    f.type(typed);
    for (uint8_t s : scans) EXPECT_EQ(f.bios_saw(s), 0u) << int(s);
    EXPECT_TRUE(f.type(press({"a"})) == std::vector<uint16_t>{0x1E61});
}

TEST(Filter, HeldFilterKeySwallowsOtherKeysAndTheirReleases) {
    Fixture f;
    f.setup({{FKT_FILTER_ADD, 0x21, 0}, {FKT_CHECK_ON}});
    // F down; A pressed; left Shift down; F up; Shift up; then A alone.
    auto keys = f.type({0x21, 0x1E, 0x9E, 0x2A, 0xA1, 0xAA, 0x1E, 0x9E});
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61}));  // lower case: the BIOS never saw Shift
    EXPECT_EQ(f.bios_bytes(), (Bytes{0x1E, 0x9E}));
    EXPECT_EQ(f.c.state().iHeldAnz, 0);
    EXPECT_EQ(f.c.state().byFiltHalt, 0);
}

TEST(Filter, HeldFilterKeySwallowsAReassignedKeyWithoutPlayingIt) {
    Fixture f;
    f.setup(concat({{{FKT_FILTER_ADD, 0x21, 0}}, reassign(0x1E, 0, {0x2D78}), {{FKT_CHECK_ON}}}));
    // F down; A pressed and released; F up; then A alone plays.
    EXPECT_TRUE(f.type({0x21, 0x1E, 0x9E, 0xA1}).empty());
    EXPECT_EQ(f.c.state().byNeuHalt, 0);
    EXPECT_EQ(f.c.call(FKT_LAST_PLAY).dl(), 0) << "nothing was played";
    EXPECT_EQ(f.type(press({"a"})), (std::vector<uint16_t>{0x2D78}));
    EXPECT_TRUE(f.bios_bytes().empty());
}

TEST(Filter, ReassignedKeyHeldOnlySwallowsAnotherReassignedKey) {
    Fixture f;
    f.setup(concat({reassign(0x1E, 0, {0x2D78}), reassign(0x30, 0, {0x1579}), {{FKT_CHECK_ON}}}));
    EXPECT_EQ(f.type({0x1E, 0x30, 0xB0, 0x9E}), (std::vector<uint16_t>{0x2D78}));
    EXPECT_EQ(f.type(press({"b"})), (std::vector<uint16_t>{0x1579}));
    EXPECT_TRUE(f.bios_bytes().empty());
}

TEST(Filter, TypematicRepeatOfAReassignedKeyPlaysAgain) {
    Fixture f;
    f.setup(concat({reassign(0x1E, 0, {0x2D78}), {{FKT_CHECK_ON}}}));
    std::vector<uint16_t> keys;
    f.c.client([&] {
        sim::key_down(f.c.m(), 0x1E);
        sim::key_up(f.c.m(), 0x1E, false, f.c.m().now() + sim::ms_to_clocks(800));
        pc::bios_wait(1000000);
        uint16_t key;
        while (pc::bios_key_ready(key)) keys.push_back(pc::bios_read_key());
        return 0;
    });
    EXPECT_GE(keys.size(), 2u);
    EXPECT_EQ(size_t(std::count(keys.begin(), keys.end(), 0x2D78)), keys.size());
    EXPECT_EQ(f.c.state().byNeuHalt, 0);
}

TEST(Filter, ClearingTheReassignmentsWhileTheKeyIsHeldStopsItsRepeats) {
    Fixture f;
    f.setup(concat({reassign(0x1E, 0, {0x2D78}), {{FKT_CHECK_ON}}}));
    std::vector<uint16_t> keys;
    f.c.client([&] {
        sim::key_down(f.c.m(), 0x1E);
        keys.push_back(pc::bios_read_key());
        QMFKTI15(FKT_NEU_CLEAR, 0, 0);  // the held key's entry is gone; its repeats type nothing
        sim::key_up(f.c.m(), 0x1E, false, f.c.m().now() + sim::ms_to_clocks(800));
        pc::bios_wait(1000000);
        uint16_t key;
        while (pc::bios_key_ready(key)) keys.push_back(pc::bios_read_key());
        return 0;
    });
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x2D78}));
    EXPECT_EQ(f.bios_saw(0x1E), 0u);
}

struct HotKeyCase {
    const char* what;
    uint8_t fkt_lock;
    uint8_t check;  // FKT_CHECK_ON or FKT_CHECK_OFF
    uint8_t maus;
    uint8_t locked;
    std::vector<uint16_t> mouse;
};

TEST(Filter, HotKey) {
    const HotKeyCase cases[] = {
        {"locks", 0, FKT_CHECK_ON, 0, 1, {}},
        {"locks with checking off", 0, FKT_CHECK_OFF, 0, 1, {}},
        {"locks and switches the mouse off", 0, FKT_CHECK_ON, 1, 1, {0x1F}},
        {"function lock: swallowed, unlocked", 1, FKT_CHECK_ON, 1, 0, {}},
    };
    for (const auto& k : cases) {
        Fixture f;
        Spy mouse(f.c.m(), 0x33);
        f.setup({{FKT_HOTKEY_SET, 0x26, 0x4020}, {k.check}, {FKT_SET_FKT_LOCK, k.fkt_lock}, {FKT_SET_MOUSE, k.maus}});
        auto keys = f.type(press({"lctrl+l"}));
        EXPECT_TRUE(keys.empty()) << k.what;
        EXPECT_EQ(f.bios_saw(0x26), 0u) << k.what;
        EXPECT_EQ(f.bios_saw(0xA6), k.locked ? 0u : 1u) << k.what;  // on a locked keyboard its release is swallowed
        EXPECT_EQ(f.bios_saw(0x1D), 1u) << k.what;  // Ctrl itself reaches the BIOS
        EXPECT_EQ(f.c.call(FKT_GET_STATE).dl(), k.locked) << k.what;
        EXPECT_EQ(mouse_functions(mouse), k.mouse) << k.what;
        // The same letter in another state is no hot key: typed, or asking for the popup when locked.
        auto other_state = f.type(press({"rctrl+l"}));
        EXPECT_EQ(other_state, k.locked ? std::vector<uint16_t>{} : std::vector<uint16_t>{0x260C}) << k.what;
    }
}

struct HotKeyFirstCase {
    const char* what;
    Calls tables;
    Bytes before;  // typed before the hot key
    long played;   // words of the reassigned key's sequence
};

TEST(Filter, HotKeyComesBeforeTheTables) {
    const HotKeyFirstCase cases[] = {
        {"hot key also a filter entry", {{FKT_FILTER_ADD, 0x26, 0}}, {}, 0},
        {"hot key also reassigned", reassign(0x26, 0, {0x2D78}), {}, 0},
        {"a filter key held down", {{FKT_FILTER_ADD, 0x21, 0}}, {0x21}, 0},
        {"a reassigned key held down", reassign(0x1E, 0, {0x2D78}), {0x1E}, 1},
    };
    for (const auto& k : cases) {
        Fixture f;
        f.setup(concat({k.tables, {{FKT_HOTKEY_SET, 0x26, 0}, {FKT_CHECK_ON}}}));
        Bytes typed = k.before;
        typed.push_back(0x26);
        typed.push_back(0xA6);
        auto keys = f.type(typed);
        EXPECT_EQ(f.c.call(FKT_GET_STATE).dl(), 1) << k.what;
        EXPECT_EQ(f.bios_saw(0x26) + f.bios_saw(0xA6), 0u) << k.what;
        EXPECT_EQ(keys, std::vector<uint16_t>(size_t(k.played), 0x2D78)) << k.what;
    }
}

TEST(Filter, ChecksOffLetsFilteredAndReassignedKeysPass) {
    Fixture f;
    f.setup(concat({{{FKT_FILTER_ADD, 0x21, 0}}, reassign(0x1E, 0, {0x2D78}), {{FKT_CHECK_OFF}}}));
    EXPECT_EQ(f.type(press({"f", "a"})), (std::vector<uint16_t>{0x2166, 0x1E61}));
}

TEST(Filter, ReleaseOfKeyPassedBeforeTheLockReachesTheBios) {
    Fixture f;
    f.c.record_popup([] {});
    f.type({0x2A});  // left Shift down, passed
    EXPECT_EQ(f.c.fkt(FKT_SET_LOCK, 1), 0);
    EXPECT_TRUE(f.type({0xAA, 0x1E, 0x9E, 0x30}).empty());
    EXPECT_EQ(f.bios_bytes(), (Bytes{0x2A, 0xAA}));
    EXPECT_EQ(pc::bda_byte(pc::BDA_KBD_FLAGS1) & 0x03, 0);  // Shift is up in the BIOS too
    EXPECT_EQ(f.c.popups_run(), 2);                         // A and B each asked for the popup
}

TEST(Filter, PrefixBytesAlwaysReachTheBios) {
    Fixture f;
    f.c.record_popup([] {});
    f.setup({{FKT_FILTER_ADD, 0x48, TST_E0}, {FKT_CHECK_ON}});
    f.type_unread(press({"Up", "kp8"}));
    EXPECT_EQ(f.bios_bytes(), (Bytes{0xE0, 0xE0, 0x48, 0xC8}));
    // The swallowed grey key left no E0 flag behind: keypad 8 is not read as grey Up.
    EXPECT_EQ(f.c.bios_buffer(), (std::vector<uint16_t>{0x4800}));
    EXPECT_EQ(pc::bda_byte(pc::BDA_KBD_FLAGS3) & 0x03, 0);
    f.forget_bios_bytes();
    f.c.fkt(FKT_SET_LOCK, 1);
    f.type(press({"Up", "Pause"}));
    EXPECT_EQ(f.bios_bytes(), (Bytes{0xE0, 0xE0, 0xE1, 0xE1}));
}

TEST(Filter, TwentyFirstHeldKeyIsNotRecordedAndItsReleasePasses) {
    Fixture f;
    f.setup({{FKT_FILTER_ADD, 0x21, 0}, {FKT_CHECK_ON}});
    const Bytes others = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                          0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x18};
    Bytes typed{0x21};
    typed.insert(typed.end(), others.begin(), others.end());  // F and 19 more fill the list
    typed.push_back(0x98);                                    // the 20th other key's release
    typed.push_back(0x97);                                    // a recorded key's release
    f.type(typed);
    EXPECT_EQ(f.bios_bytes(), (Bytes{0x98}));
    EXPECT_EQ(f.c.state().iHeldAnz, 19);
}

TEST(Filter, LatchFromBeforeTheLockDoesNotOutliveTheUnlock) {
    for (bool unlock_by_popup : {false, true}) {
        Fixture f;
        f.c.record_popup([&] {
            if (unlock_by_popup) f.c.state().sperre = 0;  // what a successful login does
        });
        f.setup({{FKT_FILTER_ADD, 0x21, 0}, {FKT_HOTKEY_SET, 0x58, 0}, {FKT_CHECK_ON}});
        f.type({0x21, 0x58, 0xD8, 0xA1});  // F held, hot key F12 locks, F released while locked
        EXPECT_EQ(f.c.call(FKT_GET_STATE).dl(), 1);
        if (unlock_by_popup) f.type({0x1E});  // a make code opens the popup
        else f.c.fkt(FKT_SET_LOCK, 0);
        EXPECT_EQ(f.c.call(FKT_GET_STATE).dl(), 0);
        EXPECT_EQ(f.type(press({"b"})), (std::vector<uint16_t>{0x3062})) << unlock_by_popup;
    }
}

TEST(Filter, MakeCodeOnLockedKeyboardRequestsThePopup) {
    Fixture f;
    std::vector<uint8_t> seen_lock;
    f.c.record_popup([&] { seen_lock.push_back(f.c.state().sperre); });
    f.setup({{FKT_SET_LOCK, 1}});
    EXPECT_TRUE(f.type(press({"a"})).empty());
    EXPECT_EQ(seen_lock, (std::vector<uint8_t>{1}));
    EXPECT_TRUE(f.bios_bytes().empty());
}

}  // namespace
