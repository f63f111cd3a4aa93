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
// The first entry of [from, to) whose match word the probe matches, or -1;
// entry from - 1 may be read too and must not match.
int16_t first_matching(const uint32_t* mask, const uint32_t* key, int from, int to, uint32_t probe);

// The first entry below `count` with make code `scan` whose shift word
// matches the live state (read by `live` only when an entry has the make
// code), or -1: the first match of a search from entry 0 upwards.
template <int CAPACITY, class Live>
int16_t index_first_match(const TableIndex<CAPACITY>& ix, int16_t count, uint8_t scan, Live&& live) {
    int to = ix.end[scan] < count ? ix.end[scan] : count;
    if (ix.first[scan] >= to) return -1;
    return first_matching(ix.mask, ix.key, ix.first[scan], to, up::probe_word(scan, live()));
}

}  // namespace tsr
