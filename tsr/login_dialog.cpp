#include "tsr/login_dialog.h"

#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/speaker.h"
#include "rt/string.h"
#include "tsr/mouse.h"
#include "tsr/popup_texts.h"
#include "tsr/screen.h"
#include "tsr/window.h"
#include "up/geteinda.h"
#include "up/in_tabuf.h"
#include "up/pr_user.h"
#include "up/to_read.h"
#include "up/userdat.h"

namespace tsr {

namespace {

constexpr int16_t INPUT_TIMEOUT_S = 10;
constexpr int16_t OFF_SCREEN = 90;  // the cursor's place while waiting for any key
constexpr char ARROW = 0x1A;

int16_t at_most(int16_t n, int16_t maximum) { return n < maximum ? n : maximum; }

// The stored user name's length, within the name's capacity.
int16_t user_length(const State& st) { return st.iUserL < 0 ? 0 : at_most(st.iUserL, USER_MAX); }

// Text `number` at (row, col), at most `maximum` characters, or its built-in
// line when it cannot be read. Returns the characters shown and the error.
int16_t show_line(const State& st, int16_t number, const char* fallback, int16_t fallback_width, int16_t row,
                  int16_t col, int16_t maximum, int& err) {
    int16_t length = 0;
    err = ZeilOut(st.byOutNam, number, st.byBSeitA, row, col, st.byAtt, &length, maximum);
    if (err == 0) return at_most(length, maximum);
    WriteTxt(fallback, fallback_width, st.byBSeitA, row, col, st.byAtt);
    return fallback_width;
}

int16_t show_line(const State& st, int16_t number, const char* fallback, int16_t row, int16_t col, int16_t maximum) {
    int err = 0;
    return show_line(st, number, fallback, FALLBACK_WIDTH, row, col, maximum, err);
}

// A prompt; a text that cannot be read is also recorded in iFehDat.
int16_t show_prompt(State& st, int16_t number, const char* fallback, int16_t row, int16_t col) {
    int err = 0;
    int16_t shown = show_line(st, number, fallback, FALLBACK_WIDTH, row, col, PROMPT_MAX, err);
    if (err) st.iFehDat = int16_t(err);
    return shown;
}

void write_char(const State& st, int16_t row, int16_t col, char c) { WriteTxt(&c, 1, st.byBSeitA, row, col, st.byAtt); }

void wait_any_key(const State& st) {
    char none = 0;
    up::TO_read(INPUT_TIMEOUT_S, &none, 0, OFF_SCREEN, OFF_SCREEN, st.byAtt, st.byBSeitA, up::TO_WAIT);
}

void lock(State& st) { st.sperre = 1; }

void begin_dialog(State& st) {
    up::tabuf_clear();
    st.fkt_lock = 1;
    st.sperre = 0;
    st.txtbitte = 0;
}

// The typed password, and the key words it left in the BIOS keyboard buffer.
void forget_password(State& st) {
    rt::mem_set(st.byTxt4, 0, sizeof st.byTxt4);
    st.iTxt4L = 0;
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint16_t start = pc::bda_word(pc::BDA_KBD_START), end = pc::bda_word(pc::BDA_KBD_END);
    for (uint16_t at = start; at + 1 < end; at = uint16_t(at + 2)) pc::pokew(pc::BDA_SEG, at, 0);
    pc::set_bda_word(pc::BDA_KBD_HEAD, start);
    pc::set_bda_word(pc::BDA_KBD_TAIL, start);
    pc::restore_flags(saved);
}

// The password, never shown; false on a timeout or an empty input.
bool read_password(State& st, int16_t row, int16_t col) {
    st.iTxt4L = up::TO_read(INPUT_TIMEOUT_S, st.byTxt4, INPUT_MAX, row, col, st.byAtt, st.byBSeitA, up::TO_NO_ECHO);
    if (st.iTxt4L != 0) return true;
    forget_password(st);
    return false;
}

// Name (typed, or the logged-in user's) and password against the user file.
void check_user(State& st) {
    if (st.session != 0) {
        st.iTxt3L = user_length(st);
        rt::mem_copy(st.byTxt3, st.byUser, size_t(st.iTxt3L));
    }
    st.iStat = int16_t(up::Pr_User(st.byUDaNam, st.iTxt3L, st.iTxt4L, st.byTxt3, st.byTxt4, st.iRec, st.iErg));
    forget_password(st);
}

// Unlocked. A new login also looks up the user's settings file and keeps his name.
void logged_in(State& st) {
    mouse_on(st);
    if (st.session != 0) {
        st.byEinDaNam[0] = 0;  // the same user unlocks: nothing is reloaded
        return;
    }
    st.txtbitte = 1;
    st.iStat = int16_t(up::GetEinDa(st.byUDaNam, st.iTxt3L, st.byTxt3, st.byEinDaNam));
    if (st.iStat != 0) {
        st.byEinDaNam[0] = 0;
        st.iFehDat = st.iStat;
    }
    st.iUserL = at_most(st.iTxt3L, USER_MAX);
    rt::mem_copy(st.byUser, st.byTxt3, size_t(st.iUserL));
    st.session = 1;
}

// ---- window

void clear_inside(const State& st) {
    OutWindow(st.byBSeitA, int16_t(st.iAnfZ + 1), int16_t(st.iAnfSp + 1), int16_t(st.iHoch - 2),
              int16_t(st.iBreite - 2), st.byAtt);
}

bool window_name(State& st) {
    if (st.session != 0) {
        WriteTxt(st.byUser, user_length(st), st.byBSeitA, st.iZT3, st.iST3, st.byAtt);
        return true;
    }
    write_char(st, st.iZT3, int16_t(st.iST3 - 1), ARROW);
    st.iTxt3L = up::TO_read(INPUT_TIMEOUT_S, st.byTxt3, INPUT_MAX, st.iZT3, st.iST3, st.byAtt, st.byBSeitA, up::TO_ECHO);
    if (st.iTxt3L == 0) return false;
    write_char(st, st.iZT3, int16_t(st.iST3 - 1), char(st.byZei));
    return true;
}

bool window_password(State& st) {
    write_char(st, st.iZT4, int16_t(st.iST4 - 1), ARROW);
    return read_password(st, st.iZT4, st.iST4);
}

void window_user_file_error(State& st) {
    st.iFehDat = st.iStat;
    clear_inside(st);
    int16_t row = int16_t((st.iZT1 + st.iZT2) / 2), length = 0;
    if (ZeilOut(st.byOutNam, TXT_USER_FILE_ERROR, st.byBSeitA, row, int16_t(st.iAnfSp + 8 * st.iLFak + 1), st.byAtt,
                &length, WINDOW_LINE_MAX) != 0)
        WriteTxt(FALLBACK_USER_FILE_ERROR, at_most(FALLBACK_USER_FILE_ERROR_WIDTH, st.iBreite), st.byBSeitA, row,
                 int16_t(st.iAnfSp + 9 * st.iLFak), st.byAtt);
    wait_any_key(st);
    lock(st);
}

void window_answer(State& st, int16_t number, const char* fallback) {
    clear_inside(st);
    show_line(st, number, fallback, st.iZT1, st.iST1, WINDOW_LINE_MAX);
    show_line(st, TXT_ANY_KEY_WINDOW, FALLBACK_ANY_KEY, st.iZT2, st.iST2, WINDOW_LINE_MAX);
    wait_any_key(st);
    lock(st);
}

void window_error_00(State& st) {
    clear_inside(st);
    WriteTxt(LINE_ERROR_00, FALLBACK_WIDTH, st.byBSeitA, st.iZT1, st.iST1, st.byAtt);
    WriteTxt(FALLBACK_ANY_KEY, FALLBACK_WIDTH, st.byBSeitA, st.iZT2, st.iST2, st.byAtt);
    wait_any_key(st);
    lock(st);
}

// ---- strip

void strip_answer(State& st, int16_t number, const char* fallback) {
    int16_t row = strip_row(st);
    clear_strip(st);
    show_line(st, number, fallback, row, 0, STRIP_LINE_MAX);
    show_line(st, TXT_ANY_KEY_STRIP, FALLBACK_ANY_KEY, row, STRIP_LINE_MAX, STRIP_LINE_MAX);
    wait_any_key(st);
    lock(st);
}

void strip_error_00(State& st) {
    int16_t row = strip_row(st);
    clear_strip(st);
    WriteTxt(LINE_ERROR_00, FALLBACK_WIDTH, st.byBSeitA, row, 0, st.byAtt);
    WriteTxt(FALLBACK_ANY_KEY, FALLBACK_WIDTH, st.byBSeitA, row, STRIP_LINE_MAX, st.byAtt);
    wait_any_key(st);
    lock(st);
}

void strip_user_file_error(State& st) {
    st.iFehDat = st.iStat;
    clear_strip(st);
    int err = 0;
    show_line(st, TXT_USER_FILE_ERROR, FALLBACK_USER_FILE_ERROR, FALLBACK_USER_FILE_ERROR_WIDTH, strip_row(st), 0,
              WINDOW_LINE_MAX, err);
    wait_any_key(st);
    lock(st);
}

bool strip_name(State& st) {
    if (st.session != 0) return true;  // nothing is shown: only the password is asked
    int16_t row = strip_row(st);
    st.iTxt1L = show_prompt(st, TXT_USER, FALLBACK_USER, row, 0);
    st.iTxt3L = up::TO_read(INPUT_TIMEOUT_S, st.byTxt3, INPUT_MAX, row, st.iTxt1L, st.byAtt, st.byBSeitA, up::TO_ECHO);
    if (st.iTxt3L == 0) return false;
    clear_strip(st);
    return true;
}

bool strip_password(State& st) {
    int16_t row = strip_row(st);
    st.iTxt2L = show_prompt(st, TXT_PASSWORD, FALLBACK_PASSWORD, row, 0);
    return read_password(st, row, st.iTxt2L);
}

}  // namespace

void window_dialog(State& st) {
    if (st.ton == 1) pc::nosound();  // the tone lasted while the screen was prepared
    mouse_cursor_show(st);
    st.iTxt1L = show_prompt(st, TXT_USER, FALLBACK_USER, st.iZT1, st.iST1);
    st.iST3 = int16_t(st.iST3 + st.iLFak * st.iTxt1L);
    st.iTxt2L = show_prompt(st, TXT_PASSWORD, FALLBACK_PASSWORD, st.iZT2, st.iST2);
    st.iST4 = int16_t(st.iST4 + st.iLFak * st.iTxt2L);
    begin_dialog(st);
    if (!window_name(st) || !window_password(st)) return lock(st);
    check_user(st);
    if (st.iStat != 0) return window_user_file_error(st);
    switch (st.iErg) {
        case up::OK: return logged_in(st);
        case up::NOK: return window_answer(st, TXT_WRONG_PASSWORD, FALLBACK_WRONG_PASSWORD);
        case up::FEHLT: return window_answer(st, TXT_NO_SUCH_USER, FALLBACK_NO_SUCH_USER);
        default: return window_error_00(st);
    }
}

void strip_dialog(State& st) {
    if (st.ton == 1) pc::nosound();
    begin_dialog(st);
    if (!strip_name(st) || !strip_password(st)) return lock(st);
    check_user(st);
    if (st.iStat != 0) return strip_user_file_error(st);
    switch (st.iErg) {
        case up::OK: return logged_in(st);
        case up::NOK: return strip_answer(st, TXT_WRONG_PASSWORD, FALLBACK_WRONG_PASSWORD);
        case up::FEHLT: return strip_answer(st, TXT_NO_SUCH_USER, FALLBACK_NO_SUCH_USER);
        default: return strip_error_00(st);
    }
}

}  // namespace tsr
