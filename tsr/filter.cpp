#include "tsr/filter.h"

#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "tsr/handlers.h"
#include "tsr/key_index.h"
#include "tsr/lock.h"
#include "tsr/playback.h"
#include "tsr/schedule.h"
#include "up/mani_tst.h"

namespace tsr {

namespace {

constexpr uint8_t RELEASE_BIT = 0x80;
constexpr uint8_t PREFIX_E0 = 0xE0;
constexpr uint8_t PREFIX_E1 = 0xE1;
constexpr uint8_t BIOS_PREFIX_FLAGS = 0x03;  // 0496h: last byte was E0h (bit 1) / E1h (bit 0)

uint8_t release_of(uint8_t make) { return uint8_t(make + RELEASE_BIT); }

// The live keyboard state, read from the BIOS flags only when an entry's
// scan code matches, once per byte.
struct LiveState {
    bool known;
    uint16_t word;
};
uint16_t live(LiveState& ls) {
    if (!ls.known) {
        ls.word = up::int_tsta();
        ls.known = true;
    }
    return ls.word;
}

int16_t find_make(const uint8_t* list, int16_t count, uint8_t make) {
    for (int16_t i = int16_t(count - 1); i >= 0; --i)
        if (list[i] == make) return i;
    return -1;
}
int16_t find_release(const uint8_t* list, int16_t count, uint8_t release) {
    for (int16_t i = int16_t(count - 1); i >= 0; --i)
        if (release_of(list[i]) == release) return i;
    return -1;
}
void remove_at(uint8_t* list, int16_t& count, int16_t at) {
    for (int16_t i = at; i + 1 < count; ++i) list[i] = list[i + 1];
    --count;
}
void add_once(uint8_t* list, int16_t& count, int16_t capacity, uint8_t make) {
    if (count < capacity && find_make(list, count, make) < 0) list[count++] = make;
}

// The byte never reaches the BIOS; its prefix flags must not pair the next
// byte with a prefix that came before this one.
void swallow() {
    pc::cli();
    pc::set_bda_byte(pc::BDA_KBD_FLAGS3, uint8_t(pc::bda_byte(pc::BDA_KBD_FLAGS3) & ~BIOS_PREFIX_FLAGS));
    pc::send_eoi();
}

void pass(const State& st, pc::Regs& r) { pc::jump_to(st.int09.previous, r); }

// A table lookup for make code s; `latch` holds the release code of the hit
// key being held down, which makes every lookup a hit.
template <int CAPACITY>
bool lookup(State& st, const TableIndex<CAPACITY>& ix, int16_t count, uint8_t& latch, uint8_t s, LiveState& ls) {
    if (!st.bPruefen) return false;
    if (latch == 0) {
        st.iHitInd = 0;
        int16_t i = index_first_match(ix, count, s, [&ls] { return live(ls); });
        if (i < 0) return false;
        st.iHitInd = i;
        latch = release_of(s);
    }
    add_once(st.byHeldScan, st.iHeldAnz, HELD_MAX, s);
    return true;
}

bool is_hot_key(const State& st, uint8_t s, LiveState& ls) {
    return s == st.bySperrScan && s != 0 && up::tstat_matches(live(ls), st.wSperrStat);
}

// Part A: the release of a key whose make code was swallowed is swallowed too.
bool swallowed_release(State& st, uint8_t s) {
    int16_t i = find_release(st.byHeldScan, st.iHeldAnz, s);
    if (i < 0) return false;
    if (st.byFiltHalt == s) st.byFiltHalt = 0;
    if (st.byNeuHalt == s) st.byNeuHalt = 0;
    remove_at(st.byHeldScan, st.iHeldAnz, i);
    return true;
}

bool is_prefix(uint8_t s) { return s == PREFIX_E0 || s == PREFIX_E1; }

// Part B: releases of passed keys and prefix bytes reach the BIOS even while
// locked, and so does the release of a modifier the BIOS holds down.
bool passed_release(State& st, uint8_t s, bool locked) {
    int16_t i = find_release(st.byPassScan, st.iPassAnz, s);
    if (i >= 0) {
        remove_at(st.byPassScan, st.iPassAnz, i);
        return true;
    }
    bool after_e0 = (pc::bda_byte(pc::BDA_KBD_FLAGS3) & 0x02) != 0;
    return is_prefix(s) || !locked || bios_holds(s, after_e0);
}

void release(State& st, uint8_t s, bool locked, pc::Regs& r) {
    // A prefix byte is nobody's release, even if a byte 60h or 61h was swallowed.
    if (!locked && !is_prefix(s) && swallowed_release(st, s)) return swallow();
    if (passed_release(st, s, locked)) return pass(st, r);
    swallow();
}

void make_unlocked(State& st, uint8_t s, pc::Regs& r) {
    LiveState ls;
    ls.known = false;
    if (is_hot_key(st, s, ls)) {
        if (!st.fkt_lock) lock_keyboard(st);
        return swallow();
    }
    if (st.byFiltHalt == 0 && lookup(st, st.index.neu, st.iNeuAnz, st.byNeuHalt, s, ls)) {
        // The held key itself (first press or typematic repeat) plays; any other key only vanishes.
        if (release_of(s) == st.byNeuHalt && st.iHitInd < st.iNeuAnz) start_reassignment(st, st.iHitInd);
        return swallow();
    }
    if (lookup(st, st.index.filt, st.iFiltAnz, st.byFiltHalt, s, ls)) return swallow();
    int16_t held = find_make(st.byHeldScan, st.iHeldAnz, s);
    if (held >= 0) remove_at(st.byHeldScan, st.iHeldAnz, held);
    add_once(st.byPassScan, st.iPassAnz, PASS_MAX, s);
    pass(st, r);
}

}  // namespace

void forget_held_keys(State& st) {
    st.byFiltHalt = 0;
    st.byNeuHalt = 0;
    st.iHeldAnz = 0;
}

void keyboard_handler(pc::Regs& r) {
    State& st = state();
    uint8_t s = pc::inb(pc::PORT_KBD_DATA);
    bool locked = st.sperre != 0;
    if (s & RELEASE_BIT) return release(st, s, locked, r);
    if (!locked) return make_unlocked(st, s, r);
    swallow();
    end_bios_pause();  // the login window must be able to open
    request_popup(st);
}

}  // namespace tsr
