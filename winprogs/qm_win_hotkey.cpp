// The lock hot key on the Windows desktop: the key QM_DLL reports, mapped back
// to its scan code, with the modifier and lock state Windows keeps. Windows
// has one virtual key for both Shift keys, both Ctrl keys and both Alt keys,
// so where the hot key asks for one side, either side counts; and a virtual
// key does not tell a grey key from the keypad's, so the prefix bits count as
// the hot key has them.
#include "up/mani_tst.h"
#include "winprogs/qm_win.h"

namespace winprogs {

namespace {

using namespace up;

bool held(INT vk) { return (GetKeyState(vk) & 0x8000) != 0; }
bool toggled(INT vk) { return (GetKeyState(vk) & 1) != 0; }

// A pair of keys as Windows tells it: held or not; held counts as the sides the entry asks for.
uint16_t either_side(bool down, uint16_t entry, uint16_t sides) {
    if (!down) return 0;
    uint16_t asked = uint16_t(entry & sides);
    return asked ? asked : sides;
}

}  // namespace

uint16_t windows_state_word(uint16_t entry) {
    uint16_t s = uint16_t(either_side(held(VK_SHIFT), entry, TST_RSHIFT | TST_LSHIFT) |
                          either_side(held(VK_CONTROL), entry, TST_RCTRL | TST_LCTRL) |
                          either_side(held(VK_MENU), entry, TST_RALT | TST_LALT));
    if (toggled(VK_NUMLOCK)) s |= TST_NUMLOCK;
    if (toggled(VK_CAPITAL)) s |= TST_CAPSLOCK;
    return uint16_t(s | (entry & (TST_E0 | TST_E1)));
}

bool is_lock_hot_key(const QmWinData& d, UINT vk) {
    if (d.nouser || d.sperre || d.bySperrScan == tsr::NO_HOTKEY) return false;
    UINT scan = MapVirtualKey(vk, 0);
    return scan != 0 && scan == d.bySperrScan && tstat_matches(windows_state_word(d.wSperrStat), d.wSperrStat);
}

}  // namespace winprogs
