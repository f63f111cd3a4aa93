// QM_DIALO itself on the virtual PC: C:\QM holds the text file, the code
// table and the help file built from data/help/qm_help.txt, PATH names C:\QM.
// The test types real keys or hands events to the program, runs code inside
// it (where its record and the kit are at hand) and reads the screen.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "dialog/image.h"
#include "dialog/program_data.h"
#include "sim/dos/programs.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "tests/dialog/program_input.h"
#include "tests/dialog/screen_text.h"
#include "tv/helpcompiler.h"
#include "tv/tv.h"

namespace shelltest {

constexpr char TEXT_FILE[] = "C:\\QM\\@QM$OUT1.DAT";
constexpr char CODE_FILE[] = "C:\\QM\\CODE.DAT";
constexpr char HELP_FILE[] = "C:\\QM\\QM_HELP.HLP";
constexpr char OPTIONS_FILE[] = "C:\\QM\\@QM$OPTI.DAT";
constexpr char USER_FILE[] = "C:\\QM\\@QM$USER.DAT";

// Records 0 to `last` of a text file: "Text n" unless `texts` has one.
inline std::string text_file(const std::map<int, std::string>& texts = {}, int last = 240) {
    std::string f;
    for (int n = 0; n <= last; ++n) {
        auto it = texts.find(n);
        std::string t = it != texts.end() ? it->second : "Text " + std::to_string(n);
        std::string r(90, '\0');
        size_t len = std::min<size_t>(t.size(), 79);
        r[0] = char(len);
        r.replace(2, len, t.substr(0, len));
        f += r;
    }
    return f;
}

inline std::string program_help() {
    std::ifstream in("data/help/qm_help.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::string out, error;
    EXPECT_TRUE(tv::compileHelp(source.str(), out, error)) << error;
    return out;
}

// Input of the program: code to run inside it, events handed over, then the
// PC's keyboard and mouse.
using ShellInput = dialogtest::ProgramInput;

class Shell {
public:
    Shell() {
        sim::programs().add("QM_DIALO", dialog::qm_dialo_image);
        sim::set_root_environment(pc.machine(), {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\QM"});
        pc.install_program("C:\\QM\\QM_DIALO.EXE", "QM_DIALO");
        pc.put_file(TEXT_FILE, text_file());
        pc.put_file(CODE_FILE, std::string(656, '\0'));
        pc.put_file(HELP_FILE, program_help());
        tv::TProgram::setEventSource(&input);
    }
    ~Shell() {
        if (started && !pc.finished()) quit();
        tv::TProgram::setEventSource(nullptr);
    }

    // Runs the program to its end; its exit code.
    int runToEnd() { return pc.run("QM_DIALO"); }
    // Starts it and lets it reach its event loop.
    void start() {
        pc.start("QM_DIALO");
        started = true;
        settle();
        ASSERT_FALSE(pc.finished()) << "exit code " << pc.exit_code();
    }
    void quit() {
        command(tv::cmQuit);
        EXPECT_TRUE(pc.finished());
    }
    // Until the program has asked for input three times more: the machine can
    // look idle while the program still works through what an event started
    // (a help window reads its file); the status line follows at the next
    // idle moment, and the screen is drawn before each request.
    void settle() {
        int target = input.polls + 3;
        for (int i = 0; i < 100 && input.polls < target && !pc.finished(); ++i) {
            pc.advance_ms(20);
            pc.run_until_idle();
        }
    }
    void removeFile(const std::string& dos_path) {
        std::filesystem::remove(sim::resolve_path(pc.machine(), dos_path).host);
    }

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
    // Both Shift keys: the focus leaves a key field.
    void shiftChord() {
        down("lshift");
        down("rshift");
        up("rshift");
        up("lshift");
    }
    void type(const std::string& text) {
        ASSERT_EQ(sim::type_text(pc.machine(), text), 0) << text;
        settle();
    }
    void event(const tv::TEvent& e) {
        input.events.push_back(e);
        settle();
    }
    void command(tv::ushort cmd) {
        tv::TEvent e;
        e.what = tv::evCommand;
        e.message.command = cmd;
        e.message.infoPtr = nullptr;
        event(e);
    }
    void mouseDown(int x, int y, tv::uchar buttons) {
        tv::TEvent e;
        e.what = tv::evMouseDown;
        e.mouse.where = tv::TPoint{x, y};
        e.mouse.buttons = buttons;
        e.mouse.eventFlags = 0;
        e.mouse.controlKeyState = 0;
        event(e);
        e.what = tv::evMouseUp;
        event(e);
    }
    // Runs `f` inside the program; a modal box `f` opens keeps running, and
    // `f` returns when the box is closed.
    void inProgram(std::function<void()> f) {
        input.actions.push_back(std::move(f));
        settle();
    }

    std::string row(int y) { return dialogtest::screenRow(pc.machine(), y); }
    bool shows(const std::string& text) { return dialogtest::screenShows(pc.machine(), text); }
    // The status line without its trailing blanks.
    std::string statusText() {
        std::string s = row(24);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // Help windows on the screen, counted inside the program.
    int helpWindows() {
        int n = -1;
        inProgram([&n] {
            n = 0;
            for (tv::TView* v : tv::TProgram::application->subViews())
                if (dynamic_cast<tv::THelpWindow*>(v)) ++n;
        });
        return n;
    }

    sim::Pc pc;
    ShellInput input;
    bool started = false;
};

class ShellTest : public ::testing::Test, public Shell {};

}  // namespace shelltest
