// A list of items in one or more columns with a focused item and scroll
// bars that follow it; and the list box, whose items are the strings of a
// collection it owns.
#pragma once
#include "tv/view.h"

namespace tv {

class TScrollBar;
class TCollection;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, ushort aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);
    void changeBounds(const TRect& bounds) override;
    void draw() override;
    virtual void focusItem(int item);
    // Like focusItem, with the item brought into 0 .. range - 1.
    virtual void focusItemNum(int item);
    const TPalette& getPalette() const override;
    virtual void getText(char* dest, int item, int maxLen);
    virtual bool isSelected(int item);
    void handleEvent(TEvent& event) override;
    virtual void selectItem(int item);
    void setRange(int aRange);
    void setState(ushort aState, bool enable) override;
    void shutDown() override;

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

    static const char separatorChar;

private:
    void showScrollBars();
    int itemAt(TPoint local) const;
};

// The record a list box exchanges: its collection and the focused item. Its
// size depends on the width of a pointer; use dataSize().
struct TListBoxRec {
    TCollection* items;
    ushort selection;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, ushort aNumCols, TScrollBar* aScrollBar);
    ~TListBox() override;
    void shutDown() override;
    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    void getText(char* dest, int item, int maxLen) override;
    // Installs a new list; the box owns it and destroys the one it had.
    virtual void newList(TCollection* aList);
    TCollection* list() const { return items; }

protected:
    TCollection* items = nullptr;
};

}  // namespace tv
