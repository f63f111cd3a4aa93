// The configuration program's program-wide data: one plain record in the
// program's data segment, shared by the application shell and the dialogs.
#pragma once
#include <stdint.h>

#include "dialog/capture_hook.h"
#include "pc/program.h"
#include "up/getcodet.h"

namespace dialog {

constexpr int FIRST_TEXT = 100, TEXT_COUNT = 141;   // texts 100 to 240
constexpr int TEXT_POOL = 5920 + 81;                // and room for one more of 80 characters

struct DialogData {
    char szEiDaNam[128];     // current settings file; empty: none selected
    char strUDaNam[128];     // user file
    char strOutNam[128];     // text file
    char HelpFilNam[128];    // help file; empty when not found
    char OptiDatNam[128];    // options file; empty when not found
    char CodeTabNam[128];    // code table file, as GetCodeTab found it
    char szWin[12];          // the Windows program as typed on a command line
    char byCoTaNam[20];      // code table file name
    uint16_t TKrit;          // key criteria for captured keys
    uint16_t mask;           // care bits ORed into every captured shift word
    char strList[106];       // one list line
    up::CodeTable codes;     // CodeTab and TaBez
    uint16_t pTex[TEXT_COUNT];  // offset of text 100 + i in Tx
    char Tx[TEXT_POOL];
    CaptureHook hook;
    uint16_t bHelp;          // 1 while a help window opened by F1 is on the screen
};

constexpr uint16_t TKRIT_DEFAULT = 0x0018;
constexpr uint16_t CAPTURE_MASK = 0x7000;

// The record of the running program.
inline DialogData& data() { return pc::globals_as<DialogData>(); }

// Text n (100 to 240) of the loaded texts.
inline const char* text(int n) { return data().Tx + data().pTex[n - FIRST_TEXT]; }

}  // namespace dialog
