// Command numbers and help contexts of the configuration program.
#pragma once
#include <stdint.h>

namespace dialog {

// Menu commands of the application.
constexpr uint16_t cmOpenNEiDa = 110;
constexpr uint16_t cmOpenOEiDa = 112;
constexpr uint16_t cmListUser = 113;
constexpr uint16_t cmEMakro = 114;
constexpr uint16_t cmDateiInfo = 115;
constexpr uint16_t cmTastSperr = 116;
constexpr uint16_t cmNeuBeleg = 118;
constexpr uint16_t cmVerriegel = 120;
constexpr uint16_t cmAOption = 122;
constexpr uint16_t cmTOption = 124;
constexpr uint16_t cmHilfe1010 = 128;
constexpr uint16_t cmHilfe1030 = 130;
constexpr uint16_t cmHilfe1020 = 132;
constexpr uint16_t cmAbout = 134;

// Broadcast of a key field for each key entry it added; the info pointer
// addresses a KeyAdded record that lives for the duration of the call.
constexpr uint16_t cmKeyAdded = 1010;

struct KeyAdded {
    uint8_t ch;      // the character the field shows for the key
    uint8_t scan;    // make code
    uint16_t stat;   // shift word
};
static_assert(sizeof(KeyAdded) == 4);

// Help contexts of the key fields and of the dialogs.
constexpr uint16_t hcMacroKeys = 900;
constexpr uint16_t hcFilterKeys = 910;
constexpr uint16_t hcReassignKeys = 920;
constexpr uint16_t hcLockKeys = 930;
constexpr uint16_t hcHelpWindow = 1001;
constexpr uint16_t hcApplication = 1005;
constexpr uint16_t hcHelpTopics = 1010;
constexpr uint16_t hcMessageBox = 1020;
constexpr uint16_t hcGettingStarted = 1030;
constexpr uint16_t hcSettingsFile = 1040;
constexpr uint16_t hcUsers = 1050;
constexpr uint16_t hcMacro = 1060;
constexpr uint16_t hcFileInfo = 1070;
constexpr uint16_t hcFilter = 1080;
constexpr uint16_t hcReassign = 1090;
constexpr uint16_t hcLock = 1100;
constexpr uint16_t hcOptions = 1110;
constexpr uint16_t hcKeyCriteria = 1120;

}  // namespace dialog
