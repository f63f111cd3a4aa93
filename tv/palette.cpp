/*
 * Holds the colour tables of the application and the help window, and the palette class that wraps
 * them. A TPalette copies its entries and is read with indexes from 1. appPalette and helpColours
 * each build their three palettes on the first call and hand out references that stay valid until
 * the program ends.
 */
#include "tv/palette.h"

namespace tv {

// Groups in each table: desktop; menus; blue, cyan and gray windows; dialogs
// (frame x3, scroll bar x2, static text, label x3, button x6, cluster x3,
// input line x3, history x4, list x4, information pane, disabled cluster, reserved).
const char cpAppColor[appPaletteLength + 1] =
    "\x71"
    "\x70\x78\x74\x20\x28\x24"
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7E"
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30"
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x38\x70";

// The entries must keep the same order in all three application tables, since a view uses the same
// index whatever the mode. A literal that is too short would compile and leave zeros at the end.
const char cpAppBlackWhite[appPaletteLength + 1] =
    "\x70"
    "\x70\x78\x7F\x07\x07\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x07\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07"
    "\x0F\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x78\x70";

const char cpAppMonochrome[appPaletteLength + 1] =
    "\x07"
    "\x70\x70\x78\x07\x07\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x70\x70\x70\x07\x07\x70\x07\x0F"
    "\x70\x70\x70\x07\x07\x70\x70\x70\x0F\x07\x07\x0F\x70\x0F\x70\x07"
    "\x0F\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x01\x70";

const char cHelpColor[helpPaletteLength + 1] = "\x37\x3F\x3A\x13\x13\x30\x3E\x1E";
const char cHelpBlackWhite[helpPaletteLength + 1] = "\x07\x0F\x07\x70\x70\x07\x0F\x70";
const char cHelpMonochrome[helpPaletteLength + 1] = "\x07\x0F\x07\x70\x70\x07\x0F\x70";

static_assert(sizeof(cpAppColor) == appPaletteLength + 1);
static_assert(sizeof(cHelpColor) == helpPaletteLength + 1);

// The length is passed in because an entry may be zero, so the end cannot be found from the data.
TPalette::TPalette(const char* entries, ushort length)
    : entries_(reinterpret_cast<const uchar*>(entries), reinterpret_cast<const uchar*>(entries) + length) {}

// The second palette's indexes move up by the length of the first: after 6 entries its entry 1 is
// read at 7.
TPalette::TPalette(const TPalette& first, const TPalette& second) : entries_(first.entries_) {
    entries_.insert(entries_.end(), second.entries_.begin(), second.entries_.end());
}

uchar TPalette::operator[](int index) const {
    // Index 0 gives the number of entries, and an index outside the palette gives 0 instead of
    // reading past the end.
    if (index == 0) return uchar(entries_.size());
    if (index < 0 || index > int(entries_.size())) return 0;
    return entries_[size_t(index - 1)];
}

const TPalette& appPalette(int mode) {
    static const TPalette palettes[] = {
        TPalette(cpAppColor, appPaletteLength),
        TPalette(cpAppBlackWhite, appPaletteLength),
        TPalette(cpAppMonochrome, appPaletteLength),
    };
    // The mode serves as the index, so the palettes must stand in the order of the mode constants;
    // a mode out of range gets the colour palette.
    return palettes[mode >= apColor && mode <= apMonochrome ? mode : apColor];
}

const TPalette& helpColours(int mode) {
    static const TPalette palettes[] = {
        TPalette(cHelpColor, helpPaletteLength),
        TPalette(cHelpBlackWhite, helpPaletteLength),
        TPalette(cHelpMonochrome, helpPaletteLength),
    };
    return palettes[mode >= apColor && mode <= apMonochrome ? mode : apColor];
}

}  // namespace tv
