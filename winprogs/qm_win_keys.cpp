// The key messages QM_WIN posts to type one BIOS key word.
#include "winprogs/qm_win.h"

namespace winprogs {

namespace {

constexpr uint8_t SCAN_LSHIFT = 0x2A;

bool shifted(uint8_t ascii) {
    if (ascii >= 'A' && ascii <= 'Z') return true;
    for (const char* c = "~!@#$%^&*()_+{}|:\"<>?"; *c; ++c)
        if (uint8_t(*c) == ascii) return true;
    return false;
}

LPARAM down_lparam(uint8_t scan) { return LPARAM(1u | DWORD(scan) << KF_SCAN_SHIFT); }
LPARAM up_lparam(uint8_t scan) { return LPARAM(DWORD(down_lparam(scan)) | KF_PREVDOWN | KF_UP); }

}  // namespace

int key_messages(uint16_t key_word, QwKeyMessage out[4]) {
    uint8_t scan = uint8_t(key_word >> 8), ascii = uint8_t(key_word & 0xFF);
    UINT vk = MapVirtualKey(scan, 1);
    if (vk == 0) return 0;
    if (scan >= 0x47 && scan <= 0x53 && ascii >= '0' && ascii <= '9') vk = UINT(VK_NUMPAD0 + (ascii - '0'));
    int n = 0;
    bool shift = shifted(ascii);
    if (shift) out[n++] = {WM_KEYDOWN, VK_SHIFT, down_lparam(SCAN_LSHIFT)};
    out[n++] = {WM_KEYDOWN, vk, down_lparam(scan)};
    out[n++] = {WM_KEYUP, vk, up_lparam(scan)};
    if (shift) out[n++] = {WM_KEYUP, VK_SHIFT, up_lparam(SCAN_LSHIFT)};
    return n;
}

}  // namespace winprogs
