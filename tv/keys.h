// Key codes are BIOS key words: character in the low byte, scan code in the
// high byte, as INT 16h returns them. Control keys are told apart by their
// character byte only (see ctrlToArrow).
#pragma once
#include "tv/objects.h"

namespace tv {

constexpr ushort kbNoKey = 0x0000;
constexpr ushort kbEsc = 0x011B;
constexpr ushort kbBack = 0x0E08;
constexpr ushort kbCtrlBack = 0x0E7F;
constexpr ushort kbTab = 0x0F09;
constexpr ushort kbShiftTab = 0x0F00;
constexpr ushort kbEnter = 0x1C0D;
constexpr ushort kbCtrlEnter = 0x1C0A;
constexpr ushort kbSpace = 0x3920;

constexpr ushort kbHome = 0x4700;
constexpr ushort kbUp = 0x4800;
constexpr ushort kbPgUp = 0x4900;
constexpr ushort kbLeft = 0x4B00;
constexpr ushort kbRight = 0x4D00;
constexpr ushort kbEnd = 0x4F00;
constexpr ushort kbDown = 0x5000;
constexpr ushort kbPgDn = 0x5100;
constexpr ushort kbIns = 0x5200;
constexpr ushort kbDel = 0x5300;
constexpr ushort kbCtrlLeft = 0x7300;
constexpr ushort kbCtrlRight = 0x7400;
constexpr ushort kbCtrlEnd = 0x7500;
constexpr ushort kbCtrlPgDn = 0x7600;
constexpr ushort kbCtrlHome = 0x7700;
constexpr ushort kbCtrlPgUp = 0x8400;

constexpr ushort kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
constexpr ushort kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr ushort kbF11 = 0x8500, kbF12 = 0x8600;
constexpr ushort kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700;
constexpr ushort kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00;
constexpr ushort kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00;
constexpr ushort kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100;
constexpr ushort kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500;
constexpr ushort kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700;
constexpr ushort kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00;
constexpr ushort kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00;
constexpr ushort kbAltF9 = 0x7000, kbAltF10 = 0x7100;

constexpr ushort kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300, kbAltT = 0x1400;
constexpr ushort kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700, kbAltO = 0x1800, kbAltP = 0x1900;
constexpr ushort kbAltA = 0x1E00, kbAltS = 0x1F00, kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200;
constexpr ushort kbAltH = 0x2300, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600;
constexpr ushort kbAltZ = 0x2C00, kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000;
constexpr ushort kbAltN = 0x3100, kbAltM = 0x3200;
constexpr ushort kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00, kbAlt5 = 0x7C00;
constexpr ushort kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00, kbAlt9 = 0x8000, kbAlt0 = 0x8100;

constexpr ushort kbCtrlA = 0x1E01, kbCtrlB = 0x3002, kbCtrlC = 0x2E03, kbCtrlD = 0x2004, kbCtrlE = 0x1205;
constexpr ushort kbCtrlF = 0x2106, kbCtrlG = 0x2207, kbCtrlH = 0x2308, kbCtrlI = 0x1709, kbCtrlJ = 0x240A;
constexpr ushort kbCtrlK = 0x250B, kbCtrlL = 0x260C, kbCtrlM = 0x320D, kbCtrlN = 0x310E, kbCtrlO = 0x180F;
constexpr ushort kbCtrlP = 0x1910, kbCtrlQ = 0x1011, kbCtrlR = 0x1312, kbCtrlS = 0x1F13, kbCtrlT = 0x1414;
constexpr ushort kbCtrlU = 0x1615, kbCtrlV = 0x2F16, kbCtrlW = 0x1117, kbCtrlX = 0x2D18, kbCtrlY = 0x1519;
constexpr ushort kbCtrlZ = 0x2C1A;

// Shift state bits as the BIOS keeps them at 0040:0017.
constexpr ushort kbRightShift = 0x0001;
constexpr ushort kbLeftShift = 0x0002;
constexpr ushort kbShift = kbLeftShift | kbRightShift;
constexpr ushort kbCtrlShift = 0x0004;
constexpr ushort kbAltShift = 0x0008;
constexpr ushort kbScrollState = 0x0010;
constexpr ushort kbNumState = 0x0020;
constexpr ushort kbCapsState = 0x0040;
constexpr ushort kbInsState = 0x0080;

// The Alt key word of a letter or digit (0 for anything else), and back.
ushort getAltCode(char c);
char getAltChar(ushort keyCode);
// The WordStar control keys as the cursor keys they stand for; compares the
// character byte only, since the scan byte of a control key varies.
ushort ctrlToArrow(ushort keyCode);
// The upper-case hot key of a "~X~"-marked text, or 0.
char hotKey(const char* s);
// Length of a text without its '~' markers.
int cstrlen(const char* s);

}  // namespace tv
