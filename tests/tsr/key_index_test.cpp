// Differential check of the keyboard handler's table search: random filter
// and reassignment tables loaded through the driver API (so the index follows
// every add, clear and drop as it does in use), random BIOS flag bytes, and
// make codes through the keyboard controller, IRQ 1 and INT 09h. The hit
// (which table, which entry) must be the first entry the plain rule picks,
// the reassignment table first.
#include <gtest/gtest.h>

#include <random>

#include "pc/memory.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/fixture.h"
#include "up/mani_tst.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

// Keys the BIOS does nothing special with, whatever the flags say (no
// modifiers, no Pause, Break, SysRq or Ctrl+Alt+Del).
constexpr uint8_t KEYS[] = {0x02, 0x0E, 0x10, 0x1C, 0x1E, 0x2C, 0x39, 0x3B, 0x47, 0x4B, 0x50, 0x52};

struct Expected {
    int neu = -1, filt = -1;
};

Expected plain_search(const tsr::State& st, uint8_t s, uint16_t live) {
    Expected e;
    for (int i = 0; i < st.iNeuAnz && e.neu < 0; ++i)
        if (st.byNeuScan[i] == s && tstat_matches(live, st.wNeuStat[i])) e.neu = i;
    if (e.neu < 0)
        for (int i = 0; i < st.iFiltAnz && e.filt < 0; ++i)
            if (st.byFiltScan[i] == s && tstat_matches(live, st.wFiltStat[i])) e.filt = i;
    return e;
}

TEST(KeyIndex, RandomTablesAndBytesThroughInt09hFindWhatThePlainRuleFinds) {
    Controller c;
    std::mt19937 rng(12345);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    // Random words, "Shift or CapsLock" words with other care bits, and words with few state bits.
    auto stat = [&]() -> uint16_t {
        switch (pick(4)) {
            case 0: return uint16_t(rng());
            case 1: return uint16_t(TST_SHIFT_OR_CAPS | (rng() & 0x25FC));
            case 2: return uint16_t((rng() & 0xFC00) | (rng() & rng() & 0x03FF));
            default: return 0;
        }
    };
    int hits[3] = {};
    for (int trial = 0; trial < 120; ++trial) {
        const uint8_t pool[3] = {KEYS[pick(std::size(KEYS))], KEYS[pick(std::size(KEYS))], KEYS[pick(std::size(KEYS))]};
        std::vector<std::vector<uint16_t>> calls;
        // Every fourth trial adds to what is there; the others start from empty tables.
        if (trial % 4) calls = {{FKT_FILTER_CLEAR}, {FKT_NEU_CLEAR}};
        size_t filters = trial % 9 == 0 ? tsr::FILT_MAX : pick(60), reassignments = trial % 9 == 0 ? tsr::NEU_MAX : pick(30);
        for (size_t i = 0; i < filters; ++i) calls.push_back({FKT_FILTER_ADD, pool[pick(3)], stat()});
        for (size_t i = 0; i < reassignments; ++i) {
            calls.push_back({FKT_NEU_NEW, pool[pick(3)], stat()});
            if (pick(5) == 0) calls.push_back({FKT_NEU_DROP});
        }
        calls.push_back({FKT_CHECK_ON});
        c.fkts(calls);
        tsr::State& st = c.state();
        for (int k = 0; k < 8; ++k) {
            uint8_t s = pool[pick(3)];
            pc::set_bda_byte(pc::BDA_KBD_FLAGS1, uint8_t(rng()));
            pc::set_bda_byte(pc::BDA_KBD_FLAGS2, uint8_t(rng() & 0x03));
            pc::set_bda_byte(pc::BDA_KBD_FLAGS3, uint8_t(rng() & 0x0F));
            uint16_t live = int_tsta();
            Expected want = plain_search(st, s, live);
            st.iHitInd = -7;
            const uint8_t make[] = {s};
            sim::queue_scan_codes(c.m(), make);
            c.pc.advance_ms(5);
            if (want.neu >= 0) {
                ASSERT_EQ(st.byNeuHalt, uint8_t(s | 0x80)) << "trial " << trial << ", byte " << k;
                ASSERT_EQ(st.iHitInd, want.neu) << "trial " << trial << ", byte " << k;
            } else if (want.filt >= 0) {
                ASSERT_EQ(st.byFiltHalt, uint8_t(s | 0x80)) << "trial " << trial << ", byte " << k;
                ASSERT_EQ(st.iHitInd, want.filt) << "trial " << trial << ", byte " << k;
            } else {
                ASSERT_EQ(st.byNeuHalt | st.byFiltHalt, 0) << "trial " << trial << ", byte " << k;
            }
            ++hits[want.neu >= 0 ? 0 : want.filt >= 0 ? 1 : 2];
            const uint8_t release[] = {uint8_t(s | 0x80)};
            sim::queue_scan_codes(c.m(), release);
            c.pc.advance_ms(5);
            ASSERT_EQ(st.byNeuHalt | st.byFiltHalt, 0) << "the release ends the hit";
            pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
        }
    }
    // The tables and states are drawn so that every outcome comes up often.
    for (int h : hits) EXPECT_GT(h, 60);
}

}  // namespace
