#include "tsr/key_index.h"

namespace tsr {

namespace {

// One table's index as its parts, so that both tables share one copy of the code.
struct Parts {
    uint32_t* mask;
    uint32_t* key;
    int16_t* first;
    int16_t* end;
};
template <int CAPACITY>
Parts parts_of(TableIndex<CAPACITY>& ix) {
    return Parts{ix.mask, ix.key, ix.first, ix.end};
}

void clear(Parts ix) {
    for (int s = 0; s < MAKE_CODES; ++s) ix.first[s] = ix.end[s] = 0;
}

// Entry `at` joins the range of its make code; a scan code of 80h or more
// is never a make code and is in no range.
void add(Parts ix, int16_t at, uint8_t scan, uint16_t stat) {
    up::MatchWord w = up::match_word(scan, stat);
    ix.mask[at] = w.mask;
    ix.key[at] = w.key;
    if (scan >= MAKE_CODES) return;
    if (ix.first[scan] >= ix.end[scan] || ix.first[scan] > at) ix.first[scan] = at;
    if (ix.end[scan] <= at) ix.end[scan] = int16_t(at + 1);
}

void rebuild(Parts ix, const uint8_t* scans, const uint16_t* stats, int16_t count) {
    clear(ix);
    for (int16_t i = 0; i < count; ++i) add(ix, i, scans[i], stats[i]);
}

// Two entries a step: the probe against both masks and keys at once, each
// entry in a 32-bit half. A half of (probe & mask) ^ key is 0 where its entry
// matches; as a half is below 2^24, subtracting 1 from each half sets bit 31
// of a half that is 0 (and, by its borrow, maybe of the half above it, which
// the entry below it decides first).
constexpr uint64_t HALF_ONES = 0x0000000100000001u;
constexpr uint64_t HALF_TOPS = 0x8000000080000000u;

uint64_t pair_at(const uint32_t* words, int i) {
    uint64_t pair;
    __builtin_memcpy(&pair, words + i, sizeof pair);
    return pair;
}

}  // namespace

int16_t first_matching(const uint32_t* mask, const uint32_t* key, int from, int to, uint32_t probe_word) {
    uint64_t probe = probe_word * HALF_ONES;
    auto test = [&](int pair) { return (probe & pair_at(mask, pair)) ^ pair_at(key, pair); };
    auto found = [](uint64_t x) { return ((x - HALF_ONES) & HALF_TOPS) != 0; };
    // The pair's matching entry, the lower one first; past the range it is no hit.
    auto hit = [to](int pair, uint64_t x) {
        int i = pair + (uint32_t(x) != 0);
        return int16_t(i < to ? i : -1);
    };
    int i = from & ~1;  // pairs start at even entries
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

void index_filter_added(State& st, int16_t at) {
    add(parts_of(st.index.filt), at, st.byFiltScan[at], st.wFiltStat[at]);
}
void index_neu_added(State& st, int16_t at) { add(parts_of(st.index.neu), at, st.byNeuScan[at], st.wNeuStat[at]); }
void index_filter_cleared(State& st) { clear(parts_of(st.index.filt)); }
void index_neu_cleared(State& st) { clear(parts_of(st.index.neu)); }

void index_rebuild(State& st) {
    rebuild(parts_of(st.index.filt), st.byFiltScan, st.wFiltStat, st.iFiltAnz);
    rebuild(parts_of(st.index.neu), st.byNeuScan, st.wNeuStat, st.iNeuAnz);
}

}  // namespace tsr
