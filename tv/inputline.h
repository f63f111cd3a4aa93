// A one-line text field. Its data is `maxLen` bytes: at most maxLen - 1
// characters and a terminating zero. Editing: the cursor keys and their
// WordStar control keys, Home/End, Backspace/Del, Ins (overwrite mode),
// Ctrl+Y (clear), Shift with the cursor keys to select; typing replaces the
// selection. Gaining the selection or new data selects the whole text.
#pragma once
#include "tv/view.h"

namespace tv {

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen);
    ~TInputLine() override;
    TInputLine* asInputLine() override { return this; }

    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void selectAll(bool enable);
    void setState(ushort aState, bool enable) override;

    char* data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;
    // When set, the field shows this character in place of each one of its text.
    char maskChar = 0;

    static const char rightArrow;
    static const char leftArrow;

private:
    int length() const;
    void clampPositions();
    bool canScroll(int delta) const;
    void deleteSelect();
    void adjustSelectBlock();
    void scrollToCursor();
    int mousePos(const TEvent& event);
    bool editKey(ushort key);
    void typeChar(char c);
    int prevWord(int pos) const;
    int nextWord(int pos) const;
    int anchor = 0;
};

}  // namespace tv
