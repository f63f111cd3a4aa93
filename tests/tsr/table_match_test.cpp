// The keyboard handler matches each entry as (probe & mask) == key and
// searches only the range of entries its index keeps for the make code; it
// must find exactly what the plain rule finds, searched from entry 0 upwards.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "tsr/key_index.h"
#include "up/mani_tst.h"

using namespace up;

namespace {

constexpr unsigned LIVE_STATES = 0x0400;  // every combination of the ten state bits

TEST(TableMatch, EveryShiftWordAgainstEveryLiveStateAsThePlainRule) {
    constexpr uint8_t scan = 0x1E;
    for (unsigned live = 0; live < LIVE_STATES; ++live) {
        uint32_t probe = probe_word(scan, uint16_t(live));
        int differing = 0;
        for (unsigned word = 0; word <= 0xFFFF; ++word)
            if (probe_matches(probe, match_word(scan, uint16_t(word))) != tstat_matches(uint16_t(live), uint16_t(word))) {
                if (++differing == 1)
                    ADD_FAILURE() << std::hex << "live state 0x" << live << ", shift word 0x" << word;
            }
        ASSERT_EQ(differing, 0) << std::hex << "live state 0x" << live;
    }
}

TEST(TableMatch, AnotherScanCodeNeverMatches) {
    for (uint16_t word : {0x0000, 0x8A03, 0xFFFF, 0x03FF, 0x0080})
        for (unsigned live : {0x0000u, 0x0203u, 0x03FFu})
            for (unsigned scan = 0; scan < 0x100; ++scan)
                EXPECT_EQ(probe_matches(probe_word(uint8_t(scan), uint16_t(live)), match_word(0x39, word)),
                          scan == 0x39 && tstat_matches(uint16_t(live), word))
                    << std::hex << "word 0x" << word << ", live 0x" << live << ", scan 0x" << scan;
}

int16_t plain_first_match(const uint8_t* scans, const uint16_t* stats, int16_t count, uint8_t scan, uint16_t live) {
    for (int16_t i = 0; i < count; ++i)
        if (scans[i] == scan && tstat_matches(live, stats[i])) return i;
    return -1;
}

struct Tables {
    std::unique_ptr<tsr::State> st = std::make_unique<tsr::State>();
    int16_t first_match(uint8_t scan, uint16_t live) const {
        return tsr::index_first_match(st->index.filt, st->iFiltAnz, scan, [live] { return live; });
    }
    int16_t plain(uint8_t scan, uint16_t live) const {
        return plain_first_match(st->byFiltScan, st->wFiltStat, st->iFiltAnz, scan, live);
    }
    void add(uint8_t scan, uint16_t stat) {
        st->byFiltScan[st->iFiltAnz] = scan;
        st->wFiltStat[st->iFiltAnz] = stat;
        tsr::index_filter_added(*st, st->iFiltAnz++);
    }
};

// A full filter table: a few scan codes, each with shift words that differ
// in care bits, state bits and the "Shift or CapsLock" form, in an order
// where earlier entries shadow later ones for some states only.
TEST(TableMatch, FirstMatchInAFullTableAsThePlainSearch) {
    const uint16_t words[] = {0x8A03, 0x0801, 0x0802, 0x0803, 0x1004, 0x2008, 0x4010, 0x4020, 0x4030, 0x0440,
                              0x0400, 0x8200, 0x8000, 0x0080, 0x0100, 0x0000, 0x0003, 0xFFFF, 0xFC00, 0x8A83,
                              0x0A03, 0x8203, 0x7FFF, 0x4000, 0x0BFF};
    const uint8_t scan_codes[] = {0x1E, 0x39, 0x4B, 0x01, 0x9E};
    Tables t;
    for (int i = 0; t.st->iFiltAnz < tsr::FILT_MAX; ++i)
        t.add(scan_codes[(i * 7 / 3) % 5], uint16_t(words[i % std::size(words)] ^ (i / 100 ? 0x0001 << (i % 10) : 0)));
    for (unsigned live = 0; live < LIVE_STATES; ++live)
        for (uint8_t scan : {uint8_t(0x1E), uint8_t(0x39), uint8_t(0x4B), uint8_t(0x01), uint8_t(0x02), uint8_t(0x1F)})
            ASSERT_EQ(t.first_match(scan, uint16_t(live)), t.plain(scan, uint16_t(live)))
                << std::hex << "live state 0x" << live << ", scan code 0x" << int(scan);
}

// The index follows every change the driver API makes: entries added one by
// one, the table emptied, the last entries dropped (the count alone goes down)
// and others added in their place; and a rebuild gives the same answers.
TEST(TableMatch, IndexFollowsAddsClearsAndDropsAndItsRebuild) {
    std::mt19937 rng(7);
    const uint16_t words[] = {0x8A03, 0x8A01, 0x0801, 0x4020, 0x0000, 0x0080, 0x0440, 0x8203, 0x0A01, 0xFFFF};
    const uint8_t scans[] = {0x39, 0x1E, 0x4B};
    const uint16_t lives[] = {0x0000, TST_RSHIFT, TST_LSHIFT | TST_CAPSLOCK, TST_CAPSLOCK, TST_LCTRL | TST_RSHIFT,
                              TST_E0, TST_NUMLOCK | TST_LCTRL, 0x03FF};
    Tables t;
    auto check = [&](int step) {
        for (uint8_t scan : scans)
            for (uint16_t live : lives)
                ASSERT_EQ(t.first_match(scan, live), t.plain(scan, live))
                    << "step " << step << ", " << t.st->iFiltAnz << " entries, scan " << int(scan) << ", live " << live;
    };
    for (int step = 0; step < 3000; ++step) {
        unsigned what = rng() % 16;
        if (what == 0) {
            t.st->iFiltAnz = 0;
            tsr::index_filter_cleared(*t.st);
        } else if (what < 4 && t.st->iFiltAnz > 0) {
            t.st->iFiltAnz = int16_t(t.st->iFiltAnz - 1 - int16_t(rng() % t.st->iFiltAnz) / 4);
        } else if (t.st->iFiltAnz < tsr::FILT_MAX) {
            t.add(scans[rng() % std::size(scans)], words[rng() % std::size(words)]);
        }
        check(step);
    }
    tsr::index_rebuild(*t.st);
    check(-1);
}

}  // namespace
