// QM_WIN, the stand-in Windows-side controller: its global record, the driver
// API it answers in the high nibble of the status byte, and its module.
#pragma once
#include <stdint.h>

#include "pc/types.h"
#include "tsr/state.h"
#include "pc/windows.h"

namespace winprogs {

using namespace win16;

// The same capacities as the DOS controller's tables.
constexpr int16_t QW_FILT_MAX = tsr::FILT_MAX;
constexpr int16_t QW_NEU_MAX = tsr::NEU_MAX;
constexpr int16_t QW_NEU_POOL = tsr::NEU_POOL;
constexpr int16_t QW_TNA_MAX = tsr::TNA_MAX;
constexpr int16_t QW_TNI_MAX = tsr::TNI_MAX;
constexpr int QW_NAME_MAX = 20;

// Messages the keyboard library and the notification library send it.
constexpr UINT QW_MSG_KEY = WM_USER + 1;
constexpr UINT QW_MSG_DISABLED = WM_USER + 2;
constexpr UINT QW_MSG_NOTIFY = WM_USER + 3;
// Posted to itself by its INT 15h handler: wParam says which work is waiting.
constexpr UINT QW_MSG_WORK = WM_USER + 20;
constexpr UINT QW_TIMER_TYPING = 1;

// Work the INT 15h handler leaves for the message loop (bits of `work`).
constexpr uint8_t QW_WORK_PLAY = 0x01;
constexpr uint8_t QW_WORK_LOCK = 0x02;
constexpr uint8_t QW_WORK_UNLOCK = 0x04;
constexpr uint8_t QW_WORK_SHUTDOWN = 0x08;
constexpr uint8_t QW_WORK_REFRESH = 0x10;
constexpr uint8_t QW_WORK_TYPE = 0x20;  // the next key, when no timer paces the typing

// One posted key message of a typing job.
struct QwKeyMessage {
    UINT message;  // WM_KEYDOWN or WM_KEYUP
    UINT vk;
    LPARAM lparam;
};

struct QmWinData {
    pc::FarPtr int15_previous;
    HWND hwnd;
    uint8_t dos_present;  // the DOS controller answered function 82 at start
    uint8_t hooked;       // its INT 15h handler is in the chain
    uint8_t work;         // QW_WORK_* waiting for the message loop

    // What the driver API sets.
    uint8_t bPruefen;
    uint8_t sperre;
    uint8_t fkt_lock;
    uint8_t byMaus;
    uint8_t nouser;  // the user file was missing at start: no lock, no hot key
    uint16_t session;
    uint8_t bySperrScan;
    uint16_t wSperrStat;
    int16_t iFiltAnz;
    uint8_t byFiltScan[QW_FILT_MAX];
    uint16_t wFiltStat[QW_FILT_MAX];
    int16_t iNeuAnz;
    uint8_t byNeuScan[QW_NEU_MAX];
    uint16_t wNeuStat[QW_NEU_MAX];
    uint16_t wNeuPos[QW_NEU_MAX];
    uint16_t wNeuLan[QW_NEU_MAX];
    uint16_t wNeuPool[QW_NEU_POOL];
    int16_t iTnAAnz;
    uint16_t wTnA[QW_TNA_MAX];
    int16_t iTnARest;
    int16_t iTnIAnz;
    uint16_t wTnI[QW_TNI_MAX];
    int16_t iTnIRest;

    // What its window shows.
    int16_t loads;  // function 99
    UINT last_key;
    int16_t keys_reported;
    int16_t focus_notices;
    int16_t disabled_notices;
    int16_t disabled_failed;  // notice code 3: a disabled notice could not be posted
    int16_t windows_closed;

    // Typing: the key words still to type, one key per timer tick, and the
    // messages of the key being typed.
    uint16_t type_words[QW_TNI_MAX];
    int16_t type_count;
    int16_t type_next;
    QwKeyMessage key[4];
    int16_t key_count;
    int16_t key_next;
    uint8_t timer_on;

    // The libraries and their hooks.
    HINSTANCE qm_dll;
    HINSTANCE msgh_dll;
    FARPROC uninst_key_hook;
    FARPROC uninst_ni_hook;

    // Lock and login.
    char user_file[80];
    char user[QW_NAME_MAX + 1];  // logged in at QM_WIN ("" nobody)
    char typed_name[QW_NAME_MAX + 1];
    char typed_pass[QW_NAME_MAX + 1];
    uint8_t login_field;  // 0 name, 1 password
    uint8_t login_failed;
    uint8_t confirm_stop;  // Alt+F4 while unlocked: asks before it stops
    uint8_t windows_locked;  // the other windows are disabled and the login is up
    HWND disabled[64];  // top-level windows it disabled at the lock
    int16_t disabled_count;
};

// Answers a driver-API call in the high nibble (the call is one: AX and BX checked
// by the caller). Never yields, never sends: work that needs its task is posted.
void qm_win_answer(QmWinData& d, pc::Regs& r);
// The INT 15h handler: QM_WIN's entry, in the caller's context with QM_WIN's DS.
void qm_win_int15(pc::Regs& r);

// The live state word Windows can give for the hot key's shift word `entry`,
// and whether a reported key-down is the lock hot key (never while locked or
// without a user file).
uint16_t windows_state_word(uint16_t entry);
bool is_lock_hot_key(const QmWinData& d, UINT vk);

// Kinds of key list playback function 82 reports.
constexpr uint8_t PLAY_KIND_MACRO = 2;
constexpr uint8_t PLAY_KIND_AFTER_LOGIN = 3;
// Reads the after-login list (kind 3) or the macro list (kind 2) of a settings
// file: its words (at most `capacity`) and its held-back tail. 0 or an error.
int read_played_list(const char* file, uint8_t kind, uint16_t* words, int capacity, int16_t& n, int16_t& rest);

// Maps a BIOS key word to the key messages that type it (shift around shifted
// characters); returns how many it stored (0: a key it cannot type).
int key_messages(uint16_t key_word, QwKeyMessage out[4]);

}  // namespace winprogs
