// What the virtual PC's screen shows, in the form the terminal draws it:
// cells with their attributes, the cursor, or pixels as colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {
class Machine;
}

namespace app {

struct Screen {
    uint8_t mode = 3;
    bool graphics = false;
    bool mono = false;  // mode 7: attributes mean underline, intensity, reverse
    int columns = 80, rows = 25;
    std::vector<uint8_t> chars, attrs;  // text modes: rows x columns, code page 437
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = true;
    int width = 0, height = 0;     // graphics modes
    std::vector<uint32_t> pixels;  // 0xRRGGBB, width x height
    bool blink = true;             // attribute bit 7 blinks (else bright background)

    bool operator==(const Screen&) const = default;
};

Screen read_screen(sim::Machine& m);

// One of the sixteen colours of a colour adapter, 0xRRGGBB.
uint32_t pc_colour(int index);

}  // namespace app
