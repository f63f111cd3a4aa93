// The resident controller's whole state: one plain record, the program's
// global record, reached from every handler. Offsets only, no pointers.
#pragma once
#include <stdint.h>

#include "pc/program.h"
#include "pc/types.h"
#include "up/mani_tst.h"

namespace tsr {

constexpr int16_t FILT_MAX = 300;   // filter entries
constexpr int16_t NEU_MAX = 140;    // reassignment entries
constexpr int16_t NEU_POOL = 1024;  // key words of all reassignment sequences
constexpr int16_t TNA_MAX = 140;    // after-login key words
constexpr int16_t TNI_MAX = 1024;   // macro key words
constexpr int16_t HELD_MAX = 20;    // keys whose make code was swallowed
constexpr int16_t PASS_MAX = 30;    // keys whose make code was passed on
constexpr int16_t USER_MAX = 20;    // characters of the user name

constexpr uint8_t NO_HOTKEY = 0xFF;
constexpr uint8_t POPUP_WAIT_TICKS = 9;
// The popup stack, behind the record, and the stack the real program starts
// on, which its interrupt entries use once it is resident (pc/real's STACK
// and EXTRA for QM_TSR). Measured in DOSBox after the deepest login path (a
// wrong password, then a login that merges and loads a settings file; see
// tests/realdos/dosbox_only/stack.sh): 1,466 and 412 bytes; the rest is room
// for BIOS services and other programs' interrupt handlers that run on them.
// The start-up stack serves the installation run first, which needs more.
constexpr uint16_t POPUP_STACK_SIZE = 2560;
constexpr uint16_t ENTRY_STACK_SIZE = 2048;
constexpr int16_t INPUT_MAX = 20;           // characters of the name and password fields
constexpr uint16_t SAVE_BUFFER_SIZE = 5000;  // the popup's screen-save buffer and file block

// Kinds of playback.
constexpr uint8_t PLAY_NEU = 1;  // reassignment sequence
constexpr uint8_t PLAY_TNI = 2;  // macro key list
constexpr uint8_t PLAY_TNA = 3;  // after-login key list

constexpr int MAKE_CODES = 0x80;

// The keyboard handler's index of one table: each entry's match word (mask
// and key apart, so that two entries' masks are one 64-bit word), and for
// each make code a range of entries that holds every entry with it (first,
// one past the last; empty when they are equal). A range may reach past the
// table's count or hold entries of other make codes after a drop; the count
// bounds it and the match word's scan code decides.
template <int CAPACITY>
struct TableIndex {
    alignas(8) uint32_t mask[CAPACITY + 1];  // + 1: the last entry has a partner
    alignas(8) uint32_t key[CAPACITY + 1];
    int16_t first[MAKE_CODES], end[MAKE_CODES];
};
struct KeyIndex {
    TableIndex<FILT_MAX> filt;
    TableIndex<NEU_MAX> neu;
};

// An interrupt the controller hooks: the handler it replaced, and whether it did.
struct Hook {
    pc::FarPtr previous;
    uint16_t hooked;
};

struct State {
    // ---- tables filled through the driver API
    uint8_t byFiltScan[FILT_MAX];
    uint16_t wFiltStat[FILT_MAX];
    int16_t iFiltAnz;

    uint8_t byNeuScan[NEU_MAX];
    uint16_t wNeuStat[NEU_MAX];
    uint16_t wNeuPos[NEU_MAX];  // index into wNeuPool
    uint16_t wNeuLan[NEU_MAX];
    int16_t iNeuAnz;
    uint16_t wNeuPool[NEU_POOL];

    uint16_t wTnA[TNA_MAX];
    int16_t iTnAAnz, iTnARest;
    uint16_t wTnI[TNI_MAX];
    int16_t iTnIAnz, iTnIRest;

    // ---- lists the keyboard handler keeps
    uint8_t byHeldScan[HELD_MAX];
    int16_t iHeldAnz;
    uint8_t byPassScan[PASS_MAX];
    int16_t iPassAnz;

    // ---- lock hot key and flags
    uint8_t bySperrScan;
    uint16_t wSperrStat;
    uint16_t bPruefen;
    uint8_t sperre;
    uint8_t fkt_lock;
    uint8_t nouser;
    uint8_t txtbitte;
    uint16_t session;
    uint8_t byMaus;
    char byUser[USER_MAX];
    int16_t iUserL;
    int16_t iUsLMax;
    int16_t iFehDat;
    uint16_t ton;

    // ---- keyboard-handler working state
    uint8_t byFiltHalt;
    uint8_t byNeuHalt;
    int16_t iHitInd;

    // ---- playback; sources are offsets of key words in this record
    int16_t iPlayRest;
    int16_t iPlayAnz;
    uint16_t pPlaySrc;
    uint8_t byPlayArt;
    uint8_t byPlayBusy;
    uint8_t bQueued;
    uint16_t pQueueSrc;
    int16_t iQueueAnz;
    uint8_t byQueueArt;

    // ---- popup scheduling and installation
    uint8_t byPopWait;
    uint8_t bPopAktiv;
    uint8_t byDiskBusy;
    uint16_t wResSeg;
    Hook int08, int09, int13, int15, int28;
    pc::FarPtr pOld16;                 // INT 16h as found at installation
    pc::FarPtr pPop09, pPop15, pPop16;  // vectors in place when a popup starts
    pc::FarPtr pInt09Entry;            // the controller's own keyboard handler
    pc::FarPtr pInDos;
    pc::FarPtr pPopup;                 // the popup routine, entered as an interrupt handler

    // own context, recorded at installation
    uint16_t wOwnDs, wOwnEs, wOwnSs, wOwnPsp;
    uint16_t wPopStackTop;
    uint16_t wPopStackSize;
    pc::FarPtr pOwnDta;
    // the interrupted program's context during a popup
    pc::FarPtr pIntStack;
    uint16_t wIntPsp;
    pc::FarPtr pIntDta;

    // ---- names from the command line
    char byUDaNam[80];
    char byOutNam[80];
    char szDrive[3];
    char szDir[66];
    char szAdat[128];
    char szPath[128];

    // ---- login popup
    char byEinDaNam[80];     // settings file of the user who logged in; empty: nothing to load
    char byTxt3[INPUT_MAX];  // user name typed (or copied from byUser)
    char byTxt4[INPUT_MAX];  // password typed; wiped right after the check
    int16_t iTxt1L, iTxt2L;  // printed length of the two prompts
    int16_t iTxt3L, iTxt4L;  // length of the name and of the password
    int16_t iRec;
    int16_t iErg;            // FEHLT, NOK, OK or ERR
    int16_t iStat;
    uint8_t bMouseHidden;    // the popup has hidden the mouse cursor and owes one show

    // ---- screen handling around the popup
    uint8_t byModus, bySpaltanz, byBSeite;  // video mode, columns and page at popup start
    uint8_t byBSeitA;                       // page the popup draws on
    uint8_t byCurZei, byCurSpa;             // cursor at popup start
    uint8_t byATZm1;                        // text rows - 1
    int16_t iZH, iZB;                       // character cell in pixels
    int16_t iAnfZ, iAnfSp, iHoch, iBreite;  // window in text cells
    int16_t iPAnfZ, iPAnfSp, iPHoch, iPBreite, iEZ;  // the same in pixels
    int16_t iZT1, iST1, iZT2, iST2;         // the prompts
    int16_t iZT3, iST3, iZT4, iST4;         // the input fields
    int16_t iLFak;                          // 1: wide layout, 0: narrow
    uint8_t byZei, byAtt;                   // fill character and drawing attribute or colour
    uint8_t bySchZei, bySchAtt;             // the cell being shadowed
    uint8_t bStrip;                         // the strip is in use, not the window
    uint8_t bPacked;                        // strip pixels are kept two to a byte
    uint16_t xInd;                          // bytes used in byAltBi
    uint16_t wSaved;                        // bytes the strip saved
    uint16_t hQMZwi;                        // handle of the temporary file
    char byName[9];                         // "QM#@.TMP", the fourth character counting up
    // The popup's save buffer; whenever the keyboard handler is in the
    // INT 09h chain (no popup runs) it holds the key index instead.
    union {
        uint8_t byAltBi[SAVE_BUFFER_SIZE];
        KeyIndex index;
    };
};
static_assert(sizeof(KeyIndex) <= SAVE_BUFFER_SIZE, "the key index lies in the save buffer");

inline State& state() { return pc::globals_as<State>(); }

// The initial values: every table and list empty, no hot key, checking off,
// keyboard unlocked, nobody logged in.
void init_state(State& st);

// Near offset of an object inside the record, and back.
inline uint16_t offset_in(const State& st, const void* inside) {
    return uint16_t(static_cast<const char*>(inside) - reinterpret_cast<const char*>(&st));
}
inline const uint16_t* key_words_at(const State& st, uint16_t offset) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(&st) + offset);
}

}  // namespace tsr
