/*
 * Answers a program's INT 33h calls from a Mouse object owned by the Machine, while the host
 * changes the same object from the other side. install_mouse has to run first, since it creates
 * the object and hooks the vector; mouse_interrupt then hands the registers to dispatch and logs
 * them if asked. Host moves and button changes are clipped or counted, and notify then schedules
 * the program's handler. Both sides share position, ranges, counters and handler, so a range the
 * program sets limits the host's later moves.
 */
#include "sim/video/mouse.h"

#include "sim/boot.h"
#include "sim/video/video.h"

namespace sim {

namespace {

Mouse& mouse_of(Machine& m) { return *m.mouse; }

// Takes int so that values beyond 16 bits are limited before they are narrowed.
int16_t clamp(int v, int lo, int hi) { return int16_t(v < lo ? lo : v > hi ? hi : v); }

// The virtual screen the driver reports in: 640 wide in every mode (320-pixel
// modes doubled), text rows 8 high.
void screen_range(const Machine& m, int& width, int& height) {
    const VideoMode& mode = m.video->mode;
    width = 640;
    height = is_graphics(mode) ? mode.height : mode.rows * 8;
}

// Puts the cursor in the middle of the current mode's range: in 80x25 text that is 0-639 by 0-199
// with the cursor at 320, 100. The buttons and the enabled state are left alone, because the host
// may be holding a button down. AX FFFFh tells the program a driver is there, BX the number of
// buttons.
void reset(Machine& m, pc::Regs& r) {
    Mouse& s = mouse_of(m);
    int width, height;
    screen_range(m, width, height);
    s.cursor_level = -1;
    s.min_x = 0, s.max_x = int16_t(width - 1);
    s.min_y = 0, s.max_y = int16_t(height - 1);
    s.x = int16_t(width / 2), s.y = int16_t(height / 2);
    s.motion_x = s.motion_y = 0;
    for (int b = 0; b < 2; ++b) s.presses[b] = s.releases[b] = 0;
    s.handler_mask = 0;
    s.handler = pc::FarPtr{};
    r.ax = 0xFFFF;
    r.bx = 2;
}

// In text modes the driver reports the top left corner of the cell.
void report_position(Machine& m, pc::Regs& r, int x, int y) {
    const VideoMode& mode = m.video->mode;
    if (!is_graphics(mode)) {
        // With 40 columns a cell is 16 wide, so x 325 is reported as 320. Only the reported values
        // are rounded; the stored position keeps its precision.
        int cell_width = 640 / mode.columns;
        x -= x % cell_width;
        y -= y % 8;
    }
    r.cx = uint16_t(x);
    r.dx = uint16_t(y);
}

// The bounds may come in either order, and sorting them keeps lo <= hi, which clamp relies on.
// Bounds 500 and 100 give 100 to 500 and pull a position of 50 to 100.
void set_range(int16_t& lo, int16_t& hi, int16_t& pos, uint16_t a, uint16_t b) {
    int16_t first = int16_t(a), second = int16_t(b);
    lo = first < second ? first : second;
    hi = first < second ? second : first;
    pos = clamp(pos, lo, hi);
}

// BX carries the button in and the count out, so it is copied first. For a button other than 0 or
// 1 just the button state is returned. Reading a count resets it, but the place of the last press
// or release stays.
void button_counts(Machine& m, pc::Regs& r, bool presses) {
    Mouse& s = mouse_of(m);
    uint16_t b = r.bx;
    r.ax = s.buttons;
    if (b > 1) {
        r.bx = r.cx = r.dx = 0;
        return;
    }
    uint16_t& count = presses ? s.presses[b] : s.releases[b];
    int16_t* at = presses ? s.press_at[b] : s.release_at[b];
    r.bx = count;
    report_position(m, r, at[0], at[1]);
    count = 0;
}

void dispatch(Machine& m, pc::Regs& r) {
    Mouse& s = mouse_of(m);
    switch (r.ax) {
        case 0x00:
        case 0x21: reset(m, r); break;
        case 0x01:
            // Showing never raises the level above 0, while hides add up: after two hides, two
            // shows are needed.
            if (s.cursor_level < 0) ++s.cursor_level;
            break;
        case 0x02: --s.cursor_level; break;
        case 0x03:
            ++s.status_reads;
            r.bx = s.buttons;
            report_position(m, r, s.x, s.y);
            break;
        case 0x04:
            // The registers are taken as signed, so FFFFh is -1 and is clipped to the minimum.
            // Setting the position adds no motion and raises no event.
            s.x = clamp(int16_t(r.cx), s.min_x, s.max_x);
            s.y = clamp(int16_t(r.dx), s.min_y, s.max_y);
            break;
        case 0x05: button_counts(m, r, true); break;
        case 0x06: button_counts(m, r, false); break;
        case 0x07: set_range(s.min_x, s.max_x, s.x, r.cx, r.dx); break;
        case 0x08: set_range(s.min_y, s.max_y, s.y, r.cx, r.dx); break;
        case 0x0B:
            r.cx = uint16_t(s.motion_x);
            r.dx = uint16_t(s.motion_y);
            // Cleared after reading, so each call reports the motion since the one before.
            s.motion_x = s.motion_y = 0;
            break;
        case 0x0C:
            s.handler_mask = r.cx;
            s.handler = pc::FarPtr{r.dx, r.es};
            break;
        case 0x14: {
            // The old mask and address are saved first, because CX, DX and ES bring in the new
            // handler and take back the old one.
            uint16_t mask = s.handler_mask;
            pc::FarPtr old = s.handler;
            s.handler_mask = r.cx;
            s.handler = pc::FarPtr{r.dx, r.es};
            r.cx = mask;
            r.dx = old.off;
            r.es = old.seg;
            break;
        }
        case 0x1F:
            // Returns the earlier vector in ES:BX but does not put it back itself.
            s.enabled = false;
            r.bx = s.previous_vector.off;
            r.es = s.previous_vector.seg;
            break;  // AX stays 001Fh: done
        case 0x20: s.enabled = true; break;
        case 0x24:
            r.bx = 0x0626;  // version 6.26
            r.cx = 0x0400;  // PS/2 mouse
            break;
        default: break;
    }
}

void mouse_interrupt(pc::Regs& r) {
    Machine& m = Machine::current();
    if (!mouse_of(m).logging) return dispatch(m, r);
    // The entry registers are copied before dispatch, which overwrites them with the results.
    MouseCall call{m.now(), r.ax, r, {}};
    dispatch(m, r);
    call.out = r;
    // Programs poll the driver many times a second; keep a long session's log bounded.
    constexpr size_t LOG_LIMIT = 100000;
    auto& log = mouse_of(m).log;
    // A full log drops its oldest 50000 calls at once, which keeps the costly shifting of the
    // vector rare.
    if (log.size() >= LOG_LIMIT) log.erase(log.begin(), log.begin() + LOG_LIMIT / 2);
    log.push_back(call);
}

// Runs the program's event handler (0Ch) for the events in `events`, at the
// machine's next event point, as the driver's hardware interrupt would.
void notify(Machine& m, uint16_t events) {
    Mouse& s = mouse_of(m);
    if (!(s.handler_mask & events) || is_null(s.handler)) return;
    // Registers and handler address are captured by value, so the handler sees the state at the
    // time of the event even if the mouse moves or the handler is replaced before it runs.
    pc::Regs r{};
    r.ax = uint16_t(s.handler_mask & events);
    r.bx = s.buttons;
    r.cx = uint16_t(s.x);
    r.dx = uint16_t(s.y);
    r.si = uint16_t(s.motion_x);
    r.di = uint16_t(s.motion_y);
    pc::FarPtr handler = s.handler;
    m.schedule(m.now(), [&m, r, handler]() mutable { m.call_entry(handler, r); });
}

// Accepts exactly one of the two buttons and ignores a change to the state it already has, so a
// repeated press is counted once.
void change_buttons(Machine& m, uint16_t button, bool down) {
    Mouse& s = mouse_of(m);
    if (!s.enabled || (button != MOUSE_LEFT && button != MOUSE_RIGHT)) return;
    bool was_down = (s.buttons & button) != 0;
    if (was_down == down) return;
    int index = button == MOUSE_LEFT ? 0 : 1;
    s.buttons = uint16_t(down ? s.buttons | button : s.buttons & ~button);
    uint16_t& count = down ? s.presses[index] : s.releases[index];
    int16_t* at = down ? s.press_at[index] : s.release_at[index];
    ++count;
    at[0] = s.x, at[1] = s.y;
    // Event bits: 1/2 left pressed/released, 3/4 right pressed/released.
    notify(m, uint16_t(1u << (1 + 2 * index + (down ? 0 : 1))));
}

}  // namespace

void install_mouse(Machine& m) {
    m.mouse = std::make_unique<Mouse>();
    // Read before the vector is replaced, or it would point back at this driver.
    m.mouse->previous_vector = m.vector(0x33);
    m.set_vector(0x33, m.add_system_entry(BIOS_SEG, &mouse_interrupt));
}

// Motion counts the clipped movement, so pushing on against the edge adds nothing and raises no
// event. It has to be added up before x and y take their new values.
void mouse_move_to(Machine& m, int x, int y) {
    Mouse& s = mouse_of(m);
    if (!s.enabled) return;
    int16_t nx = clamp(x, s.min_x, s.max_x), ny = clamp(y, s.min_y, s.max_y);
    if (nx == s.x && ny == s.y) return;
    s.motion_x = int16_t(s.motion_x + (nx - s.x));
    s.motion_y = int16_t(s.motion_y + (ny - s.y));
    s.x = nx, s.y = ny;
    notify(m, 0x01);
}

void mouse_press(Machine& m, uint16_t button) { change_buttons(m, button, true); }
void mouse_release(Machine& m, uint16_t button) { change_buttons(m, button, false); }

bool mouse_cursor_shown(const Machine& m) {
    const Mouse& s = *m.mouse;
    return s.installed && s.enabled && s.cursor_level >= 0;
}

// The Mouse object stays, so host calls remain valid after the driver is gone.
void remove_mouse_driver(Machine& m) {
    Mouse& s = mouse_of(m);
    s.installed = false;
    m.set_vector(0x33, s.previous_vector);
}

}  // namespace sim
