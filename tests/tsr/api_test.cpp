// The driver API through INT 15h calls of client programs.
#include <gtest/gtest.h>

#include <algorithm>

#include "pc/cpu.h"
#include "tests/tsr/fixture.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

// A Windows-side controller stand-in, hooked on INT 15h from the host: it
// answers in the high nibble, knows only the functions listed, and passes on.
struct WinSide {
    pc::FarPtr previous;
    std::vector<uint8_t> known;
};
WinSide* g_win = nullptr;

void win_side_handler(pc::Regs& r) {
    if (r.ax == QM_API_AX && r.bx == QM_SIGNATURE) {
        bool knows = std::find(g_win->known.begin(), g_win->known.end(), r.cl()) != g_win->known.end();
        r.set_ch(uint8_t((r.ch() & 0x0F) | ST_WIN_ANSWERED | (knows ? 0 : ST_WIN_UNKNOWN)));
        if (r.cl() == FKT_PRESENT) r.dx = QM_PRESENCE_REPLY;
    }
    pc::jump_to(g_win->previous, r);
}

// Hooks the stand-in on the machine's INT 15h (before or after the controller).
void hook_win_side(sim::Machine& m, WinSide& w) {
    g_win = &w;
    w.previous = m.vector(0x15);
    m.set_vector(0x15, pc::make_entry(&win_side_handler));
}

TEST(DriverApi, InitialState) {
    Controller c;
    pc::Regs state = c.call(FKT_GET_STATE);
    EXPECT_EQ(state.dx, 0);
    EXPECT_EQ(state.di, 0);
    EXPECT_EQ(c.call(FKT_LAST_PLAY).dl(), 0);
    EXPECT_EQ(c.state().bPruefen, 0);
    EXPECT_EQ(c.state().nouser, 0);
}

TEST(DriverApi, PresenceAndSegment) {
    Controller c;
    pc::Regs r = c.call(FKT_PRESENT);
    EXPECT_EQ(r.dx, QM_PRESENCE_REPLY);
    EXPECT_EQ(r.ch(), 0x01);
    EXPECT_EQ(r.cl(), FKT_PRESENT);
    EXPECT_EQ(c.call(FKT_GET_SEGMENT).es, c.resident().code_seg);
    int installed = -1;
    c.client([&] {
        installed = ISQMINST();
        return 0;
    });
    EXPECT_EQ(installed, QMTSR);
}

TEST(DriverApi, NoControllerAnswers) {
    sim::Pc pc;
    int installed = -1;
    int16_t result = 0;
    pc.add_program("CLIENT", [&] {
        installed = ISQMINST();
        result = QMFKTI15(FKT_CHECK_ON, 0, 0);
        return 0;
    });
    pc.run("CLIENT");
    EXPECT_EQ(installed, QMNONE);
    EXPECT_LT(result, 0);
    EXPECT_EQ(uint16_t(result), 0xFF00);
}

TEST(DriverApi, UnknownFunctionSetsBit3Only) {
    Controller c;
    for (uint8_t f : {FKT_WIN_PLAY, FKT_WIN_SHUTDOWN, FKT_WIN_LOADED, uint8_t(0), uint8_t(4), uint8_t(255)}) {
        pc::Regs r = c.call(f, 0x1234, 0x5678);
        EXPECT_EQ(r.ch(), 0x09) << int(f);
        EXPECT_EQ(r.dx, 0x1234);
        EXPECT_EQ(r.di, 0x5678);
    }
    EXPECT_EQ(c.fkt(FKT_WIN_LOADED), 0);  // alone, a function only the other side knows reads as success
}

TEST(DriverApi, OtherCallsPassUntouched) {
    Controller c;
    Spy behind(c.m(), 0x15);  // hooked after the controller: sees the call first
    // The BIOS answers AH=4Fh by setting CF and nothing else.
    struct Case {
        uint16_t ax, bx;
    };
    for (Case k : {Case{0x4F00, 0x1234}, Case{0x4F1E, QM_SIGNATURE}, Case{0x4F9E, 0}}) {
        pc::Regs got{};
        c.client([&] {
            pc::Regs r{};
            r.ax = k.ax, r.bx = k.bx, r.cx = 0x0001, r.dx = 0x2222, r.di = 0x3333;
            pc::int86(0x15, r);
            got = r;
            return 0;
        });
        EXPECT_EQ(got.ax, k.ax);
        EXPECT_EQ(got.bx, k.bx);
        EXPECT_EQ(got.cx, 0x0001);
        EXPECT_EQ(got.dx, 0x2222);
        EXPECT_EQ(got.di, 0x3333);
        EXPECT_TRUE(got.carry());
    }
}

TEST(DriverApi, CallIsPassedOnAfterTheAnswer) {
    Controller c(Options{.spies_before = {0x15}});
    Spy& behind = *c.spies_before.at(0);  // the handler the controller passes calls on to
    behind.calls.clear();                  // the installation's own detection call
    c.client([&] {
        pc::Regs r{};
        r.ax = QM_API_AX, r.bx = QM_SIGNATURE, r.cx = pc::word(0xA0, FKT_CHECK_ON), r.dx = 0x2222, r.di = 0x3333;
        r.si = 0x4444, r.bp = 0x5555, r.ds = 0x6666, r.es = 0x7777;
        r.flags = pc::FLAG_CF;
        pc::int86(0x15, r);
        return 0;
    });
    ASSERT_EQ(behind.calls.size(), 1u);
    const pc::Regs& seen = behind.calls[0];
    EXPECT_EQ(seen.ch(), 0xA1);  // the other side's nibble kept, the low one replaced
    EXPECT_FALSE(seen.carry());
    EXPECT_EQ(seen.dx, 0x2222);
    EXPECT_EQ(seen.di, 0x3333);
    EXPECT_EQ(seen.si, 0x4444);
    EXPECT_EQ(seen.bp, 0x5555);
    EXPECT_EQ(seen.ds, 0x6666);
    EXPECT_EQ(seen.es, 0x7777);
}

TEST(DriverApi, BothControllersAnswer) {
    for (bool win_hooked_first : {true, false}) {
        WinSide w{{}, {FKT_PRESENT, FKT_CHECK_ON, FKT_WIN_LOADED}};
        Options o;
        if (win_hooked_first) o.before_install = [&](sim::Machine& m) { hook_win_side(m, w); };
        Controller c(o);
        if (!win_hooked_first) hook_win_side(c.m(), w);
        int installed = -1;
        std::vector<int16_t> results;
        c.client([&] {
            installed = ISQMINST();
            results.push_back(QMFKTI15(FKT_CHECK_ON, 0, 0));    // both know it
            results.push_back(QMFKTI15(FKT_WIN_LOADED, 0, 0));  // only the other side knows it
            results.push_back(QMFKTI15(FKT_SET_MOUSE, 0, 0));   // only the controller knows it
            results.push_back(QMFKTI15(77, 0, 0));              // nobody knows it
            return 0;
        });
        EXPECT_EQ(installed, QMBOTH) << win_hooked_first;
        EXPECT_EQ(results, (std::vector<int16_t>{0, 0, 0, int16_t(0xFF00)})) << win_hooked_first;
        EXPECT_EQ(c.call(FKT_PRESENT).ch(), 0x11) << win_hooked_first;
    }
}

}  // namespace
