#include "tv/keys.h"

#include <cctype>

namespace tv {

namespace {

// Letters by scan code 10h to 32h; 0 where the scan code is not a letter.
constexpr char kAltLetters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
constexpr ushort kFirstLetterScan = 0x10;
constexpr ushort kAltDigitScan = 0x78;  // Alt+1 .. Alt+9, then Alt+0 at 81h

struct CtrlMap {
    uchar ctrl;
    ushort arrow;
};
constexpr CtrlMap kCtrlArrows[] = {
    {0x13, kbLeft}, {0x04, kbRight}, {0x05, kbUp},  {0x18, kbDown}, {0x01, kbHome}, {0x06, kbEnd},
    {0x07, kbDel},  {0x16, kbIns},   {0x12, kbPgUp}, {0x03, kbPgDn}, {0x08, kbBack},
};

}  // namespace

ushort getAltCode(char c) {
    c = char(std::toupper(uchar(c)));
    if (c >= '1' && c <= '9') return ushort((kAltDigitScan + (c - '1')) << 8);
    if (c == '0') return ushort((kAltDigitScan + 9) << 8);
    if (c < 'A' || c > 'Z') return 0;
    for (ushort i = 0; i < sizeof(kAltLetters) - 1; ++i)
        if (kAltLetters[i] == c) return ushort((kFirstLetterScan + i) << 8);
    return 0;
}

char getAltChar(ushort keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    ushort scan = keyCode >> 8;
    if (scan >= kAltDigitScan && scan < kAltDigitScan + 9) return char('1' + scan - kAltDigitScan);
    if (scan == kAltDigitScan + 9) return '0';
    if (scan < kFirstLetterScan || scan >= kFirstLetterScan + sizeof(kAltLetters) - 1) return 0;
    return kAltLetters[scan - kFirstLetterScan];
}

ushort ctrlToArrow(ushort keyCode) {
    uchar c = uchar(keyCode & 0xFF);
    for (const CtrlMap& m : kCtrlArrows)
        if (m.ctrl == c) return m.arrow;
    return keyCode;
}

char hotKey(const char* s) {
    if (!s) return 0;
    for (; *s; ++s)
        if (*s == '~' && s[1] && s[1] != '~') return char(std::toupper(uchar(s[1])));
    return 0;
}

int cstrlen(const char* s) {
    int n = 0;
    if (s)
        for (; *s; ++s)
            if (*s != '~') ++n;
    return n;
}

}  // namespace tv
