#include "tsr/key_index.h"

namespace tsr {

namespace {

template <int CAPACITY>
void clear(TableIndex<CAPACITY>& ix) {
    for (int s = 0; s < MAKE_CODES; ++s) ix.first[s] = ix.end[s] = 0;
}

// Entry `at` joins the range of its make code; a scan code of 80h or more
// is never a make code and is in no range.
template <int CAPACITY>
void add(TableIndex<CAPACITY>& ix, int16_t at, uint8_t scan, uint16_t stat) {
    up::MatchWord w = up::match_word(scan, stat);
    ix.mask[at] = w.mask;
    ix.key[at] = w.key;
    if (scan >= MAKE_CODES) return;
    if (ix.first[scan] >= ix.end[scan] || ix.first[scan] > at) ix.first[scan] = at;
    if (ix.end[scan] <= at) ix.end[scan] = int16_t(at + 1);
}

template <int CAPACITY>
void rebuild(TableIndex<CAPACITY>& ix, const uint8_t* scans, const uint16_t* stats, int16_t count) {
    clear(ix);
    for (int16_t i = 0; i < count; ++i) add(ix, i, scans[i], stats[i]);
}

}  // namespace

void index_filter_added(State& st, int16_t at) { add(st.index.filt, at, st.byFiltScan[at], st.wFiltStat[at]); }
void index_neu_added(State& st, int16_t at) { add(st.index.neu, at, st.byNeuScan[at], st.wNeuStat[at]); }
void index_filter_cleared(State& st) { clear(st.index.filt); }
void index_neu_cleared(State& st) { clear(st.index.neu); }

void index_rebuild(State& st) {
    rebuild(st.index.filt, st.byFiltScan, st.wFiltStat, st.iFiltAnz);
    rebuild(st.index.neu, st.byNeuScan, st.wNeuStat, st.iNeuAnz);
}

}  // namespace tsr
