// The text desktop: windows drawn as framed boxes of character cells over a
// shaded background, composed into an 80x25 picture and put into video memory.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "win16/session.h"

namespace win16 {

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

// One character cell: attribute high, character low (as in video memory).
using ScreenPicture = std::array<std::array<uint16_t, SCREEN_COLS>, SCREEN_ROWS>;

constexpr uint8_t ATTR_DESKTOP = 0x17;
constexpr uint8_t ATTR_WINDOW = 0x70;
constexpr uint8_t ATTR_ACTIVE = 0x1F;
constexpr uint8_t ATTR_DISABLED = 0x78;

struct Caret {
    int row = 0, col = 0;
};

struct DesktopView {
    std::vector<WindowInfo> top_level;  // topmost first
    std::vector<WindowInfo> children;   // of any of them
    HWND active = 0;
    HWND focus = 0;
    CaretInfo caret;  // the system caret, in cells of its window's client area
};

// The picture of the desktop, and where the cursor goes: at the visible caret,
// else after the last text of the focus window (none when no window has the
// focus or it is hidden).
ScreenPicture draw_desktop(const DesktopView& view, std::optional<Caret>& cursor);
// Puts a picture into the text-mode video memory and the cursor there (INT 10h).
void show_picture(const ScreenPicture& picture, const std::optional<Caret>& cursor);
// The desktop of the running session, read from the session's windows.
DesktopView view_of(const Session& s);

// The text of one row of a picture (the characters only), for tests.
std::string picture_row(const ScreenPicture& p, int row);

}  // namespace win16
