// The popup over graphics screens the other tests do not draw (display pages
// other than 0, all 256 colours, the CGA modes), and removal or detection
// next to other programs on the controller's vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/harness.h"
#include "sim/video/screen.h"
#include "tests/tsr/login_fixture.h"
#include "up/qmfkti15.h"

using namespace logintest;

namespace {

constexpr uint8_t SPACE = 0x39;
constexpr uint16_t ESC_KEY = 0x011B;

void put_pixel(uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
    pc::Regs r{};
    r.ax = pc::word(0x0C, colour);
    r.bx = pc::word(page, 0);
    r.cx = x;
    r.dx = y;
    pc::int86(0x10, r);
}

struct GraphicsScreen {
    uint8_t mode, page;
    int width, height, colours;
};

// A program that sets the mode, shows `page`, covers it with every colour the
// mode has and waits for Esc with the cursor at row 3, column 7.
void start_painter(LoginPc& p, GraphicsScreen s) {
    p.pc.add_program("PAINTER", [s] {
        pc::bios_set_mode(s.mode);
        pc::Regs r{};
        r.ax = pc::word(0x05, s.page);
        pc::int86(0x10, r);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                put_pixel(s.page, uint16_t(x), uint16_t(y), uint8_t((x * 7 + y * 3) % s.colours));
        pc::bios_set_cursor(s.page, 3, 7);
        while (pc::bios_read_key() != ESC_KEY) {
        }
        return 0;
    });
    p.pc.start("PAINTER");
}

TEST(PopupScreen, GraphicsPagesAndColoursComeBackExactly) {
    struct Case {
        const char* what;
        GraphicsScreen screen;
        bool read_only;  // no temporary file: the strip
    };
    const Case cases[] = {
        {"256 colours, window", {0x13, 0, 320, 200, 256}, false},
        {"256 colours, strip", {0x13, 0, 320, 200, 256}, true},
        {"EGA page 1, window", {0x10, 1, 640, 350, 16}, false},
        {"EGA page 1, strip", {0x10, 1, 640, 350, 16}, true},
        {"320 x 200 x 16 page 3, window", {0x0D, 3, 320, 200, 16}, false},
        {"320 x 200 x 16 page 3, strip", {0x0D, 3, 320, 200, 16}, true},
        {"CGA 4 colours, strip", {0x04, 0, 320, 200, 4}, true},
        {"CGA 2 colours, window", {0x06, 0, 640, 200, 2}, false},
        {"CGA 2 colours, strip", {0x06, 0, 640, 200, 2}, true},
    };
    for (const Case& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        start_painter(p, k.screen);
        const sim::ScreenPixels before = sim::screen_pixels(p.m());
        const sim::ScreenCursor cursor = sim::screen_cursor(p.m());
        p.pc.dos().faults.read_only = k.read_only;
        p.press(SPACE);
        EXPECT_TRUE(sim::screen_contains(p.m(), "Name:")) << k.what;
        EXPECT_EQ(p.state().bStrip, k.read_only ? 1 : 0) << k.what;
        p.type("anna\rsecret\r");
        EXPECT_EQ(p.state().sperre, 0) << k.what;
        EXPECT_TRUE(sim::screen_pixels(p.m()).colour == before.colour) << k.what;
        const sim::ScreenCursor now = sim::screen_cursor(p.m());
        EXPECT_EQ(now.row, cursor.row) << k.what;
        EXPECT_EQ(now.col, cursor.col) << k.what;
        EXPECT_FALSE(p.pc.exists("C:\\QM#A.TMP")) << k.what;
    }
}

// ---- other programs on the controller's vectors

pc::FarPtr g_previous[256];

template <uint8_t N>
void pass_on(pc::Regs& r) {
    pc::jump_to(g_previous[N], r);
}

// A Windows-side controller stand-in: answers function 1 in its own nibble only.
void windows_side(pc::Regs& r) {
    if (r.ax == up::QM_API_AX && r.bx == up::QM_SIGNATURE) {
        r.set_ch(uint8_t((r.ch() & 0x0F) | up::ST_WIN_ANSWERED));
        if (r.cl() == up::FKT_PRESENT) r.dx = up::QM_PRESENCE_REPLY;
    }
    pc::jump_to(g_previous[0x15], r);
}

class Neighbours {
public:
    Neighbours() {
        app::register_deliverables();
        pc.put_file("C:\\QM\\USERS.DAT", std::string(128, 'u'));
        pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
    }
    sim::Pc pc;
    int qm_tsr(const std::string& args) { return pc.run("C:\\QM\\QM_TSR.EXE " + args); }
    int install() { return qm_tsr("@s C:\\QM\\USERS.DAT C:\\QM\\@QM$OUT1.DAT"); }
    // A resident program that puts `handler` on vector n.
    int hook(uint8_t n, pc::Handler handler) {
        pc.add_program("HOOK", [n, handler] {
            g_previous[n] = pc::dos_get_vector(n);
            pc::dos_set_vector(n, pc::make_entry(handler));
            pc::dos_keep_resident(0, 0x100);
            return 0;
        });
        return pc.run("HOOK");
    }
    std::vector<pc::FarPtr> vectors() {
        std::vector<pc::FarPtr> v;
        for (uint8_t n : {0x08, 0x09, 0x13, 0x15, 0x28}) v.push_back(pc.machine().vector(n));
        return v;
    }
    size_t controllers() {
        size_t n = 0;
        for (auto& inst : pc.dos().instances) n += inst->resident && inst->program->name == "QM_TSR";
        return n;
    }
};

TEST(PopupLifecycle, RemovalRefusedWhicheverVectorWasTakenOver) {
    const std::pair<uint8_t, pc::Handler> cases[] = {
        {0x08, &pass_on<0x08>}, {0x13, &pass_on<0x13>}, {0x15, &pass_on<0x15>}, {0x28, &pass_on<0x28>}};
    for (auto [n, handler] : cases) {
        Neighbours t;
        ASSERT_EQ(t.install(), 0);
        ASSERT_EQ(t.hook(n, handler), 0);
        const auto before = t.vectors();
        EXPECT_EQ(t.qm_tsr("@e"), 3) << int(n);
        EXPECT_EQ(t.vectors(), before) << int(n);
        EXPECT_EQ(t.controllers(), 1u) << int(n);
        EXPECT_EQ(t.install(), 2) << int(n);  // still found resident
    }
}

TEST(PopupLifecycle, WindowsSideControllerAloneIsNotAResidentCopy) {
    Neighbours t;
    ASSERT_EQ(t.hook(0x15, &windows_side), 0);
    EXPECT_EQ(t.qm_tsr("@e"), 4);
    EXPECT_EQ(t.install(), 0);
    EXPECT_EQ(t.controllers(), 1u);
    EXPECT_EQ(t.install(), 2);
    EXPECT_EQ(t.qm_tsr("@e"), 0);
    EXPECT_EQ(t.controllers(), 0u);
}

}  // namespace
