// The key text field: every key pressed in it is recorded as its keystroke
// word and shown as one character, so the text and the recorded words stay
// in step (character i of the text is the symbol of wKeys[i]). Enter and Esc
// are recorded like other keys; both Shift keys together leave the field.
#pragma once
#include <stdint.h>

#include "tv/inputline.h"

namespace dialog {

constexpr int INPUT_CHAR_KEYS = 1024;

class InputChar : public tv::TInputLine {
public:
    // `aTabCode` is the key code that Tab is shown as.
    InputChar(const tv::TRect& bounds, int aMaxLen, uint16_t aTabCode);
    ~InputChar() override;
    void handleEvent(tv::TEvent& event) override;

    int iKeyAnz = 0;
    uint16_t wTabCode;
    uint16_t wKeys[INPUT_CHAR_KEYS] = {};
    void* pFocus = nullptr;

private:
    int keyLimit() const;
    void removeKeys(int at, int count);
    void insertKey(int at, uint16_t key);
    bool removeSelection();
    enum class Taken { edited, recorded, refused };
    bool recordKey(tv::TEvent& event);
    Taken takeKey(tv::TEvent& event);
    void keyDown(tv::TEvent& event);
    void broadcast(const tv::TEvent& event);
    void putChar(char c);
};

// The key code an InputChar field shows for the recorded key `key`.
uint16_t DisplayCode(uint16_t key, uint16_t tabCode);

}  // namespace dialog
