#include "tsr/popup.h"

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/speaker.h"
#include "rt/string.h"
#include "tsr/find_file.h"
#include "tsr/key_index.h"
#include "tsr/login_dialog.h"
#include "tsr/mouse.h"
#include "tsr/schedule.h"
#include "tsr/screen.h"
#include "up/aktueins.h"
#include "up/einstell.h"
#include "up/in_tabuf.h"
#include "up/qmfkti15.h"

namespace tsr {

namespace {

constexpr uint16_t OPENING_TONE_HZ = 440;
constexpr int LOAD_ERROR_BASE = 1000;
constexpr size_t PATH_PREFIX = 5;  // "PATH="

void begin_popup(State& st) {
    st.byEinDaNam[0] = 0;
    st.byName[3] = '@';
    st.iErg = 0;
    st.iZH = 8;
    st.iZB = 8;
    st.iAnfZ = 9;
    st.byATZm1 = 24;
}

// A name found along the controller's PATH becomes its full name.
void complete_name(const State& st, char* name, size_t capacity) {
    char found[sizeof st.szAdat];
    if (find_along_path(st.szPath + PATH_PREFIX, name, found, sizeof found) && rt::str_len(found) < capacity)
        rt::str_copy(name, found, capacity);
}

void note_load_result(State& st) {
    if (st.iStat == up::LOAD_TNA_FULL) st.txtbitte = 0;  // the after-login list is not complete
}

// A list that filled up dropped its surplus and the rest of the file loaded:
// the active-settings file holds what is in force.
bool loaded_all_but_surplus(int result) {
    return result == up::LOAD_FILTER_FULL || result == up::LOAD_TNA_FULL || result == up::LOAD_TNI_FULL;
}

}  // namespace

void load_user_settings(State& st) {
    complete_name(st, st.byEinDaNam, sizeof st.byEinDaNam);
    complete_name(st, st.szAdat, sizeof st.szAdat);
    st.iStat = int16_t(up::AktuEins(st.szAdat, st.byEinDaNam));
    if (st.iStat == 0) {
        st.iStat = int16_t(up::einstell(st.szAdat));
        if (st.iStat != 0) {
            note_load_result(st);
            st.iFehDat = int16_t(st.iStat + LOAD_ERROR_BASE);
            if (loaded_all_but_surplus(st.iStat)) return;
        }
    }
    if (st.iStat != 0) {
        // The active-settings file does not hold what is loaded now: it goes,
        // and the user's own file is loaded as it is.
        st.iFehDat = int16_t(st.iStat + LOAD_ERROR_BASE);
        pc::dos_delete(st.szAdat);
        st.iStat = int16_t(up::einstell(st.byEinDaNam));
        note_load_result(st);
    }
}

void popup_routine(pc::Regs&) {
    State& st = state();
    pc::sti();  // entered like an interrupt handler; keys and timer ticks must reach the BIOS
    keyboard_out_of_chain(st);
    begin_popup(st);
    if (st.ton == 1) pc::sound(OPENING_TONE_HZ);
    if (prepare_screen(st)) window_dialog(st);
    else strip_dialog(st);
    restore_screen(st);
    index_rebuild(st);  // the save buffer held the screen
    keyboard_into_chain(st);
    mouse_cursor_show(st);
    if (st.byEinDaNam[0] != 0) load_user_settings(st);
    if (st.ton == 1) pc::nosound();
    up::QMFKTI15(up::FKT_CHECK_ON, 0, 0);
    up::tabuf_clear();
    st.fkt_lock = 0;
}

}  // namespace tsr
