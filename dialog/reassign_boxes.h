// The key reassignment dialogs of TQmDial: their limits and the step that
// turns captured keys and a key text into new entries.
#pragma once
#include <stdint.h>

namespace dialog {

class InputChar;
class InputSperrTa;

constexpr int REASSIGN_MAX = 140;             // entries of the working arrays
constexpr int REASSIGN_TEXT_LEN = 140;        // the key text: 139 keys
constexpr uint16_t REASSIGN_TAB_CODE = 0x00E7;
constexpr int REASSIGN_CAPTURE = 10;          // keys captured at one time

// Appends an entry at `count` for each captured key of `keys` not yet among
// entries 0 to count - 1, each with its own copy of the words of `keyText`.
// 0, or the number of the text to show when it stopped (entries added before
// stay): 184 no key text, 180 no room, 135 no memory.
int AddReassignments(const InputSperrTa& keys, const InputChar& keyText, uint8_t* byScan, uint16_t* wStat,
                     uint16_t** wTxt, int* lens, int& count);

}  // namespace dialog
