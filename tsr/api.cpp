// The driver API: INT 15h with AX = 4F00h and the signature word in BX.
#include "pc/cpu.h"
#include "pc/ports.h"
#include "tsr/filter.h"
#include "tsr/handlers.h"
#include "tsr/key_index.h"
#include "tsr/lock.h"
#include "tsr/mouse.h"
#include "tsr/playback.h"
#include "tsr/state.h"
#include "tsr/tables.h"
#include "up/in_tabuf.h"
#include "up/qmfkti15.h"

namespace tsr {

namespace {

using namespace up;

struct NoInterrupts {
    uint16_t saved;
};
NoInterrupts interrupts_off() {
    NoInterrupts n{pc::save_flags()};
    pc::cli();
    return n;
}
void interrupts_back(NoInterrupts n) { pc::restore_flags(n.saved); }

void refuse(pc::Regs& r) { r.set_ch(uint8_t(r.ch() | ST_TSR_REFUSED)); }

// The stores run with interrupts disabled, so that the keyboard and timer
// handlers never see a half-made entry.
void filter_add(State& st, pc::Regs& r) {
    NoInterrupts n = interrupts_off();
    if (table_filter_add(st, r.dl(), r.di)) refuse(r);
    else index_filter_added(st, int16_t(st.iFiltAnz - 1));
    interrupts_back(n);
}

// A table emptied empties its part of the key index with it.
void clear_table(State& st, int16_t& count, void (*index_cleared)(State&)) {
    NoInterrupts n = interrupts_off();
    count = 0;
    index_cleared(st);
    interrupts_back(n);
}

void hotkey_set(State& st, uint8_t scan, uint16_t stat) {
    NoInterrupts n = interrupts_off();
    st.bySperrScan = scan;
    st.wSperrStat = stat;
    interrupts_back(n);
}

void set_lock(State& st, const pc::Regs& r) {
    if (st.nouser) return;
    if (r.dh() == 1 || st.fkt_lock == 0) {
        if (r.dl() != 0) {
            lock_keyboard(st);
        } else {
            if (st.sperre) forget_held_keys(st);
            st.sperre = 0;
            mouse_on(st);
        }
        return;
    }
    mouse_on(st);
}

void put_key(pc::Regs& r) {
    if (in_tabuf(r.dx) != 0) refuse(r);
}

void append_word(uint16_t* list, int16_t& count, int16_t capacity, pc::Regs& r) {
    if (table_append_word(list, count, capacity, r.dx)) refuse(r);
}

void neu_new(State& st, pc::Regs& r) {
    NoInterrupts n = interrupts_off();
    if (table_neu_new(st, r.dl(), r.di)) refuse(r);
    else index_neu_added(st, int16_t(st.iNeuAnz - 1));
    interrupts_back(n);
}

void neu_empty(State& st, pc::Regs& r) {
    if (table_neu_empty(st)) refuse(r);
}

void neu_append(State& st, pc::Regs& r) {
    NoInterrupts n = interrupts_off();
    if (table_neu_append(st, r.dx)) refuse(r);
    interrupts_back(n);
}

void last_play(State& st, pc::Regs& r) {
    r.dx = st.byPlayArt;
    if (st.byPlayArt == PLAY_TNI && st.iTnIRest != 0) r.di = uint16_t(st.iTnIRest);
    else if (st.byPlayArt == PLAY_TNA && st.iTnARest != 0) r.di = uint16_t(st.iTnARest);
    else r.di = uint16_t(st.iPlayRest);
    st.byPlayArt = 0;
}

// Characters past the name read as 0, never what a longer name left behind.
uint8_t user_char(const State& st, uint16_t at) {
    return at < uint16_t(st.iUserL) ? uint8_t(st.byUser[at]) : 0;
}

void user_get(const State& st, pc::Regs& r) {
    if (st.session == 0) {
        r.di = 0;
        r.dx = 0;
        r.set_ch(uint8_t(r.ch() | ST_TSR_REFUSED | ST_TSR_NO_USER));
        return;
    }
    if (r.di >= uint16_t(st.iUserL)) {
        r.di = uint16_t(st.iUserL);
        return refuse(r);
    }
    r.dx = pc::word(user_char(st, uint16_t(r.di + 1)), user_char(st, r.di));
}

void user_set(State& st, pc::Regs& r) {
    if (st.session != 0) return;
    uint16_t at = r.di;
    if (r.dx == 0) {
        // A length beyond the name's capacity is refused: the popup prints iUserL characters.
        if (at > uint16_t(st.iUsLMax)) return refuse(r);
        st.iUserL = int16_t(at);
        return;
    }
    if (at >= uint16_t(st.iUsLMax)) {
        st.byUser[0] = st.byUser[1] = 0;
        st.iUserL = 0;
        return refuse(r);
    }
    st.byUser[at] = char(r.dl());
    if (at + 1 < uint16_t(st.iUsLMax)) st.byUser[at + 1] = char(r.dh());
}

void dispatch(State& st, pc::Regs& r) {
    switch (r.cl()) {
        case FKT_PRESENT: r.dx = QM_PRESENCE_REPLY; break;
        case FKT_CHECK_ON: st.bPruefen = 1; break;
        case FKT_CHECK_OFF: st.bPruefen = 0; break;
        case FKT_SET_SESSION: st.session = r.dx; break;
        case FKT_GET_SEGMENT: r.es = pc::code_segment(); break;
        case FKT_FILTER_CLEAR: clear_table(st, st.iFiltAnz, index_filter_cleared); break;
        case FKT_FILTER_ADD: filter_add(st, r); break;
        case FKT_HOTKEY_SET: if (!st.nouser) hotkey_set(st, r.dl(), r.di); break;
        case FKT_HOTKEY_CLEAR: hotkey_set(st, NO_HOTKEY, 0); break;
        case FKT_GET_STATE: r.dx = pc::word(st.fkt_lock, st.sperre), r.di = st.session; break;
        case FKT_SET_LOCK: set_lock(st, r); break;
        case FKT_SET_FKT_LOCK: st.fkt_lock = r.dl(); break;
        case FKT_KBD_OFF: pc::mask_irq(pc::IRQ1_KEYBOARD_BIT); break;
        case FKT_PUT_KEY: put_key(r); break;
        case FKT_KBD_ON: pc::unmask_irq(pc::IRQ1_KEYBOARD_BIT); break;
        case FKT_PLAY_STOP: stop_playback(st); break;
        case FKT_TNA_CLEAR: st.iTnAAnz = 0; break;
        case FKT_TNA_ADD: append_word(st.wTnA, st.iTnAAnz, TNA_MAX, r); break;
        case FKT_NEU_CLEAR: clear_table(st, st.iNeuAnz, index_neu_cleared); break;
        case FKT_NEU_NEW: neu_new(st, r); break;
        case FKT_NEU_DROP: if (st.iNeuAnz > 0) --st.iNeuAnz; break;
        case FKT_NEU_EMPTY: neu_empty(st, r); break;
        case FKT_NEU_APPEND: neu_append(st, r); break;
        case FKT_TNI_CLEAR: st.iTnIAnz = 0; break;
        case FKT_TNI_ADD: append_word(st.wTnI, st.iTnIAnz, TNI_MAX, r); break;
        case FKT_TNI_PLAY: start_macro(st); break;
        case FKT_SET_MOUSE: st.byMaus = r.dl(); break;
        case FKT_GET_INT9: r.di = st.pInt09Entry.seg, r.dx = st.pInt09Entry.off; break;
        case FKT_TNI_REST: st.iTnIRest = int16_t(r.dx); break;
        case FKT_TNA_REST: st.iTnARest = int16_t(r.dx); break;
        case FKT_LAST_PLAY: last_play(st, r); break;
        case FKT_GET_ERROR: r.dx = uint16_t(st.iFehDat); break;
        case FKT_USER_GET: user_get(st, r); break;
        case FKT_USER_SET: user_set(st, r); break;
        default: r.set_ch(uint8_t(r.ch() | ST_TSR_UNKNOWN)); break;
    }
}

}  // namespace

void api_handler(pc::Regs& r) {
    State& st = state();
    if (r.ax != QM_API_AX || r.bx != QM_SIGNATURE) return pc::jump_to(st.int15.previous, r);
    r.set_ch(uint8_t((r.ch() & 0xF0) | ST_TSR_ANSWERED));
    dispatch(st, r);
    r.set_carry(false);
    pc::jump_to(st.int15.previous, r);
}

}  // namespace tsr
