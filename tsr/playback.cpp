#include "tsr/playback.h"

#include "pc/cpu.h"
#include "pc/ports.h"
#include "tsr/lock.h"
#include "up/in_tabuf.h"
#include "up/qmfkti15.h"

namespace tsr {

namespace {

void put_in_queue(State& st, uint8_t kind, uint16_t source, int16_t count) {
    st.bQueued = 1;
    st.pQueueSrc = source;
    st.iQueueAnz = count;
    st.byQueueArt = kind;
}

// The words of a list without its held-back tail; a negative tail never
// makes a playback read past the list.
int16_t words_to_play(int16_t count, int16_t rest) {
    int n = count - rest;  // not in 16 bits: a tail near -32768 would wrap round to negative
    return int16_t(n > count ? count : n);
}

// Driver functions 30 and 34 go through the interrupt so that every
// controller in the chain sees them; true when one answered.
bool api_through_chain(uint8_t fkt) { return (up::qm_int15(fkt).ch() & up::ST_ANY_ANSWERED) != 0; }

// Inserts from the running playback until it is all in, the buffer is full
// or the playback was cancelled meanwhile (interrupts are enabled between
// insertions). True when everything is in.
bool insert_portion(State& st) {
    while (st.iPlayRest > 0) {
        uint16_t word = key_words_at(st, st.pPlaySrc)[st.iPlayAnz - st.iPlayRest];
        if (up::in_tabuf(word) != 0) return false;
        --st.iPlayRest;
    }
    return true;
}

}  // namespace

void start_playback(State& st, uint8_t kind, uint16_t source, int16_t count) {
    uint16_t saved = pc::save_flags();
    pc::cli();
    if (st.iPlayRest != 0) {
        if (!st.bQueued) put_in_queue(st, kind, source, count);
        pc::restore_flags(saved);
        return;
    }
    st.iPlayRest = st.iPlayAnz = count > 0 ? count : 0;
    st.pPlaySrc = source;
    st.byPlayArt = kind;
    pc::restore_flags(saved);
    playback_step(st);
}

void start_reassignment(State& st, int16_t entry) {
    start_playback(st, PLAY_NEU, offset_in(st, &st.wNeuPool[st.wNeuPos[entry]]), int16_t(st.wNeuLan[entry]));
}

void start_macro(State& st) {
    start_playback(st, PLAY_TNI, offset_in(st, st.wTnI), words_to_play(st.iTnIAnz, st.iTnIRest));
}

void start_after_login(State& st) {
    if (!st.txtbitte) return;
    uint16_t source = offset_in(st, st.wTnA);
    int16_t count = words_to_play(st.iTnAAnz, st.iTnARest);
    if (st.iPlayRest == 0) {
        if (st.fkt_lock) return;
        st.txtbitte = 0;
        start_playback(st, PLAY_TNA, source, count);
        return;
    }
    st.txtbitte = 0;
    uint16_t saved = pc::save_flags();
    pc::cli();
    put_in_queue(st, PLAY_TNA, source, count);
    pc::restore_flags(saved);
}

void take_queued(State& st) {
    uint16_t saved = pc::save_flags();
    pc::cli();
    st.bQueued = 0;
    st.iPlayRest = st.iPlayAnz = st.iQueueAnz > 0 ? st.iQueueAnz : 0;
    st.pPlaySrc = st.pQueueSrc;
    st.byPlayArt = st.byQueueArt;
    pc::restore_flags(saved);
}

void playback_step(State& st) {
    if (st.iPlayRest == 0) return;
    if (++st.byPlayBusy != 1) {
        --st.byPlayBusy;
        return;
    }
    bool first = st.iPlayAnz == st.iPlayRest;
    if (first && !api_through_chain(up::FKT_KBD_OFF)) {
        --st.byPlayBusy;
        return;
    }
    // All in: iPlayRest is 0 already. No store of 0 here: a timer tick after the
    // last insertion may have started the queued playback in its place.
    if (up::tabuf_empty() && insert_portion(st)) api_through_chain(up::FKT_KBD_ON);
    else end_bios_pause();  // waiting for the program, with the keyboard masked
    --st.byPlayBusy;
}

void stop_playback(State& st) {
    bool was_running = st.iPlayRest != 0;
    st.iPlayRest = 0;
    up::tabuf_clear();
    // The stopped playback had masked the keyboard; nothing else would unmask it.
    if (was_running) pc::unmask_irq(pc::IRQ1_KEYBOARD_BIT);
}

}  // namespace tsr
