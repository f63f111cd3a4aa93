// The terminal's mouse as the PC's mouse: a click on a terminal cell moves the
// mouse driver's pointer onto the PC's cell drawn there and presses the button.
#pragma once
#include <deque>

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

// Mouse reports on their way to the driver. A program that polls the button
// state (INT 33h 03h, as the kit does) misses a click whose press and release
// both come between two of its polls, which a busy host makes likely; so a
// release waits until the program has read the state since the press, or
// until `max_wait` reports have been held back (a program that never polls).
class MouseFeed {
public:
    void push(const TerminalKey& report) { queue_.push_back(report); }
    // Applies the reports the PC can take now, in order.
    void apply(sim::Machine& m, const Frame& shown);
    bool holding() const { return !queue_.empty(); }

private:
    std::deque<TerminalKey> queue_;
    uint32_t reads_at_press_ = 0;
    int held_ = 0;  // calls that held the first report back
    static constexpr int MAX_HELD = 20;
};

}  // namespace app
