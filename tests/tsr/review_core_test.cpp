// Controller core corner cases: the dispatcher's stack copy at the end of a
// segment, held-back tails at the ends of their range.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/fixture.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

TEST(ReviewCore, DispatcherCopiesTheStackWordsWithinTheStackSegment) {
    // The interrupted stack pointer lies 16 bytes below the end of its segment:
    // its 64 words are those 16 bytes and the first 112 of the same segment,
    // never the memory that follows the segment.
    Controller c;
    constexpr uint16_t SP = 0xFFF0;
    constexpr int WORDS_BYTES = 128;
    uint16_t ss = 0;
    std::vector<uint8_t> pushed, after, beyond_after;
    auto at = [&](uint16_t seg, uint16_t off) { return uint32_t(seg) * 16 + off; };
    c.record_popup([&] {
        pc::FarPtr own = pc::interrupted_stack();
        for (int i = 0; i < WORDS_BYTES; ++i) pushed.push_back(c.m().mem.read8(pc::linear(own) + uint32_t(i)));
        // The popup's DOS calls may overwrite the interrupted stack; memory
        // behind the segment is somebody else's and changes on its own.
        for (int i = 0; i < WORDS_BYTES; ++i) c.m().mem.write8(at(ss, uint16_t(SP + i)), 0xAA);
        for (uint16_t i = 0; i < 0x70; ++i) c.m().mem.write8(at(uint16_t(ss + 0x1000), i), 0x5A);
    });
    c.fkt(FKT_SET_LOCK, 1);
    std::vector<uint8_t> pattern(WORDS_BYTES);
    c.client([&] {
        // A segment inside the client's own block, 64K past its PSP.
        ss = uint16_t(pc::dos_get_psp() + 0x1000);
        for (int i = 0; i < WORDS_BYTES; ++i) {
            pattern[size_t(i)] = uint8_t(i * 5 + 1);
            pc::pokeb(ss, uint16_t(SP + i), pattern[size_t(i)]);
        }
        for (uint16_t i = 0; i < 0x70; ++i) pc::pokeb(uint16_t(ss + 0x1000), i, 0x33);
        auto press_and_wait = [](void* machine) {
            sim::press_key(*static_cast<sim::Machine*>(machine), 0x1E);
            pc::bios_wait(30000);
        };
        EXPECT_EQ(pc::call_on_stack(pc::FarPtr{SP, ss}, press_and_wait, &c.m()), 0);
        for (int i = 0; i < WORDS_BYTES; ++i) after.push_back(pc::peekb(ss, uint16_t(SP + i)));
        for (uint16_t i = 0; i < 0x70; ++i) beyond_after.push_back(pc::peekb(uint16_t(ss + 0x1000), i));
        return 0;
    });
    ASSERT_EQ(c.popups_run(), 1);
    EXPECT_EQ(pushed, pattern);
    EXPECT_EQ(after, pattern);
    EXPECT_EQ(beyond_after, std::vector<uint8_t>(0x70, 0x5A));  // left as the popup's time left it
}

TEST(ReviewCore, HeldBackTailAtTheEndsOfItsRange) {
    // A negative tail plays the whole list, however negative; a tail beyond
    // the list plays nothing.
    Controller c;
    const auto words = sample_words(10);
    struct Case {
        uint16_t rest;
        size_t played;
    };
    for (Case k : {Case{0x8000, 10}, Case{0x8001, 10}, Case{0xFFFF, 10}, Case{0x7FFF, 0}}) {
        std::vector<uint16_t> got;
        c.client([&] {
            QMFKTI15(FKT_TNI_CLEAR, 0, 0);
            for (uint16_t w : words) QMFKTI15(FKT_TNI_ADD, w, 0);
            QMFKTI15(FKT_TNI_REST, k.rest, 0);
            QMFKTI15(FKT_TNI_PLAY, 0, 0);
            uint16_t key;
            while (pc::bios_key_ready(key)) got.push_back(pc::bios_read_key());
            return 0;
        });
        EXPECT_EQ(got, std::vector<uint16_t>(words.begin(), words.begin() + long(k.played))) << k.rest;
    }
}

}  // namespace

namespace {

TEST(ReviewCore, PrefixBytesReachTheBiosWhateverIsHeld) {
    // E0h and E1h would be the release codes of the make codes 60h and 61h; a
    // swallowed byte 60h or 61h held down must not make the next prefix vanish.
    struct Case {
        uint8_t held, prefix;
    };
    for (Case k : {Case{0x60, 0xE0}, Case{0x61, 0xE1}}) {
        Controller c(Options{.spies_before = {0x09}});
        c.fkts({{FKT_FILTER_ADD, k.held, 0}, {FKT_CHECK_ON}});
        sim::queue_scan_codes(c.m(), std::vector<uint8_t>{k.held, k.prefix});
        c.pc.advance(sim::ms_to_clocks(50));
        EXPECT_EQ(c.spies_before.at(0)->bytes, std::vector<uint8_t>{k.prefix}) << int(k.prefix);
    }
}

}  // namespace
