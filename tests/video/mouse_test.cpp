/*
 * Exercises the INT 33h mouse driver from both ends: a program in the simulated PC calls its
 * functions while the test, as the host, moves the mouse and presses buttons. Tests with host
 * input use pc.start and then advance the clock, so that the input falls within the program's
 * bios_wait pauses. The order of these steps and the lengths of the waits therefore belong
 * together. Tests without host input use run_program.
 */
#include "pc/bios.h"
#include "pc/program.h"
#include "sim/video/mouse.h"
#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

TEST(Mouse, ResetReportsTwoButtonsAndCentresAHiddenCursor) {
    Pc pc;
    pc::Regs reset{}, where{};
    run_program(pc, [&] {
        reset = int33(0x0000);
        where = int33(0x0003);
    });
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 2);
    EXPECT_EQ(where.bx, 0);
    // The centre is 320,100. Text positions are rounded down to multiples of 8, so 320 stays and
    // 100 becomes 12 * 8 = 96.
    EXPECT_EQ(where.cx, 320);
    EXPECT_EQ(where.dx, 96) << "text mode: the top of the cell row 100 lies in";
    EXPECT_FALSE(mouse_cursor_shown(pc.machine()));
}

// The show count goes -1 after reset, 0, still 0, -2 after two hides, then -1 and 0, and the
// cursor is visible at 0. If the second show counted up, the fourth note would already find the
// cursor shown.
TEST(Mouse, ShowAndHideCount) {
    Pc pc;
    std::vector<bool> shown;
    run_program(pc, [&] {
        auto note = [&] { shown.push_back(mouse_cursor_shown(pc.machine())); };
        int33(0x0000);
        int33(0x0001);
        note();  // shown
        int33(0x0001);
        note();  // a second show does not count up
        int33(0x0002);
        int33(0x0002);
        note();  // hidden twice
        int33(0x0001);
        note();  // still hidden: one hide is left
        int33(0x0001);
        note();
    });
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
}

TEST(Mouse, ProgramSeesWhatTheHostDoes) {
    Pc pc;
    pc::Regs moved{}, pressed{}, counts{}, released{};
    pc.add_program("MOUSER", [&] {
        int33(0x0000);
        int10(0x0012);  // graphics: positions to the pixel
        // Repeated once mode 12h is set, because the host moves to y = 456 and the 80x25 text
        // screen's positions end at 199.
        int33(0x0000);
        pc::bios_wait(100000);
        moved = int33(0x0003);
        pc::bios_wait(100000);
        pressed = int33(0x0003);
        // BX = 0 asks about the left button: BX returns the number of presses and CX, DX the
        // position of the last one.
        counts = int33(0x0005, 0);
        pc::bios_wait(100000);
        released = int33(0x0006, 0);
        return 0;
    });
    // The program's waits end at about 100, 200 and 300 ms. The move comes before the first end,
    // the press before the second and the release before the third; changing one delay can put an
    // input after the read that expects it.
    pc.start("MOUSER", ms_to_clocks(50));
    mouse_move_to(pc.machine(), 123, 456);
    pc.advance_ms(100);
    mouse_press(pc.machine(), MOUSE_LEFT);
    pc.advance_ms(100);
    mouse_release(pc.machine(), MOUSE_LEFT);
    pc.advance_ms(200);
    ASSERT_TRUE(pc.finished());
    EXPECT_EQ(moved.cx, 123);
    EXPECT_EQ(moved.dx, 456);
    EXPECT_EQ(moved.bx, 0);
    EXPECT_EQ(pressed.bx, MOUSE_LEFT);
    EXPECT_EQ(counts.bx, 1);
    EXPECT_EQ(counts.cx, 123);
    EXPECT_EQ(released.bx, 1);
    EXPECT_EQ(released.ax, 0) << "no button is down any more";
}

TEST(Mouse, MovesStayInsideTheRange) {
    Pc pc;
    pc::Regs placed{}, moved{};
    pc.add_program("RANGE", [&] {
        int33(0x0000);
        int33(0x0007, 0, 200, 100);  // minimum and maximum given the wrong way round
        int33(0x0008, 0, 16, 40);
        // 5000,0 is pulled to the nearest allowed point, 200,16.
        int33(0x0004, 0, 5000, 0);
        placed = int33(0x0003);
        pc::bios_wait(100000);
        moved = int33(0x0003);
        return 0;
    });
    pc.start("RANGE", ms_to_clocks(50));
    mouse_move_to(pc.machine(), -50, 1000);
    pc.advance_ms(200);
    EXPECT_EQ(placed.cx, 200);
    EXPECT_EQ(placed.dx, 16);
    // -50 is held at the minimum 100, whose cell starts at 12 * 8 = 96, so a reported position can
    // be below the minimum.
    EXPECT_EQ(moved.cx, 96) << "text mode reports the cell's corner";
    EXPECT_EQ(moved.dx, 40);
}

TEST(Mouse, DisableReturnsThePreviousVectorAndIgnoresTheMouseUntilEnabled) {
    Pc pc;
    pc::Regs disabled{}, while_off{}, enabled{}, after{};
    pc::FarPtr before_driver = pc.machine().mouse->previous_vector;
    pc.add_program("SWITCH", [&] {
        int33(0x0000);
        int33(0x0001);
        disabled = int33(0x001F);
        pc::bios_wait(100000);
        while_off = int33(0x0003);
        enabled = int33(0x0020);
        pc::bios_wait(100000);
        after = int33(0x0003);
        return 0;
    });
    pc.start("SWITCH", ms_to_clocks(50));
    EXPECT_FALSE(mouse_cursor_shown(pc.machine())) << "a disabled driver shows no cursor";
    mouse_move_to(pc.machine(), 8, 8);
    pc.advance_ms(100);
    mouse_move_to(pc.machine(), 16, 24);
    pc.advance_ms(200);
    EXPECT_EQ(disabled.ax, 0x001F);
    EXPECT_EQ(disabled.es, before_driver.seg);
    EXPECT_EQ(disabled.bx, before_driver.off);
    // The move to 8,8 came while the driver was off, so x is still the centre from the reset.
    EXPECT_EQ(while_off.cx, 320);
    EXPECT_EQ(enabled.ax, 0x0020);
    EXPECT_EQ(after.cx, 16);
    EXPECT_EQ(after.dx, 24);
    EXPECT_TRUE(mouse_cursor_shown(pc.machine())) << "enabling brings the shown cursor back";
}

TEST(Mouse, LogsEveryCallWithRegistersAndTime) {
    Pc pc;
    pc.machine().mouse->logging = true;
    Clock started = 0;
    run_program(pc, [&] {
        // Taken inside the program, so the lower bound for the first entry leaves out the time
        // before it ran.
        started = pc.machine().now();
        int33(0x0001);
        pc::bios_wait(500000);
        int33(0x0002);
        int33(0x001F);
        int33(0x0020);
        int33(0x7777);
    });
    const auto& log = pc.machine().mouse->log;
    ASSERT_EQ(log.size(), 5u);
    std::vector<uint16_t> functions;
    for (const MouseCall& c : log) functions.push_back(c.function);
    EXPECT_EQ(functions, (std::vector<uint16_t>{0x01, 0x02, 0x1F, 0x20, 0x7777}));
    EXPECT_GE(log[0].when, started);
    // bios_wait counts microseconds: 500000 is 500 ms.
    EXPECT_GE(log[1].when - log[0].when, ms_to_clocks(500));
    EXPECT_EQ(log[2].in.ax, 0x001F);
    EXPECT_EQ(log[2].out.es, pc.machine().mouse->previous_vector.seg);
    EXPECT_EQ(log[4].out.ax, 0x7777) << "an unknown function changes nothing";
}

// The event handler (0Ch) a program installs runs with the event, buttons and position.
struct HandlerState {
    uint16_t calls;
    uint16_t events;
    uint16_t x;
};

void on_mouse(pc::Regs& r) {
    auto& s = pc::globals_as<HandlerState>();
    ++s.calls;
    // Gathered with OR, so an event outside the mask would leave its bit behind even if a later
    // call brought the right one.
    s.events = uint16_t(s.events | r.ax);
    s.x = r.cx;
}

TEST(Mouse, EventHandlerRunsForTheEventsOfItsMask) {
    Pc pc;
    HandlerState seen{};
    pc.add_program("HANDLER", [&] {
        int33(0x0000);
        pc::FarPtr h = pc::make_entry(&on_mouse);
        // Filled by hand because the handler's address goes in ES:DX.
        pc::Regs r{};
        r.ax = 0x000C;
        r.cx = 0x0002;  // left button pressed only
        r.es = h.seg;
        r.dx = h.off;
        pc::int86(0x33, r);
        pc::bios_wait(300000);
        // Copied out while the program still runs, as the handler counts in the program's own
        // globals.
        seen = pc::globals_as<HandlerState>();
        return 0;
    });
    pc.start("HANDLER", ms_to_clocks(50));
    mouse_move_to(pc.machine(), 40, 8);
    pc.advance_ms(50);
    mouse_press(pc.machine(), MOUSE_LEFT);
    pc.advance_ms(50);
    mouse_release(pc.machine(), MOUSE_LEFT);
    pc.advance_ms(400);
    ASSERT_TRUE(pc.finished());
    // The move (bit 0) and the release (bit 2) happen too, but the mask 0002h lets just the press
    // through.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.events, 0x0002);
    EXPECT_EQ(seen.x, 40);
}

TEST(Mouse, WithoutADriverInt33ChangesNothing) {
    Pc pc;
    remove_mouse_driver(pc.machine());
    pc.machine().mouse->logging = true;
    pc::Regs reset{};
    run_program(pc, [&] { reset = int33(0x0000); });
    EXPECT_EQ(reset.ax, 0x0000);
    // Logging is on, so an empty log shows that no driver took the call.
    EXPECT_TRUE(pc.machine().mouse->log.empty());
}

}  // namespace
