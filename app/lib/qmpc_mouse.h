// The terminal's mouse as the PC's mouse: a click on a terminal cell moves the
// mouse driver's pointer onto the PC's cell drawn there and presses the button.
#pragma once
#include "app/lib/qmpc_keys.h"
#include "app/lib/qmpc_render.h"

namespace sim {
class Machine;
}

namespace app {

// The mouse driver's coordinates of the terminal cell, by the frame drawn:
// its range spread over the frame's cells (8 by 8 per text cell at 80 x 25).
struct MousePoint {
    int x, y;
};
MousePoint mouse_point(const Frame& shown, int range_width, int range_height, int column, int row);

// Moves the pointer and changes the buttons as the report says; reports
// outside the frame are dropped.
void apply_mouse(sim::Machine& m, const Frame& shown, const TerminalKey& report);

}  // namespace app
