// The screen around the login popup: where the window lies in each text
// mode, its shadow, and the graphics modes with their temporary file and
// the strip; every cell and pixel put back afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/bios.h"

#include "sim/dos/dos.h"
#include "sim/video/mouse.h"
#include "sim/video/screen.h"
#include "tests/tsr/login_fixture.h"

using namespace logintest;

namespace {

constexpr uint8_t SPACE = 0x39;

struct Layout {
    uint8_t mode;
    int top, left, height, width;
    int name_row, name_col;  // where the typed name appears
};

uint8_t shadowed(uint8_t attr) {
    uint8_t fore = attr & 0x0F;
    return (fore <= 6 || fore == 8) ? 0x00 : 0x08;
}

TEST(Screen, TextModeWindowAndShadow) {
    const Layout cases[] = {
        {3, 9, 15, 5, 50, 10, 34},  // 80 columns: the input behind its prompt
        {7, 9, 15, 5, 50, 10, 34},
        {1, 9, 5, 10, 30, 13, 8},   // 40 columns: the input below its prompt
    };
    for (const Layout& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(k.mode);
        const int columns = sim::screen_columns(p.m());
        const auto before = p.cells();
        auto was = [&](int r, int c) { return before[size_t(r * columns + c)]; };
        p.press(SPACE);
        const auto open = p.cells();
        auto now = [&](int r, int c) { return open[size_t(r * columns + c)]; };
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < columns; ++c) {
                bool inside = r >= k.top && r < k.top + k.height && c >= k.left && c < k.left + k.width;
                bool shadow = (c == k.left + k.width && r > k.top && r < k.top + k.height) ||
                              (r == k.top + k.height && c > k.left && c <= k.left + k.width);
                if (inside) {
                    EXPECT_EQ(now(r, c).attr, 0x70) << int(k.mode) << " " << r << "," << c;
                } else if (shadow) {
                    EXPECT_EQ(now(r, c).ch, was(r, c).ch) << int(k.mode) << " " << r << "," << c;
                    EXPECT_EQ(now(r, c).attr, shadowed(was(r, c).attr)) << int(k.mode) << " " << r << "," << c;
                } else {
                    EXPECT_EQ(now(r, c), was(r, c)) << int(k.mode) << " " << r << "," << c;
                }
            }
        }
        p.type("anna");
        EXPECT_EQ(p.text_at(k.name_row, k.name_col, 4), "anna") << int(k.mode);
        EXPECT_EQ(p.text_at(k.name_row, k.name_col - 1, 1), "\x1A") << int(k.mode);
        p.type("\rsecret\r");
        EXPECT_EQ(p.cells(), before) << int(k.mode);
        EXPECT_EQ(p.state().sperre, 0) << int(k.mode);
    }
}

TEST(Screen, WindowOnTheActivePage) {
    LoginPc p;
    ASSERT_EQ(p.log_off(), 0);
    p.pc.add_program("PAGE2", [] {
        pc::Regs r{};
        r.ax = 0x0502;  // show page 2
        pc::int86(0x10, r);
        for (;;) pc::bios_read_key();
        return 0;
    });
    p.pc.start("PAGE2");
    const auto before = p.cells();
    p.press(SPACE);
    EXPECT_TRUE(p.window_open());
    p.type("\r");
    EXPECT_EQ(p.cells(), before);
}

// Mode 12h: 16-pixel characters, 30 rows; the window from row 12, column 15.
constexpr int PIXEL_TOP = 12 * 16, PIXEL_LEFT = 15 * 8, PIXEL_WIDTH = 50 * 8, PIXEL_BOTTOM = PIXEL_TOP + 5 * 16;

TEST(Screen, GraphicsWindowKeepsThePixelsInATemporaryFile) {
    LoginPc p;
    for (char c : {'A', 'B', 'C'}) p.pc.put_file(std::string("C:\\QM#") + c + ".TMP", std::string("kept ") + c);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(0x12);
    const sim::ScreenPixels before = sim::screen_pixels(p.m());
    p.press(SPACE);

    const sim::ScreenPixels open = sim::screen_pixels(p.m());
    const uint8_t frame = p.state().byAtt;
    EXPECT_EQ(frame, 1);  // the colour at the cursor (0) is the cleared window's own
    int top = PIXEL_TOP + 5, bottom = PIXEL_BOTTOM - 5, left = PIXEL_LEFT + 5, right = PIXEL_LEFT + PIXEL_WIDTH - 5;
    for (int x = left; x <= right; ++x) {
        EXPECT_EQ(open.at(x, top), frame) << x;
        EXPECT_EQ(open.at(x, bottom), frame) << x;
    }
    for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(open.at(left, y), frame) << y;
        EXPECT_EQ(open.at(right, y), frame) << y;
        EXPECT_EQ(open.at(left - 1, y), 0) << y;  // cleared around the frame
    }
    EXPECT_NE(p.row(13).find("Name:"), std::string::npos);
    // 81 rows of 400 pixels, one byte each: seven 5000-byte blocks.
    EXPECT_EQ(p.pc.file("C:\\QM#D.TMP").value_or("").size(), 35000u);
    EXPECT_EQ(p.pc.file("C:\\QM#D.TMP")->substr(0, 400), std::string(before.colour.begin() + PIXEL_TOP * 640 + PIXEL_LEFT,
                                                                      before.colour.begin() + PIXEL_TOP * 640 + PIXEL_LEFT + 400));

    p.type("anna\rsecret\r");
    EXPECT_EQ(sim::screen_pixels(p.m()).colour, before.colour);
    EXPECT_FALSE(p.pc.exists("C:\\QM#D.TMP"));
    for (char c : {'A', 'B', 'C'})
        EXPECT_EQ(p.pc.file(std::string("C:\\QM#") + c + ".TMP"), std::string("kept ") + c) << c;
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(p.state().iFehDat, 0);
}

TEST(Screen, GraphicsModesSaveAndRestoreTheirWindow) {
    struct Case {
        uint8_t mode;
        size_t file_bytes;  // whole 5000-byte blocks of (rows + 1) x width pixels
        int prompt_row;
    };
    const Case cases[] = {
        {0x13, 20000, 9},  // 320 wide: the narrow window, 81 rows of 240 pixels
        {0x04, 20000, 9},
        {0x0E, 20000, 10},  // 41 rows of 400
        {0x10, 30000, 10},  // 14-pixel characters: 71 rows of 400
    };
    for (const Case& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(k.mode);
        const sim::ScreenPixels before = sim::screen_pixels(p.m());
        p.press(SPACE);
        EXPECT_EQ(p.pc.file("C:\\QM#A.TMP").value_or("").size(), k.file_bytes) << int(k.mode);
        EXPECT_NE(p.row(k.prompt_row).find("Name:"), std::string::npos) << int(k.mode);
        p.type("\r");
        EXPECT_EQ(sim::screen_pixels(p.m()).colour, before.colour) << int(k.mode);
        EXPECT_FALSE(p.pc.exists("C:\\QM#A.TMP")) << int(k.mode);
    }
}

struct StripCase {
    const char* what;
    void (*fault)(sim::DosFaults&);
    int16_t error;  // recorded in iFehDat
};

TEST(Screen, StripWhenNoTemporaryFileCanBeWritten) {
    const StripCase cases[] = {
        {"read-only drive", [](sim::DosFaults& f) { f.read_only = true; }, 19},
        {"full drive", [](sim::DosFaults& f) { f.disk_full = true; }, -1},  // the first block comes out short
        {"every name taken", nullptr, 0},
    };
    for (const StripCase& k : cases) {
        LoginPc p;
        if (!k.fault)
            for (char c = 'A'; c <= 'Z'; ++c) p.pc.put_file(std::string("C:\\QM#") + c + ".TMP", "x");
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(0x12);
        const sim::ScreenPixels before = sim::screen_pixels(p.m());
        if (k.fault) k.fault(p.pc.dos().faults);
        p.press(SPACE);
        EXPECT_EQ(p.state().iFehDat, k.error) << k.what;
        EXPECT_NE(p.row(28).find("Name:"), std::string::npos) << k.what;  // the last row but one
        EXPECT_EQ(p.row(13).find("Name:"), std::string::npos) << k.what;
        if (k.fault) {
            EXPECT_FALSE(p.pc.exists("C:\\QM#A.TMP")) << k.what;
        }
        p.type("anna\r");
        EXPECT_EQ(p.row(28).find("anna"), std::string::npos) << k.what;  // the strip is cleared for the password
        EXPECT_NE(p.row(28).find("Password:"), std::string::npos) << k.what;
        p.type("wrong\r");
        EXPECT_NE(p.row(28).find("Wrong password."), std::string::npos) << k.what;
        EXPECT_NE(p.row(28).find("Press a key (strip)"), std::string::npos) << k.what;
        p.press(SPACE);
        EXPECT_EQ(sim::screen_pixels(p.m()).colour, before.colour) << k.what;  // all 17 pixel rows of the strip
        EXPECT_EQ(p.state().sperre, 1) << k.what;
    }
}

TEST(Screen, StripAfterAHotKeyLockAsksOnlyThePassword) {
    LoginPc p;
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(0x12);
    p.pc.dos().faults.read_only = true;
    p.state().session = 1;  // as after a login and a lock by function 28
    p.state().iUserL = 4;
    std::memcpy(p.state().byUser, "anna", 4);
    p.press(SPACE);
    EXPECT_NE(p.row(28).find("Password:"), std::string::npos);
    EXPECT_EQ(p.row(28).find("anna"), std::string::npos);  // no name is shown on the strip
    p.type("secret\r");
    EXPECT_EQ(p.state().sperre, 0);
}

TEST(Screen, MouseCursorIsBackAsItWasAfterTheWindowAndTheStrip) {
    struct Case {
        const char* what;
        uint8_t mode;
        bool read_only;
        bool shown_while_open;  // the window shows the cursor, the strip keeps it hidden
    };
    const Case cases[] = {
        {"text window", 3, false, true},
        {"graphics window", 0x12, false, true},
        {"strip", 0x12, true, false},
    };
    for (const Case& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(k.mode);
        p.m().mouse->cursor_level = 0;  // the program shows the mouse cursor
        p.pc.dos().faults.read_only = k.read_only;
        p.press(SPACE);
        EXPECT_EQ(sim::mouse_cursor_shown(p.m()), k.shown_while_open) << k.what;
        p.type("\r");
        EXPECT_EQ(p.m().mouse->cursor_level, 0) << k.what;
    }
}

TEST(Screen, RestoreFailureIsRecordedAndTheFileKept) {
    LoginPc p;
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(0x12);
    p.press(SPACE);
    ASSERT_TRUE(p.pc.exists("C:\\QM#A.TMP"));
    p.pc.dos().faults.fail_read = 2;  // the second block cannot be read back
    p.type("\r");
    EXPECT_EQ(p.state().iFehDat, 100 + 30);
    EXPECT_TRUE(p.pc.exists("C:\\QM#A.TMP"));
}

}  // namespace
