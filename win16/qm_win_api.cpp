// QM_WIN's answer to the driver API: its own copy of every table, in the high
// nibble of the status byte; the call always goes on to the handler before it.
#include "pc/cpu.h"
#include "pc/program.h"
#include "up/qmfkti15.h"
#include "win16/qm_win.h"

namespace win16 {

namespace {

using namespace up;

void refuse(pc::Regs& r) { r.set_ch(uint8_t(r.ch() | ST_WIN_REFUSED)); }

// Asks the message loop for work; the flag stays even when the post fails.
void post_work(QmWinData& d, uint8_t what) {
    d.work = uint8_t(d.work | what);
    if (d.hwnd) PostMessage(d.hwnd, QW_MSG_WORK, what, 0);
}

void filter_add(QmWinData& d, pc::Regs& r) {
    if (d.iFiltAnz >= QW_FILT_MAX) return refuse(r);
    d.byFiltScan[d.iFiltAnz] = r.dl();
    d.wFiltStat[d.iFiltAnz] = r.di;
    ++d.iFiltAnz;
}

void set_lock(QmWinData& d, const pc::Regs& r) {
    if (d.nouser) return;
    if (r.dh() != 1 && d.fkt_lock != 0) return;
    bool was_locked = d.sperre != 0;
    d.sperre = r.dl();
    if (d.sperre) post_work(d, QW_WORK_LOCK);
    else if (was_locked) post_work(d, QW_WORK_UNLOCK);
}

void append_word(uint16_t* list, int16_t& count, int16_t capacity, pc::Regs& r) {
    if (count >= capacity) return refuse(r);
    list[count++] = r.dx;
}

void neu_new(QmWinData& d, pc::Regs& r) {
    int16_t i = d.iNeuAnz;
    if (i >= QW_NEU_MAX) return refuse(r);
    d.byNeuScan[i] = r.dl();
    d.wNeuStat[i] = r.di;
    d.wNeuPos[i] = i == 0 ? 0 : uint16_t(d.wNeuPos[i - 1] + d.wNeuLan[i - 1]);
    d.wNeuLan[i] = 0;
    ++d.iNeuAnz;
}

void neu_empty(QmWinData& d, pc::Regs& r) {
    if (d.iNeuAnz <= 0) return refuse(r);
    d.wNeuLan[d.iNeuAnz - 1] = 0;
}

void neu_append(QmWinData& d, pc::Regs& r) {
    if (d.iNeuAnz <= 0) return refuse(r);
    int16_t last = int16_t(d.iNeuAnz - 1);
    uint16_t at = uint16_t(d.wNeuPos[last] + d.wNeuLan[last]);
    if (at >= QW_NEU_POOL) return refuse(r);
    d.wNeuPool[at] = r.dx;
    ++d.wNeuLan[last];
}

void play(QmWinData& d, pc::Regs& r) {
    if (d.sperre) return refuse(r);
    post_work(d, QW_WORK_PLAY);
}

void stop_typing(QmWinData& d) { d.type_next = d.type_count = d.key_next = d.key_count = 0; }

void dispatch(QmWinData& d, pc::Regs& r) {
    switch (r.cl()) {
        case FKT_PRESENT: r.dx = QM_PRESENCE_REPLY; break;
        case FKT_CHECK_ON: d.bPruefen = 1; break;
        case FKT_CHECK_OFF: d.bPruefen = 0; break;
        case FKT_SET_SESSION: d.session = r.dx; post_work(d, QW_WORK_REFRESH); break;
        case FKT_FILTER_CLEAR: d.iFiltAnz = 0; break;
        case FKT_FILTER_ADD: filter_add(d, r); break;
        case FKT_HOTKEY_SET:
            if (!d.nouser) d.bySperrScan = r.dl(), d.wSperrStat = r.di;
            break;
        case FKT_HOTKEY_CLEAR: d.bySperrScan = tsr::NO_HOTKEY, d.wSperrStat = 0; break;
        case FKT_GET_STATE: r.dx = pc::word(d.fkt_lock, d.sperre), r.di = d.session; break;
        case FKT_SET_LOCK: set_lock(d, r); break;
        case FKT_SET_FKT_LOCK: d.fkt_lock = r.dl(); break;
        case FKT_KBD_OFF:
        case FKT_KBD_ON: break;  // the DOS controller masks IRQ 1 for both
        case FKT_PLAY_STOP: stop_typing(d); break;
        case FKT_TNA_CLEAR: d.iTnAAnz = 0; break;
        case FKT_TNA_ADD: append_word(d.wTnA, d.iTnAAnz, QW_TNA_MAX, r); break;
        case FKT_TNA_REST: d.iTnARest = int16_t(r.dx); break;
        case FKT_NEU_CLEAR: d.iNeuAnz = 0; break;
        case FKT_NEU_NEW: neu_new(d, r); break;
        case FKT_NEU_DROP: if (d.iNeuAnz > 0) --d.iNeuAnz; break;
        case FKT_NEU_EMPTY: neu_empty(d, r); break;
        case FKT_NEU_APPEND: neu_append(d, r); break;
        case FKT_TNI_CLEAR: d.iTnIAnz = 0; break;
        case FKT_TNI_ADD: append_word(d.wTnI, d.iTnIAnz, QW_TNI_MAX, r); break;
        case FKT_TNI_REST: d.iTnIRest = int16_t(r.dx); break;
        case FKT_WIN_PLAY: play(d, r); break;
        case FKT_SET_MOUSE: d.byMaus = r.dl(); break;
        case FKT_WIN_SHUTDOWN: post_work(d, QW_WORK_SHUTDOWN); break;
        case FKT_WIN_LOADED: ++d.loads; post_work(d, QW_WORK_REFRESH); break;
        default: r.set_ch(uint8_t(r.ch() | ST_WIN_UNKNOWN)); break;
    }
}

}  // namespace

void qm_win_answer(QmWinData& d, pc::Regs& r) {
    r.set_ch(uint8_t((r.ch() & 0x0F) | ST_WIN_ANSWERED));
    dispatch(d, r);
    r.set_carry(false);
}

void qm_win_int15(pc::Regs& r) {
    QmWinData& d = pc::globals_as<QmWinData>();
    if (r.ax == QM_API_AX && r.bx == QM_SIGNATURE) qm_win_answer(d, r);
    pc::jump_to(d.int15_previous, r);
}

}  // namespace win16
