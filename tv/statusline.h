// The status line: key items chosen by the help context of the focused view,
// and a hint for that context. It sees every key first and turns the keys of
// its items into their commands, so they work inside any modal view.
#pragma once
#include "tv/view.h"

namespace tv {

class TStatusItem {
public:
    TStatusItem(const char* aText, ushort key, ushort cmd, TStatusItem* aNext = nullptr);
    ~TStatusItem();
    TStatusItem* next;
    char* text;  // null: a key without a visible item
    ushort keyCode;
    ushort command;
};

class TStatusDef {
public:
    TStatusDef(ushort aMin, ushort aMax, TStatusItem* someItems = nullptr, TStatusDef* aNext = nullptr);
    ~TStatusDef();
    TStatusDef* next;
    ushort min, max;  // the help contexts it is shown for, both included
    TStatusItem* items;
};

// Building definitions: def + item appends the item to the last definition,
// def + def appends the definition.
TStatusDef& operator+(TStatusDef& def, TStatusItem& item);
TStatusDef& operator+(TStatusDef& first, TStatusDef& second);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    virtual const char* hint(ushort aHelpCtx);
    // Chooses the definition for the help context of the top view.
    void update();

    TStatusItem* items = nullptr;  // of the definition in force
    TStatusDef* defs;

    static const char hintSeparator[];

private:
    void findItems();
    void drawSelect(TStatusItem* selected);
    TStatusItem* pressed = nullptr;  // under the mouse while a button is held
    TStatusItem* itemMouseIsIn(TPoint mouse);
};

}  // namespace tv
