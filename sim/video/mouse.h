// The mouse driver (INT 33h) of the virtual PC: a two-button mouse whose
// position and buttons the host sets. A test can have every call logged.
//
// The driver keeps the cursor's show/hide level and position but draws no
// cursor into video memory; a front end shows it from mouse_cursor_shown().
#pragma once
#include <cstdint>
#include <vector>

#include "pc/types.h"
#include "sim/machine.h"

namespace sim {

struct MouseCall {
    Clock when;     // virtual time of the call
    uint16_t function;  // AX on entry
    pc::Regs in;    // registers on entry
    pc::Regs out;   // and on return
};

constexpr uint16_t MOUSE_LEFT = 0x01, MOUSE_RIGHT = 0x02;

struct Mouse {
    bool installed = true;  // INT 33h reaches the driver
    bool enabled = true;    // 1Fh disables, 20h enables
    int cursor_level = -1;  // 01h raises it, 02h lowers it; shown at 0
    int16_t x = 0, y = 0;   // virtual screen coordinates
    uint16_t buttons = 0;
    int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    int16_t motion_x = 0, motion_y = 0;  // mickeys since 0Bh last asked
    uint16_t presses[2] = {}, releases[2] = {};
    uint32_t status_reads = 0;  // 03h calls: a program polling the buttons has seen them since
    int16_t press_at[2][2] = {}, release_at[2][2] = {};
    uint16_t handler_mask = 0;  // 0Ch: events that call the handler
    pc::FarPtr handler{};
    pc::FarPtr previous_vector{};  // INT 33h before the driver installed itself
    bool logging = false;  // keep every call in `log` (programs poll the driver all the time)
    std::vector<MouseCall> log;
};

// ---- the host's hand on the mouse. Moves are clipped to the driver's range;
// while the driver is disabled it sees nothing. An event handler installed
// with 0Ch runs at the machine's next event point.
void mouse_move_to(Machine& m, int x, int y);
void mouse_press(Machine& m, uint16_t button);
void mouse_release(Machine& m, uint16_t button);

// The cursor is shown: the driver is enabled and its level is 0 or more.
bool mouse_cursor_shown(const Machine& m);

// Takes the driver out of INT 33h, as on a PC without a mouse.
void remove_mouse_driver(Machine& m);

}  // namespace sim
