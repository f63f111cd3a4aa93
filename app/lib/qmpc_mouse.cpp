/*
 * Carries terminal mouse reports to the emulated mouse driver. MouseFeed::apply takes queued
 * reports in order and passes each to apply_mouse, which scales the cell to the driver's range,
 * moves the pointer and then changes the button. It stops at a release that the program may not be
 * ready for, so it has to be called repeatedly.
 */
#include "app/lib/qmpc_mouse.h"

#include "sim/machine.h"
#include "sim/video/mouse.h"

namespace app {

// Rounds down, so a column inside the frame stays inside the range: column 10 of 80 over 640 gives
// 80. The frame must not be empty.
MousePoint mouse_point(const Frame& shown, int range_width, int range_height, int column, int row) {
    return MousePoint{column * range_width / shown.width, row * range_height / shown.height};
}

void apply_mouse(sim::Machine& m, const Frame& shown, const TerminalKey& report) {
    if (report.column < 0 || report.row < 0 || report.column >= shown.width || report.row >= shown.height) return;
    const sim::Mouse& driver = *m.mouse;
    MousePoint p = mouse_point(shown, driver.max_x - driver.min_x + 1, driver.max_y - driver.min_y + 1,
                               report.column, report.row);
    sim::mouse_move_to(m, driver.min_x + p.x, driver.min_y + p.y);
    if (report.button == TerminalKey::NONE) return;
    const uint16_t button = report.button == TerminalKey::RIGHT ? sim::MOUSE_RIGHT
                            : report.button == TerminalKey::LEFT ? sim::MOUSE_LEFT
                                                                 : 0;
    if (!button) return;  // the middle button: the driver knows two
    bool down = (driver.buttons & button) != 0;
    if (report.pressed && !down) sim::mouse_press(m, button);
    if (!report.pressed && down) sim::mouse_release(m, button);
}

void MouseFeed::apply(sim::Machine& m, const Frame& shown) {
    while (!queue_.empty()) {
        const TerminalKey& k = queue_.front();
        bool down = k.button != TerminalKey::NONE && (m.mouse->buttons != 0);
        bool release = !k.pressed && k.button != TerminalKey::NONE && down;
        // The release stays at the front and blocks later reports, which keeps their order.
        if (release && m.mouse->status_reads == reads_at_press_ && held_ < MAX_HELD) {
            ++held_;
            return;
        }
        held_ = 0;
        bool press = k.pressed && m.mouse->buttons == 0;
        apply_mouse(m, shown, k);
        if (press) reads_at_press_ = m.mouse->status_reads;
        queue_.pop_front();
    }
}

}  // namespace app
