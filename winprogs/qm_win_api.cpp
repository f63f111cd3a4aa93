// QM_WIN's answer to the driver API: its own copy of every table, filled by
// the DOS controller's table stores, answered in the high nibble of the status
// byte; the call always goes on to the handler before it.
#include "pc/cpu.h"
#include "pc/program.h"
#include "tsr/tables.h"
#include "up/qmfkti15.h"
#include "winprogs/qm_win.h"

namespace winprogs {

namespace {

using namespace up;

void refuse(pc::Regs& r) { r.set_ch(uint8_t(r.ch() | ST_WIN_REFUSED)); }
void refuse_if(int refused, pc::Regs& r) {
    if (refused) refuse(r);
}

// Asks the message loop for work; the flag stays even when the post fails.
void post_work(QmWinData& d, uint8_t what) {
    d.work = uint8_t(d.work | what);
    if (d.hwnd) PostMessage(d.hwnd, QW_MSG_WORK, what, 0);
}

void set_lock(QmWinData& d, const pc::Regs& r) {
    if (d.nouser) return;
    if (r.dh() != 1 && d.fkt_lock != 0) return;
    bool was_locked = d.sperre != 0;
    d.sperre = r.dl();
    if (d.sperre) post_work(d, QW_WORK_LOCK);
    else if (was_locked) post_work(d, QW_WORK_UNLOCK);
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
        case FKT_SET_SESSION:
            d.session = r.dx;
            if (!d.session) d.user[0] = 0;  // logged off: the next login asks for a name
            post_work(d, QW_WORK_REFRESH);
            break;
        case FKT_FILTER_CLEAR: d.iFiltAnz = 0; break;
        case FKT_FILTER_ADD: refuse_if(tsr::table_filter_add(d, r.dl(), r.di), r); break;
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
        case FKT_TNA_ADD: refuse_if(tsr::table_append_word(d.wTnA, d.iTnAAnz, QW_TNA_MAX, r.dx), r); break;
        case FKT_TNA_REST: d.iTnARest = int16_t(r.dx); break;
        case FKT_NEU_CLEAR: d.iNeuAnz = 0; break;
        case FKT_NEU_NEW: refuse_if(tsr::table_neu_new(d, r.dl(), r.di), r); break;
        case FKT_NEU_DROP: if (d.iNeuAnz > 0) --d.iNeuAnz; break;
        case FKT_NEU_EMPTY: refuse_if(tsr::table_neu_empty(d), r); break;
        case FKT_NEU_APPEND: refuse_if(tsr::table_neu_append(d, r.dx), r); break;
        case FKT_TNI_CLEAR: d.iTnIAnz = 0; break;
        case FKT_TNI_ADD: refuse_if(tsr::table_append_word(d.wTnI, d.iTnIAnz, QW_TNI_MAX, r.dx), r); break;
        case FKT_TNI_REST: d.iTnIRest = int16_t(r.dx); break;
        case FKT_WIN_PLAY: play(d, r); break;
        case FKT_SET_MOUSE: d.byMaus = r.dl(); break;
        case FKT_WIN_SHUTDOWN:  // a locked keyboard stays locked: nobody leaves the login by stopping it
            if (d.sperre) refuse(r);
            else post_work(d, QW_WORK_SHUTDOWN);
            break;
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

}  // namespace winprogs
