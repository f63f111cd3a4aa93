/*
 * Builds and frees the tree that a menu is made of. Items form a chain through next, an item may
 * own a submenu, and the operators link pieces by address, so a whole menu can be written as one
 * expression. The pieces must come from new, because deleting the TMenu above them deletes them
 * too.
 */
#include "tv/menu.h"

#include "tv/collection.h"

namespace tv {

TMenuItem::TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx, const char* aParam,
                     TMenuItem* aNext)
    : next(aNext), name(newStr(aName)), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), param(newStr(aParam)) {}

TMenuItem::TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx, TMenuItem* aNext)
    : next(aNext), name(newStr(aName)), command(0), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(aSubMenu) {}

TMenuItem::~TMenuItem() {
    delete[] name;
    delete[] param;
    delete subMenu;
}

void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* last = this;
    while (last->next) last = last->next;
    last->next = aNext;
}

TSubMenu::TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx)
    : TMenuItem(aName, aKeyCode, new TMenu, aHelpCtx) {}

TMenu::~TMenu() {
    // The follower is read before the delete, since an item frees its texts and submenu but not
    // its next.
    while (items) {
        TMenuItem* n = items->next;
        delete items;
        items = n;
    }
}

TMenuItem& newLine() { return *new TMenuItem(nullptr, 0, 0, 0, nullptr, nullptr); }

TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* sub = &s;
    while (sub->next) sub = sub->next;
    if (!sub->subMenu) sub->subMenu = new TMenu;
    if (!sub->subMenu->items) {
        sub->subMenu->items = &i;
        sub->subMenu->deflt = &i;
    } else {
        sub->subMenu->items->append(&i);
    }
    // The head is returned: in A + B + item the item lands in B.
    return s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

}  // namespace tv
