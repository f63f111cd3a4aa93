// Menus as data: items with a command, a shortcut key, a help context and a
// key hint shown beside them; submenus with a title and an Alt hot key.
//   *new TSubMenu("~F~ile", kbAltF) + *new TMenuItem("~O~pen", cmOpen, kbF3, hcOpen, "F3") + newLine()
#pragma once
#include "tv/objects.h"

namespace tv {

class TMenu;

class TMenuItem {
public:
    TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx = 0, const char* aParam = nullptr,
              TMenuItem* aNext = nullptr);
    TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx = 0, TMenuItem* aNext = nullptr);
    ~TMenuItem();
    void append(TMenuItem* aNext);
    bool isSeparator() const { return !name; }

    TMenuItem* next;
    char* name;  // null: a separator line
    ushort command;
    bool disabled = false;
    ushort keyCode;
    ushort helpCtx;
    char* param = nullptr;  // the key hint
    TMenu* subMenu = nullptr;
};

class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx = 0);
};

class TMenu {
public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}
    ~TMenu();
    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

TMenuItem& newLine();
// submenu + item: the item goes to the end of the last submenu; submenu +
// submenu: the second becomes the next title.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);

}  // namespace tv
