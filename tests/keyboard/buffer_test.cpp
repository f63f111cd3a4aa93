// The BIOS keyboard buffer: wrap-around, the full buffer and its beep, the
// start/end pointers, and the INT 16h functions that look at it.
#include "keyboard_fixture.h"
#include "pc/bios.h"
#include "sim/keyboard/bios_buffer.h"

namespace kbtest {
namespace {

// Types text into the virtual PC, lets virtual time pass so that the bytes reach the BIOS, then
// compares the words drained from the ring with those letters() computes from the same key table.
// Two tests look from the other side: a program running inside the PC stores, checks or reads keys
// through INT 16h and leaves its results in variables the test inspects after the run. Time has to
// be advanced between typing and looking, since typing only queues the bytes.
std::vector<uint16_t> letters(char from, int n) {
    std::vector<uint16_t> out;
    for (int i = 0; i < n; ++i) {
        uint8_t make;
        bool shift;
        char c = char(from + i);
        key_for_char(c, make, shift);
        // Scan code in the high byte, character in the low one: 'a' with make code 1Eh gives
        // 1E61h.
        out.push_back(uint16_t((make << 8) | uint8_t(c)));
    }
    return out;
}

TEST_F(KeyboardTest, BufferWrapsAroundItsEnd) {
    type_text(m(), "abcdefghij");
    pc.advance_ms(SETTLE_MS);
    EXPECT_EQ(read_keys(true), letters('a', 10));
    type_text(m(), "klmnopqrst");
    pc.advance_ms(SETTLE_MS);
    // The 17th word lands on 1Eh again, so after 20 words the tail stands four words, or eight
    // bytes, past the start, at 26h.
    EXPECT_EQ(bda_word(pc::BDA_KBD_TAIL), 0x1E + 4 * 2) << "20 words stored in a 16-word ring";
    EXPECT_EQ(read_keys(true), letters('k', 10));
    EXPECT_EQ(bda_word(pc::BDA_KBD_HEAD), bda_word(pc::BDA_KBD_TAIL));
}

TEST_F(KeyboardTest, FullBufferKeepsFifteenWordsAndBeepsWithoutWaiting) {
    type_text(m(), "abcdefghijklmnopq");  // 17 keys
    pc.advance_ms(500);
    EXPECT_EQ(bios_buffer_count(m()), 15);
    ASSERT_EQ(m().tones.size(), 1u) << "one beep for the two keys that did not fit";
    const Tone& beep = m().tones[0];
    EXPECT_GT(beep.end, beep.start);
    EXPECT_LT(beep.end - beep.start, ms_to_clocks(200));
    EXPECT_GT(beep.hz, 500u);
    EXPECT_LT(beep.hz, 2000u);
    EXPECT_EQ(read_keys(true), letters('a', 15));
}

TEST_F(KeyboardTest, FullBufferBeepsAgainAfterTheFirstBeepEnded) {
    type_text(m(), "abcdefghijklmnop");
    // The first beep has to be over before the next key, because keys refused while it sounds
    // share its tone; 500 ms is well beyond the 200 ms limit checked above.
    pc.advance_ms(500);
    type_text(m(), "x");
    pc.advance_ms(500);
    EXPECT_EQ(m().tones.size(), 2u);
    EXPECT_EQ(bios_buffer_count(m()), 15);
}

TEST_F(KeyboardTest, BufferFollowsItsStartAndEndPointers) {
    // Linear 480h and 482h are offsets 80h and 82h of the BIOS data area. They are changed while
    // the ring is still empty at 1Eh, so head and tail lie inside the smaller ring.
    m().mem.write16(0x480, 0x1E);
    m().mem.write16(0x482, 0x26);  // four places, three usable
    type_text(m(), "abcde");
    pc.advance_ms(SETTLE_MS);
    EXPECT_EQ(read_keys(true), letters('a', 3));
    // The first three words left the tail at 24h, so 'v' goes there, the tail wraps at 26h, and
    // 'w' and 'x' go to 1Eh and 20h.
    type_text(m(), "vwxyz");
    pc.advance_ms(SETTLE_MS);
    EXPECT_EQ(read_keys(true), letters('v', 3));
    EXPECT_GE(bda_word(pc::BDA_KBD_HEAD), 0x1E);
    EXPECT_LT(bda_word(pc::BDA_KBD_HEAD), 0x26);
}

TEST_F(KeyboardTest, StoreKeyFunctionFillsTheBufferUntilFull) {
    std::vector<uint8_t> results;
    pc.add_program("STORE", [&] {
        for (int i = 0; i < 16; ++i) {
            pc::Regs r{};
            r.ax = 0x0500;
            r.cx = uint16_t(0x1E61 + i);
            pc::int86(0x16, r);
            results.push_back(r.al());
        }
        return 0;
    });
    EXPECT_EQ(pc.run("STORE"), 0);
    // The sixteenth place must stay free: filling it would make the tail equal the head, which
    // means empty.
    std::vector<uint8_t> expected(15, 0);
    expected.push_back(1);
    EXPECT_EQ(results, expected);
    std::vector<uint16_t> words;
    for (int i = 0; i < 15; ++i) words.push_back(uint16_t(0x1E61 + i));
    EXPECT_EQ(read_keys(true), words);
}

TEST_F(KeyboardTest, CheckKeyLeavesTheWordAndStandardCheckSkipsEnhancedOnlyKeys) {
    // F11 is queued ahead of 'a', yet the first check already reports 'a', so the check itself has
    // to drop F11's word.
    press("F11");
    press("a");
    uint16_t peeked1 = 0, peeked2 = 0, read = 0;
    bool ready = false;
    pc.add_program("PEEK", [&] {
        ready = pc::bios_key_ready(peeked1);
        pc::bios_key_ready(peeked2);
        read = pc::bios_read_key();
        return 0;
    });
    EXPECT_EQ(pc.run("PEEK"), 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(peeked1, 0x1E61);
    EXPECT_EQ(peeked2, 0x1E61);
    EXPECT_EQ(read, 0x1E61);
    EXPECT_TRUE(bios_buffer_empty(m()));
}

TEST_F(KeyboardTest, PollingCheckKeyLetsVirtualTimePass) {
    int polls = 0;
    uint16_t key = 0;
    pc.add_program("POLL", [&] {
        while (!pc::bios_key_ready(key)) ++polls;
        key = pc::bios_read_key();
        return 0;
    });
    // The key comes due two virtual seconds ahead. The loop ends only because empty checks move
    // the clock; with about 18.2 timer ticks a second, waiting for events takes some 36 rounds,
    // not thousands.
    press_keys(m(), "q", m().now() + 2 * SECOND);
    EXPECT_EQ(pc.run("POLL"), 0);
    EXPECT_EQ(key, 0x1071);
    EXPECT_GT(polls, 0);
    EXPECT_LT(polls, 200) << "each empty check waits for the next event";
}

TEST_F(KeyboardTest, CheckKeyWithInterruptsDisabledDoesNotWait) {
    Clock before = 0, after = 0;
    bool ready = true;
    pc.add_program("CLIPEEK", [&] {
        uint16_t key;
        pc::cli();
        // Both times are taken inside the program, right around the call, so start-up is not
        // counted in the difference.
        before = sim::Machine::current().now();
        ready = pc::bios_key_ready(key);
        after = sim::Machine::current().now();
        pc::sti();
        return 0;
    });
    EXPECT_EQ(pc.run("CLIPEEK"), 0);
    EXPECT_FALSE(ready);
    EXPECT_LT(after - before, 100u);
}

}  // namespace
}  // namespace kbtest
