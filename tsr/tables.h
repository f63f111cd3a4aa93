// The driver API's stores into the filter, reassignment and key-list tables,
// for any controller record that keeps them under the controller's field
// names and capacities (the DOS controller's State, the Windows-side
// controller's own record). Each returns 0 when it stored, 1 when it refused
// (table full, or no reassignment entry to change); the caller reports the
// refusal in its own nibble of the status byte.
#pragma once
#include <stdint.h>

#include "tsr/state.h"

namespace tsr {

template <class Tables>
int table_filter_add(Tables& t, uint8_t scan, uint16_t stat) {
    if (t.iFiltAnz >= FILT_MAX) return 1;
    t.byFiltScan[t.iFiltAnz] = scan;
    t.wFiltStat[t.iFiltAnz] = stat;
    ++t.iFiltAnz;
    return 0;
}

inline int table_append_word(uint16_t* list, int16_t& count, int16_t capacity, uint16_t word) {
    if (count >= capacity) return 1;
    list[count] = word;
    ++count;
    return 0;
}

// A new, empty reassignment entry; its sequence starts where the last one ends.
template <class Tables>
int table_neu_new(Tables& t, uint8_t scan, uint16_t stat) {
    int16_t i = t.iNeuAnz;
    if (i >= NEU_MAX) return 1;
    t.byNeuScan[i] = scan;
    t.wNeuStat[i] = stat;
    t.wNeuPos[i] = i == 0 ? 0 : uint16_t(t.wNeuPos[i - 1] + t.wNeuLan[i - 1]);
    t.wNeuLan[i] = 0;
    ++t.iNeuAnz;
    return 0;
}

// Emptying and appending address the last entry; with no entry they are refused.
template <class Tables>
int table_neu_empty(Tables& t) {
    if (t.iNeuAnz <= 0) return 1;
    t.wNeuLan[t.iNeuAnz - 1] = 0;
    return 0;
}

template <class Tables>
int table_neu_append(Tables& t, uint16_t word) {
    if (t.iNeuAnz <= 0) return 1;
    int16_t last = int16_t(t.iNeuAnz - 1);
    uint16_t at = uint16_t(t.wNeuPos[last] + t.wNeuLan[last]);
    if (at >= NEU_POOL) return 1;
    t.wNeuPool[at] = word;
    ++t.wNeuLan[last];
    return 0;
}

}  // namespace tsr
