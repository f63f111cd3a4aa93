// The terminal's mouse on the PC's mouse driver: cells to driver coordinates,
// presses and releases.
#include <gtest/gtest.h>

#include "app/lib/qmpc_mouse.h"
#include "sim/harness.h"
#include "sim/video/mouse.h"

namespace {

app::Frame frame(int width, int height) {
    app::Frame f;
    f.width = width;
    f.height = height;
    return f;
}

TEST(QmpcMouse, CellsBecomeDriverCoordinates) {
    struct Case {
        int frame_width, frame_height, range_width, range_height, column, row, x, y;
    };
    for (Case k : {Case{80, 25, 640, 200, 0, 0, 0, 0}, Case{80, 25, 640, 200, 10, 5, 80, 40},
                   Case{80, 25, 640, 200, 79, 24, 632, 192},
                   Case{80, 25, 640, 200, 21, 3, 168, 24},     // 40 columns drawn two cells a character
                   Case{160, 48, 640, 480, 80, 24, 320, 240}}) {  // a graphics mode spread over the terminal
        app::MousePoint p = app::mouse_point(frame(k.frame_width, k.frame_height), k.range_width, k.range_height,
                                             k.column, k.row);
        EXPECT_EQ(p.x, k.x) << k.column;
        EXPECT_EQ(p.y, k.y) << k.row;
    }
}

// A press (or release) of the left button on a terminal cell.
app::TerminalKey left_button(int column, int row, bool pressed) {
    app::TerminalKey click;
    click.kind = app::TerminalKey::MOUSE;
    click.column = column;
    click.row = row;
    click.button = app::TerminalKey::LEFT;
    click.pressed = pressed;
    return click;
}

TEST(QmpcMouse, AClickMovesThePointerAndPressesAndReleasesTheButton) {
    sim::Pc pc;
    sim::Machine& m = pc.machine();
    app::Frame f = frame(80, 25);
    app::TerminalKey click = left_button(10, 5, true);
    app::apply_mouse(m, f, click);
    EXPECT_EQ(m.mouse->x, 80);
    EXPECT_EQ(m.mouse->y, 40);
    EXPECT_EQ(m.mouse->buttons, sim::MOUSE_LEFT);
    click.pressed = false;
    app::apply_mouse(m, f, click);
    EXPECT_EQ(m.mouse->buttons, 0);
    EXPECT_EQ(m.mouse->presses[0], 1);
    EXPECT_EQ(m.mouse->releases[0], 1);
    click.row = 30;  // below the PC's screen: nothing happens
    click.pressed = true;
    app::apply_mouse(m, f, click);
    EXPECT_EQ(m.mouse->buttons, 0);
}

// A click whose press and release come at once: the release waits until the
// program has read the button state since the press, or for a while at most.
TEST(QmpcMouse, AReleaseWaitsUntilTheProgramHasSeenThePress) {
    sim::Pc pc;
    sim::Machine& m = pc.machine();
    app::Frame f = frame(80, 25);
    app::MouseFeed feed;
    feed.push(left_button(3, 0, true));
    feed.push(left_button(3, 0, false));
    feed.apply(m, f);
    EXPECT_EQ(m.mouse->buttons, sim::MOUSE_LEFT) << "pressed, and held until the program looks";
    EXPECT_TRUE(feed.holding());
    feed.apply(m, f);
    EXPECT_EQ(m.mouse->buttons, sim::MOUSE_LEFT);
    ++m.mouse->status_reads;  // the program polled the buttons (INT 33h 03h)
    feed.apply(m, f);
    EXPECT_EQ(m.mouse->buttons, 0);
    EXPECT_FALSE(feed.holding());

    feed.push(left_button(3, 0, true));
    feed.push(left_button(3, 0, false));
    for (int i = 0; i < 100 && feed.holding(); ++i) feed.apply(m, f);  // a program that never polls
    EXPECT_FALSE(feed.holding());
    EXPECT_EQ(m.mouse->buttons, 0);
    EXPECT_EQ(m.mouse->releases[0], 2);
}

}  // namespace
