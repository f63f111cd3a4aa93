// The lock hot key as status names it: each side of Ctrl, Alt and Shift by
// its own bit of the shift word.
#include <gtest/gtest.h>

#include "app/lib/qmpc_status.h"

namespace {

TEST(Status, TheHotKeyNamesEachModifierBySide) {
    struct Case {
        uint16_t shift_word;
        const char* name;
    } const cases[] = {
        {0x0020, "left Ctrl+L"},          {0x0010, "right Ctrl+L"},
        {0x0008, "left Alt+L"},           {0x0004, "right Alt+L"},
        {0x0002, "left Shift+L"},         {0x0001, "right Shift+L"},
        {0x0003, "left Shift+right Shift+L"}, {0x7828, "left Ctrl+left Alt+L"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::hot_key_name(0x26, c.shift_word), c.name) << std::hex << c.shift_word;
    EXPECT_EQ(app::hot_key_name(0, 0x20), "none");
}

}  // namespace
