// The configuration program's views in a dialog on the virtual PC: a test
// program whose globals are the DialogData record loads the texts, builds a
// dialog and runs it; the test types real keys (port 60h, IRQ 1, BIOS) or
// hands key events to the program directly, and looks at the views, the
// record and the screen while the program waits for input.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "dialog/program_data.h"
#include "dialog/statuszeile.h"
#include "dialog/texts.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "tests/dialog/program_input.h"
#include "tests/dialog/screen_text.h"
#include "tv/tv.h"

namespace dialogtest {

constexpr char TEXT_FILE[] = "C:\\QM\\@QM$OUT1.DAT";

// One 90-byte record of the text file.
inline std::string text_record(const std::string& text) {
    std::string r(90, '\0');
    size_t n = std::min<size_t>(text.size(), 79);
    r[0] = char(n);
    r.replace(2, n, text.substr(0, n));
    return r;
}

// Records 0 to `last`: "Text n" unless `texts` has one.
inline std::string text_file(const std::map<int, std::string>& texts = {}, int last = 240) {
    std::string f;
    for (int n = 0; n <= last; ++n) {
        auto it = texts.find(n);
        f += text_record(it != texts.end() ? it->second : "Text " + std::to_string(n));
    }
    return f;
}

// The application's status line as the program builds it.
class TestApp : public tv::TApplication {
public:
    TestApp() : TProgInit(&TestApp::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {
        helpCtx = 1005;
    }
    static tv::TStatusLine* initStatusLine(tv::TRect r) {
        using namespace tv;
        r.a.y = r.b.y - 1;
        return new dialog::StatusZeile(
            r, *new TStatusDef(1000, 1001) + *new TStatusItem(nullptr, kbF10, cmMenu) + *new TStatusDef(1002, 1005) +
                   *new TStatusItem("~Alt-X~ Quit", kbAltX, cmQuit) + *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                   *new TStatusItem(nullptr, kbF10, cmMenu) + *new TStatusDef(1006, 0xFFFF) +
                   *new TStatusItem("~F1~ Help", kbF1, cmHelp) + *new TStatusItem(nullptr, kbF10, cmMenu));
    }
};

// A small code table: letters by make code, the modifier names in slots 0 to 5.
inline void fill_codes(up::CodeTable& t) {
    std::memset(&t, 0, sizeof t);
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) t.CodeTab[first[r] + i] = uint16_t(uint8_t(rows[r][i]));
    const char* names[] = {"RShift", "LShift", "RAlt", "LAlt", "RCtrl", "LCtrl"};
    for (int i = 0; i < 6; ++i) std::strcpy(t.TaBez[i], names[i]);
    t.CodeTab[0x36] = 256 + 0, t.CodeTab[0x2A] = 256 + 1, t.CodeTab[0x38] = 256 + 3, t.CodeTab[0x1D] = 256 + 5;
}

class DialogTest : public ::testing::Test {
protected:
    using Build = std::function<void(tv::TDialog&)>;

    DialogTest() { pc.put_file(TEXT_FILE, text_file()); }
    ~DialogTest() override {
        if (!pc.finished()) close();
    }

    // Starts the program with `tkrit` as the key criteria; `build` inserts the
    // views into the dialog, which then runs until close().
    void open(Build build, uint16_t tkrit = dialog::TKRIT_DEFAULT) {
        pc.add_program(
            "VIEWS",
            [this, build, tkrit] {
                dialog::DialogData& dd = dialog::data();
                d = &dd;
                std::strcpy(dd.strOutNam, TEXT_FILE);
                loaded = dialog::LoadTexts(dd);
                dd.TKrit = tkrit;
                dd.mask = dialog::CAPTURE_MASK;
                fill_codes(dd.codes);
                tv::TProgram::setEventSource(&input);
                auto* app = new TestApp;
                auto* dlg = new tv::TDialog(tv::TRect(2, 1, 72, 21), "Keys");
                build(*dlg);
                result = tv::TProgram::deskTop->execView(dlg);
                tv::destroy(dlg);
                hookedAfter = dd.hook.hooked;
                tv::destroy(app);
                tv::TProgram::setEventSource(nullptr);
                d = nullptr;
                return 0;
            },
            uint16_t(sizeof(dialog::DialogData) + 256));
        pc.start("VIEWS");
        settle();  // the status line follows the focus at the program's first idle moment
        ASSERT_EQ(loaded, 0);
        ASSERT_FALSE(pc.finished());
    }
    // Ends the dialog with cmCancel and lets the program end.
    void close() {
        tv::TEvent e;
        e.what = tv::evCommand;
        e.message.command = tv::cmCancel;
        input.events.push_back(e);
        settle();
        EXPECT_TRUE(pc.finished());
    }
    void settle() {
        pc.advance_ms(100);
        pc.run_until_idle();
    }

    // Real keys, through the keyboard controller and the BIOS.
    void keys(const char* chord) {
        ASSERT_EQ(sim::press_keys(pc.machine(), chord), 0) << chord;
        settle();
    }
    void down(const char* chord) {
        ASSERT_EQ(sim::keys_down(pc.machine(), chord), 0) << chord;
        settle();
    }
    void up(const char* chord) {
        ASSERT_EQ(sim::keys_up(pc.machine(), chord), 0) << chord;
        settle();
    }
    void type(const char* text) {
        ASSERT_EQ(sim::type_text(pc.machine(), text), 0) << text;
        settle();
    }
    // A key-down event handed to the program without the keyboard.
    void inject(tv::ushort keyCode) {
        tv::TEvent e;
        e.what = tv::evKeyDown;
        e.keyDown.keyCode = keyCode;
        e.keyDown.controlKeyState = 0;
        input.events.push_back(e);
        settle();
    }
    // Runs `f` inside the program, where its data record and the kit are at hand.
    void inProgram(std::function<void()> f) {
        input.actions.push_back(std::move(f));
        settle();
    }

    std::string row(int y) { return dialogtest::screenRow(pc.machine(), y); }
    bool shows(const std::string& text) { return dialogtest::screenShows(pc.machine(), text); }
    bool dialogOpen() { return !pc.finished() && result == 0xFFFF; }

    sim::Pc pc;
    ProgramInput input;
    dialog::DialogData* d = nullptr;  // the program's record while it runs
    int loaded = -1;
    tv::ushort result = 0xFFFF;
    uint16_t hookedAfter = 0xFFFF;
};

}  // namespace dialogtest
