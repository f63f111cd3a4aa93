// The key-capture field: while it has the focus the capture hook records
// every key press with its live shift word; get_code turns those into key
// entries by the key criteria TKrit and the field reports each new entry to
// its dialog with cmKeyAdded. It shows the symbol of the last key only.
#pragma once
#include <stdint.h>

#include "tv/inputline.h"

namespace dialog {

constexpr int SPERR_KEYS_MAX = 300;

class InputSperrTa : public tv::TInputLine {
public:
    // `aMaxLen` is the capacity in entries, at most SPERR_KEYS_MAX.
    InputSperrTa(const tv::TRect& bounds, int aMaxLen);
    ~InputSperrTa() override;
    void handleEvent(tv::TEvent& event) override;
    // Drains the capture ring into the entry arrays; the number of entries added.
    int get_code(uint16_t mask);

    int iKeyAnz = 0;
    int iKeyMax;
    uint8_t byKeyScan[SPERR_KEYS_MAX] = {};
    uint16_t wKeyStat[SPERR_KEYS_MAX] = {};
    void* pFocus = nullptr;

private:
    int addEntry(uint8_t scan, uint16_t stat, int& added);
    void addShiftTwin(int k, int& added);
    void addCtrlTwin(int j, int& added);
    void keyDown(tv::TEvent& event);
    void broadcast(const tv::TEvent& event);
    void reportKeys(int n, uint8_t ch);
};

// The shift word of a captured key after the criteria `tkrit`: make code
// `scan`, live word `stat` with the care bits `mask` ORed in.
uint16_t CaptureWord(uint8_t scan, uint16_t stat, uint16_t mask, uint16_t tkrit);

// Bits of the key criteria TKrit.
constexpr uint16_t KRIT_SHIFT = 0x01;
constexpr uint16_t KRIT_CAPS = 0x02;
constexpr uint16_t KRIT_NUMPAD = 0x04;
constexpr uint16_t KRIT_SHIFT_IS_CAPS = 0x08;
constexpr uint16_t KRIT_BOTH_CTRL = 0x10;
constexpr uint16_t KRIT_BOTH_SHIFT = 0x20;

}  // namespace dialog
