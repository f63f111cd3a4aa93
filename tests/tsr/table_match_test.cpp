// The table search matches each entry against the live state normalised once
// per care-bit combination; it must find exactly what the plain rule finds.
#include <gtest/gtest.h>

#include <vector>

#include "up/mani_tst.h"

using namespace up;

namespace {

constexpr unsigned LIVE_STATES = 0x0400;  // every combination of the ten state bits

TEST(TableMatch, EveryShiftWordAgainstEveryLiveStateAsThePlainRule) {
    for (unsigned live = 0; live < LIVE_STATES; ++live) {
        LiveByCare n;
        normalise_by_care(uint16_t(live), n);
        int differing = 0;
        for (unsigned word = 0; word <= 0xFFFF; ++word)
            if (matches_by_care(n, uint16_t(word)) != tstat_matches(uint16_t(live), uint16_t(word))) {
                if (++differing == 1)
                    ADD_FAILURE() << std::hex << "live state 0x" << live << ", shift word 0x" << word;
            }
        ASSERT_EQ(differing, 0) << std::hex << "live state 0x" << live;
    }
}

int16_t plain_first_match(const std::vector<uint8_t>& scans, const std::vector<uint16_t>& stats, uint8_t scan,
                          uint16_t live) {
    for (size_t i = 0; i < scans.size(); ++i)
        if (scans[i] == scan && tstat_matches(live, stats[i])) return int16_t(i);
    return -1;
}

// A full filter table: a few scan codes, each with shift words that differ
// in care bits, state bits and the "Shift or CapsLock" form, in an order
// where earlier entries shadow later ones for some states only.
TEST(TableMatch, FirstMatchInATableAsThePlainSearch) {
    const uint16_t words[] = {0x8A03, 0x0801, 0x0802, 0x0803, 0x1004, 0x2008, 0x4010, 0x4020, 0x4030, 0x0440,
                              0x0400, 0x8200, 0x8000, 0x0080, 0x0100, 0x0000, 0x0003, 0xFFFF, 0xFC00, 0x8A83,
                              0x0A03, 0x8203, 0x7FFF, 0x4000, 0x0BFF};
    const uint8_t scan_codes[] = {0x1E, 0x39, 0x4B, 0x01};
    std::vector<uint8_t> scans;
    std::vector<uint16_t> stats;
    for (int i = 0; scans.size() < 300; ++i) {
        scans.push_back(scan_codes[(i * 7 / 3) % 4]);
        stats.push_back(uint16_t(words[i % std::size(words)] ^ (i / 100 ? 0x0001 << (i % 10) : 0)));
    }
    const int16_t count = int16_t(scans.size());
    for (unsigned live = 0; live < LIVE_STATES; ++live) {
        LiveByCare n;
        normalise_by_care(uint16_t(live), n);
        for (uint8_t scan : {uint8_t(0x1E), uint8_t(0x39), uint8_t(0x4B), uint8_t(0x01), uint8_t(0x02)}) {
            int16_t from = next_with_scan(scans.data(), count, 0, scan);
            int16_t found = from < count ? first_match(scans.data(), stats.data(), count, from, scan, n) : -1;
            ASSERT_EQ(found, plain_first_match(scans, stats, scan, uint16_t(live)))
                << std::hex << "live state 0x" << live << ", scan code 0x" << int(scan);
        }
    }
}

TEST(TableMatch, NextWithScanFindsTheFirstFromAnyStart) {
    const uint8_t scans[] = {1, 2, 3, 2, 5, 6, 7, 2, 9};
    const int16_t count = int16_t(std::size(scans));
    for (int16_t from = 0; from <= count; ++from)
        for (uint8_t scan = 0; scan < 11; ++scan) {
            int16_t want = from;
            while (want < count && scans[want] != scan) ++want;
            EXPECT_EQ(next_with_scan(scans, count, from, scan), want) << "from " << from << ", scan " << int(scan);
        }
}

}  // namespace
