// Key playback into the BIOS keyboard buffer, driven by the timer, read by a
// program through INT 16h.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/ports.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/fixture.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

void load_macro(const std::vector<uint16_t>& words) {
    QMFKTI15(FKT_TNI_CLEAR, 0, 0);
    for (uint16_t w : words) QMFKTI15(FKT_TNI_ADD, w, 0);
}

std::vector<uint16_t> keys_of(const std::vector<KeyRead>& reads) {
    std::vector<uint16_t> keys;
    for (const auto& r : reads) keys.push_back(r.key);
    return keys;
}

TEST(Playback, FortyWordMacroArrivesAsFifteenFifteenTen) {
    Controller c;
    const auto words = sample_words(40);
    std::vector<KeyRead> reads;
    uint16_t started = 0;
    c.client([&] {
        load_macro(words);
        started = bios_tick();
        EXPECT_EQ(QMFKTI15(FKT_TNI_PLAY, 0, 0), 0);
        for (int i = 0; i < 40; ++i) reads.push_back(read_key_noting());
        return 0;
    });
    ASSERT_EQ(reads.size(), 40u);
    EXPECT_EQ(keys_of(reads), words);
    for (int i = 0; i < 40; ++i) {
        int portion = i < 15 ? 0 : i < 30 ? 1 : 2;
        int portion_size = portion < 2 ? 15 : 10;
        int index_in_portion = i - 15 * portion;
        EXPECT_EQ(reads[i].left, portion_size - 1 - index_in_portion) << i;
        EXPECT_EQ(reads[i].tick, uint16_t(started + portion)) << i;
        EXPECT_EQ(reads[i].masked, portion < 2) << i;  // unmasked once the last ten are in
    }
}

TEST(Playback, SecondRequestIsQueuedThirdDropped) {
    Controller c;
    const auto words = sample_words(40);
    std::vector<KeyRead> reads;
    std::vector<int16_t> results;
    int left_over = -1;
    c.client([&] {
        load_macro(words);
        // Held-back tails tell the requests apart: 40 words, then 10 (queued), then 25 (dropped).
        for (uint16_t rest : {0, 30, 15}) {
            QMFKTI15(FKT_TNI_REST, rest, 0);
            results.push_back(QMFKTI15(FKT_TNI_PLAY, 0, 0));
        }
        for (int i = 0; i < 50; ++i) reads.push_back(read_key_noting());
        pc::bios_wait(1000000);  // a second: nothing more arrives
        left_over = bios_buffer_words();
        return 0;
    });
    EXPECT_EQ(results, (std::vector<int16_t>{0, 0, 0}));
    ASSERT_EQ(reads.size(), 50u);
    std::vector<uint16_t> expected = words;
    expected.insert(expected.end(), words.begin(), words.begin() + 10);
    EXPECT_EQ(keys_of(reads), expected);
    EXPECT_EQ(left_over, 0);
    // The queued playback starts at the first tick after the last portion of the first.
    EXPECT_EQ(reads[40].tick, uint16_t(reads[39].tick + 1));
    EXPECT_FALSE(reads[40].masked);  // ten words go in with one step: masked and unmasked again
    EXPECT_EQ(c.state().bQueued, 0);
    EXPECT_EQ(c.state().iPlayRest, 0);
    EXPECT_FALSE(c.keyboard_masked());
}

TEST(Playback, NextPortionWaitsUntilTheBufferIsReadEmpty) {
    Controller c;
    std::vector<int> counts;
    c.client([&] {
        load_macro(sample_words(40));
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        for (int i = 0; i < 5; ++i) pc::bios_read_key();
        pc::bios_wait(200000);  // several ticks with ten words still unread
        counts.push_back(bios_buffer_words());
        for (int i = 0; i < 10; ++i) pc::bios_read_key();
        pc::bios_wait(100000);
        counts.push_back(bios_buffer_words());
        QMFKTI15(FKT_PLAY_STOP, 0, 0);
        return 0;
    });
    EXPECT_EQ(counts, (std::vector<int>{10, 15}));
}

TEST(Playback, KeysTypedDuringAPlaybackArriveAfterItsLastPortion) {
    Controller c;
    const auto words = sample_words(40);
    std::vector<uint16_t> keys;
    c.client([&] {
        load_macro(words);
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        sim::type_text(c.m(), "z");  // typed while the first portion waits in the buffer
        for (int i = 0; i < 41; ++i) keys.push_back(pc::bios_read_key());
        return 0;
    });
    std::vector<uint16_t> expected = words;
    expected.push_back(0x2C7A);
    EXPECT_EQ(keys, expected);
}

TEST(Playback, KeyboardOffHoldsTypedKeysUntilOn) {
    Controller c;
    bool masked_off = false, masked_on = true;
    int words_while_off = -1;
    uint16_t key = 0;
    c.client([&] {
        QMFKTI15(FKT_KBD_OFF, 0, 0);
        masked_off = (pc::inb(pc::PORT_PIC_MASK) & pc::IRQ1_KEYBOARD_BIT) != 0;
        sim::type_text(c.m(), "z");
        pc::bios_wait(200000);
        words_while_off = bios_buffer_words();
        QMFKTI15(FKT_KBD_ON, 0, 0);
        masked_on = (pc::inb(pc::PORT_PIC_MASK) & pc::IRQ1_KEYBOARD_BIT) != 0;
        key = pc::bios_read_key();
        return 0;
    });
    EXPECT_TRUE(masked_off);
    EXPECT_EQ(words_while_off, 0);
    EXPECT_FALSE(masked_on);
    EXPECT_EQ(key, 0x2C7A);
}

TEST(Playback, PutKeyRefusesAFullBufferAndChangesNothing) {
    Controller c;
    const auto words = sample_words(16);
    std::vector<int16_t> results;
    c.client([&] {
        for (uint16_t w : words) results.push_back(QMFKTI15(FKT_PUT_KEY, w, 0));
        return 0;
    });
    std::vector<int16_t> expected(15, 0);
    expected.push_back(ST_TSR_REFUSED);
    EXPECT_EQ(results, expected);
    EXPECT_EQ(c.bios_buffer(), std::vector<uint16_t>(words.begin(), words.begin() + 15));
}

TEST(Playback, PutKeyWrapsAroundTheBufferEnd) {
    Controller c;
    std::vector<uint16_t> got;
    c.client([&] {
        // Move head and tail near the end, then put three words across the wrap.
        for (int i = 0; i < 14; ++i) QMFKTI15(FKT_PUT_KEY, 0x3920, 0);
        for (int i = 0; i < 14; ++i) pc::bios_read_key();
        for (uint16_t w : sample_words(3)) QMFKTI15(FKT_PUT_KEY, w, 0);
        for (int i = 0; i < 3; ++i) got.push_back(pc::bios_read_key());
        return 0;
    });
    EXPECT_EQ(got, sample_words(3));
}

TEST(Playback, StopEmptiesTheBufferAndTheQueueStartsNextTick) {
    Controller c;
    const auto first = sample_words(40), second = sample_words(40, 40);
    std::vector<KeyRead> reads;
    int words_after_stop = -1;
    bool masked_after_stop = true;
    uint16_t stopped_at = 0;
    c.client([&] {
        load_macro(first);
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        load_macro(second);  // the queued request plays the list as it is then
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        QMFKTI15(FKT_PLAY_STOP, 0, 0);
        stopped_at = bios_tick();
        words_after_stop = bios_buffer_words();
        masked_after_stop = (pc::inb(pc::PORT_PIC_MASK) & pc::IRQ1_KEYBOARD_BIT) != 0;
        for (int i = 0; i < 40; ++i) reads.push_back(read_key_noting());
        return 0;
    });
    EXPECT_EQ(words_after_stop, 0);
    EXPECT_FALSE(masked_after_stop);  // the stopped playback's mask is lifted
    ASSERT_EQ(reads.size(), 40u);
    EXPECT_EQ(keys_of(reads), second);
    EXPECT_EQ(reads[0].tick, uint16_t(stopped_at + 1));
}

TEST(Playback, TailOfTheMacroIsHeldBack) {
    Controller c;
    const auto words = sample_words(10);
    struct Case {
        uint16_t rest;
        size_t played;
    };
    for (Case k : {Case{10, 0}, Case{4, 6}, Case{12, 0}, Case{uint16_t(-5), 10}}) {
        std::vector<uint16_t> got;
        pc::Regs last{}, again{};
        c.client([&] {
            load_macro(words);
            QMFKTI15(FKT_TNI_REST, k.rest, 0);
            QMFKTI15(FKT_TNI_PLAY, 0, 0);
            last = qm_int15(FKT_LAST_PLAY);
            again = qm_int15(FKT_LAST_PLAY);
            uint16_t key;
            while (pc::bios_key_ready(key)) got.push_back(pc::bios_read_key());
            return 0;
        });
        EXPECT_EQ(got, std::vector<uint16_t>(words.begin(), words.begin() + long(k.played))) << k.rest;
        EXPECT_EQ(last.dx, uint16_t(tsr::PLAY_TNI)) << k.rest;
        EXPECT_EQ(last.di, k.rest) << k.rest;
        EXPECT_EQ(again.dl(), 0) << k.rest;  // read and cleared
    }
}

TEST(Playback, LastPlayReportsWordsNotYetInTheBuffer) {
    Controller c;
    pc::Regs during{};
    c.client([&] {
        load_macro(sample_words(40));
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        during = qm_int15(FKT_LAST_PLAY);
        QMFKTI15(FKT_PLAY_STOP, 0, 0);
        return 0;
    });
    EXPECT_EQ(during.dx, uint16_t(tsr::PLAY_TNI));
    EXPECT_EQ(during.di, 25);
}

}  // namespace
