// Palettes: 1-based byte strings. A view's palette maps its colour numbers to
// entries of its owner's palette, and so on up to the application, whose
// palette holds the attributes themselves.
#pragma once
#include <cstddef>
#include <vector>

#include "tv/consts.h"

namespace tv {

class TPalette {
public:
    TPalette() = default;
    TPalette(const char* entries, ushort length);
    TPalette(const TPalette& first, const TPalette& second);  // the two, one after the other
    ushort length() const { return ushort(entries_.size()); }
    // index 1 .. length; 0 gives the length, like the length byte of the string.
    uchar operator[](int index) const;
    uchar& at(int index) { return entries_[size_t(index - 1)]; }

private:
    std::vector<uchar> entries_;
};

// The application palettes: 63 entries each, one per screen kind.
//   1       desktop background
//   2..7    menus and status line: normal, disabled, shortcut, selected,
//           selected disabled, selected shortcut
//   8..15   blue window, 16..23 cyan window, 24..31 gray window: frame passive,
//           frame active, frame icons, scroll bar page, scroll bar arrows,
//           text normal, text selected, reserved
//   32..63  dialogs (the 32 entries of a dialog's own palette, below)
constexpr ushort appPaletteLength = 63;
extern const char cpAppColor[];
extern const char cpAppBlackWhite[];
extern const char cpAppMonochrome[];

// The help window's colours: frame passive, frame active, frame icons, scroll
// bar page, scroll bar arrows, text, cross reference, selected cross reference.
// An application that shows help appends them to its palette as entries 64 to 71.
constexpr ushort helpPaletteLength = 8;
extern const char cHelpColor[];
extern const char cHelpBlackWhite[];
extern const char cHelpMonochrome[];

const TPalette& appPalette(int mode);   // apColor, apBlackWhite, apMonochrome
const TPalette& helpColours(int mode);  // the 8 help entries of that mode

}  // namespace tv
