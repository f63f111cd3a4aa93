// The keyboard handler's index of the filter and reassignment tables (kept in
// the popup's save buffer while no popup runs): the driver API keeps it up to
// date as it changes a table, and the popup builds it anew when it has put
// the screen back, so that no key byte pays for building it.
#pragma once
#include <stdint.h>

#include "tsr/state.h"

namespace tsr {

// After the table's entry `at` was stored (the entry the count now ends with).
void index_filter_added(State& st, int16_t at);
void index_neu_added(State& st, int16_t at);
// After a table was emptied.
void index_filter_cleared(State& st);
void index_neu_cleared(State& st);
// Both tables from their entries, after the save buffer held a screen.
void index_rebuild(State& st);

// The first entry below `count` with make code `scan` whose shift word
// matches the live state (read by `live` only when an entry has the make
// code), or -1: the first match of a search from entry 0 upwards.
namespace detail {
// Two entries a step: the probe against both masks and keys at once, each
// entry in a 32-bit half. A half of (probe & mask) ^ key is 0 where its entry
// matches; as a half is below 2^24, subtracting 1 from each half sets bit 31
// of a half that is 0 (and, by its borrow, maybe of the half above it, which
// the entry below it decides first).
constexpr uint64_t HALF_ONES = 0x0000000100000001u;
constexpr uint64_t HALF_TOPS = 0x8000000080000000u;
inline uint64_t pair_at(const uint32_t* words, int i) {
    uint64_t pair;
    __builtin_memcpy(&pair, words + i, sizeof pair);
    return pair;
}
}  // namespace detail

// The first entry below `count` with make code `scan` whose shift word
// matches the live state (read by `live` only when an entry has the make
// code), or -1: the first match of a search from entry 0 upwards.
template <int CAPACITY, class Live>
int16_t index_first_match(const TableIndex<CAPACITY>& ix, int16_t count, uint8_t scan, Live&& live) {
    using namespace detail;
    int to = ix.end[scan] < count ? ix.end[scan] : count;
    int i = ix.first[scan] & ~1;  // pairs from an even entry: the one before the range never matches
    if (ix.first[scan] >= to) return -1;
    uint64_t probe = up::probe_word(scan, live()) * HALF_ONES;
    // Found: the pair's matching entry, the lower one first; past the range it is no hit.
    auto hit = [to](int pair, uint64_t x) { return int16_t(pair + (uint32_t(x) != 0) < to ? pair + (uint32_t(x) != 0) : -1); };
    auto test = [&](int pair) { return (probe & pair_at(ix.mask, pair)) ^ pair_at(ix.key, pair); };
    auto found = [](uint64_t x) { return ((x - HALF_ONES) & HALF_TOPS) != 0; };
    // Eight entries a step: in the worst case every entry has the make code
    // and only its shift word decides.
    for (; i + 8 <= to; i += 8) {
        uint64_t a = test(i), b = test(i + 2), c = test(i + 4), d = test(i + 6);
        if (found(a)) return hit(i, a);
        if (found(b)) return hit(i + 2, b);
        if (found(c)) return hit(i + 4, c);
        if (found(d)) return hit(i + 6, d);
    }
    for (; i < to; i += 2)
        if (uint64_t x = test(i); found(x)) return hit(i, x);
    return -1;
}

}  // namespace tsr
