// The key messages QM_WIN posts to type one BIOS key word.
#include <cstring>

#include "win16/qm_win.h"

namespace win16 {

namespace {

constexpr uint8_t SCAN_LSHIFT = 0x2A;

// Set 1 make codes 00h-58h to virtual keys of the US layout (0: none).
constexpr uint8_t VK_OF_SCAN[0x59] = {
    0,    0x1B, '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  '0',  0xBD, 0xBB, 0x08, 0x09,  // 00-0F
    'Q',  'W',  'E',  'R',  'T',  'Y',  'U',  'I',  'O',  'P',  0xDB, 0xDD, 0x0D, 0x11, 'A',  'S',   // 10-1F
    'D',  'F',  'G',  'H',  'J',  'K',  'L',  0xBA, 0xDE, 0xC0, 0x10, 0xDC, 'Z',  'X',  'C',  'V',   // 20-2F
    'B',  'N',  'M',  0xBC, 0xBE, 0xBF, 0x10, 0x6A, 0x12, 0x20, 0x14, 0x70, 0x71, 0x72, 0x73, 0x74,  // 30-3F
    0x75, 0x76, 0x77, 0x78, 0x79, 0x90, 0x91, 0x24, 0x26, 0x21, 0x6D, 0x25, 0x0C, 0x27, 0x6B, 0x23,  // 40-4F
    0x28, 0x22, 0x2D, 0x2E, 0,    0,    0,    0x7A, 0x7B,                                            // 50-58
};

bool shifted(uint8_t ascii) {
    if (ascii >= 'A' && ascii <= 'Z') return true;
    return ascii != 0 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", ascii) != nullptr;
}

LPARAM down_lparam(uint8_t scan) { return LPARAM(1u | DWORD(scan) << KF_SCAN_SHIFT); }
LPARAM up_lparam(uint8_t scan) { return LPARAM(DWORD(down_lparam(scan)) | KF_PREVDOWN | KF_UP); }

}  // namespace

int key_messages(uint16_t key_word, QwKeyMessage out[4]) {
    uint8_t scan = uint8_t(key_word >> 8), ascii = uint8_t(key_word & 0xFF);
    if (scan >= sizeof VK_OF_SCAN || VK_OF_SCAN[scan] == 0) return 0;
    UINT vk = VK_OF_SCAN[scan];
    if (scan >= 0x47 && scan <= 0x53 && ascii >= '0' && ascii <= '9') vk = UINT(VK_NUMPAD0 + (ascii - '0'));
    int n = 0;
    bool shift = shifted(ascii);
    if (shift) out[n++] = {WM_KEYDOWN, VK_SHIFT, down_lparam(SCAN_LSHIFT)};
    out[n++] = {WM_KEYDOWN, vk, down_lparam(scan)};
    out[n++] = {WM_KEYUP, vk, up_lparam(scan)};
    if (shift) out[n++] = {WM_KEYUP, VK_SHIFT, up_lparam(SCAN_LSHIFT)};
    return n;
}

}  // namespace win16
