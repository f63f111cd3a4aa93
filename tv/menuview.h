// The menu bar on the top line and the boxes that drop down from it. The bar
// takes part in the preprocess phase: Alt with a title's hot key opens that
// menu, F10 (cmMenu) activates the bar, and the shortcut key of any item
// sends the item's command directly.
#pragma once
#include "tv/menu.h"
#include "tv/view.h"

namespace tv {

class TMenuBox;

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* aMenu = nullptr, TMenuView* aParent = nullptr);
    const TPalette& getPalette() const override;
    ushort getHelpCtx() override;
    // The item, at this level, whose hot key is `ch`.
    TMenuItem* findItem(char ch);
    // The item, at this level, that an Alt key opens: the one given that key
    // (a submenu's own key), else the one whose hot key is the key's letter.
    TMenuItem* findAltItem(ushort keyCode);
    // The item anywhere in the menu whose shortcut is `keyCode`.
    TMenuItem* hotKey(ushort keyCode);
    static bool enabled(const TMenuItem* item);

    TMenu* menu;
    TMenuView* parentMenu;
    TMenuItem* current = nullptr;

protected:
    static TMenuItem* findShortcut(TMenuItem* items, ushort keyCode);
};

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    ~TMenuBar() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    ushort execute() override;  // the menu's modal loop; returns the chosen command or 0
    ushort getHelpCtx() override;

private:
    enum class Start { Key, Mouse, Command };
    int titleX(const TMenuItem* title) const;
    TMenuItem* titleAt(int x) const;
    void openBox();
    void closeBox();
    void moveTitle(int step);
    void moveItem(int step);
    ushort run(TEvent& first);
    bool keyInMenu(TEvent& e, ushort& result);
    bool mouseInMenu(TEvent& e, ushort& result);

    Start start = Start::Command;
    TEvent startEvent;
    TMenuBox* box = nullptr;
    bool active = false;
};

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);
    void draw() override;
    TMenuItem* itemAt(TPoint local) const;
    static TRect boundsFor(TMenu* aMenu, TPoint at, TPoint limit);

    static const char frameChars[];
};

}  // namespace tv
