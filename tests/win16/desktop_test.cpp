// The session with its own programs, as qmpc's drive has them: the desktop's
// launcher, QM_WIN started from WIN.INI, TEXTWIN and the probe.
#include <cstring>
#include <string>

#include "sim/dos/dos.h"
#include "sim/keyboard/input.h"
#include "sim/shell/shell.h"
#include "sim/video/screen.h"
#include "tests/win16/win_pc.h"
#include "up/codstr.h"
#include "up/eidaform.h"
#include "up/eidawrit.h"
#include "up/isqminst.h"
#include "up/iswinakt.h"
#include "up/makeind0.h"
#include "up/qmfkti15.h"
#include "up/userdat.h"
#include "win16/win_ini.h"

namespace {

using namespace win16;
using win16::testing::memory_blocks;
using win16::testing::vector_table;

// A user file with one user, name and password scrambled as the file keeps them.
std::string user_file(const std::string& name, const std::string& password) {
    up::UserDat d{};
    d.iUserLan = int16_t(name.size());
    d.iPassLan = int16_t(password.size());
    memcpy(d.UserNam, name.data(), name.size());
    memcpy(d.Password, password.data(), password.size());
    up::codstr(d.UserNam, d.Password, d.iUserLan, d.iPassLan);
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

class Desktop : public win16::testing::WinPc {
protected:
    void SetUp() override {
        sim::register_shell();
        pc.install_program("C:\\COMMAND.COM", "COMMAND");
        for (const char* name : {"LAUNCHER", "QM_WIN", "TEXTWIN", "WINPROBE", "QM_TSR"})
            pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
        pc.put_file("C:\\WINDOWS\\WIN.INI", default_win_ini());
        sim::set_root_environment(m(), {"PATH=C:\\QM;C:\\WINDOWS", "COMSPEC=C:\\COMMAND.COM"});
    }
    void with_dos_controller(const std::string& users = std::string(128, 'u')) {
        pc.put_file("C:\\QM\\@QM$USER.DAT", users);
        ASSERT_EQ(pc.run("C:\\QM\\QM_TSR.EXE @S C:\\QM\\@QM$USER.DAT C:\\QM\\OUT.DAT"), 0);
    }
    std::string screen() {
        std::string all;
        for (const auto& row : sim::screen_text(m())) all += row + "\n";
        return all;
    }
    bool on_screen(const std::string& text) { return screen().find(text) != std::string::npos; }
    void keys(const std::string& chord) {
        sim::press_keys(m(), chord);
        settle();
    }
    void type(const std::string& text) {
        sim::type_text(m(), text);
        settle();
    }
    void run_line(const std::string& command) {
        keys("Tab");
        type(command);
        keys("Enter");
    }
    HWND window(const std::string& cls, const std::string& title) { return session().find_window(cls, title); }
    uint16_t screen_cell(int row, int col) { return m().mem.read16(0xB8000u + uint32_t(row * 80 + col) * 2); }
};

TEST_F(Desktop, LauncherActiveAndQmWinShownWithoutActivation) {
    start("WIN");
    HWND launcher = window("LAUNCHER", "Programs");
    HWND qm_win = window("QM_WIN", "QM_WIN");
    ASSERT_NE(launcher, 0);
    ASSERT_NE(qm_win, 0);
    EXPECT_EQ(session().active(), launcher);
    EXPECT_EQ(session().focus(), launcher);
    EXPECT_TRUE(on_screen("DOS controller: absent"));
    EXPECT_TRUE(on_screen("Locking off: no user file"));
    EXPECT_TRUE(on_screen("Windows closed: 0"));
    EXPECT_TRUE(on_screen("TEXTWIN    text window"));
    EXPECT_TRUE(on_screen("Exit Windows"));
    EXPECT_EQ(screen_cell(1, 1) & 0xFF, 0xC9);  // the active launcher: double frame
    EXPECT_EQ(screen_cell(1, 38) & 0xFF, 0xDA);  // QM_WIN: single frame
}

TEST_F(Desktop, CtrlEscBringsTheLauncherToTheFrontAsTheTaskListDoes) {
    start("WIN");
    run_line("TEXTWIN");
    ASSERT_EQ(session().active(), window("TEXTWIN", "TEXTWIN"));
    keys("ctrl+Esc");
    EXPECT_EQ(session().active(), window("LAUNCHER", "Programs"));
    EXPECT_EQ(session().z_order().front(), window("LAUNCHER", "Programs"));
}

TEST_F(Desktop, RunLineStartsAProgramAndTheBottomLineShowsItsExitCode) {
    start("WIN");
    run_line("TEXTWIN");
    HWND textwin = window("TEXTWIN", "TEXTWIN");
    ASSERT_NE(textwin, 0);
    EXPECT_EQ(session().active(), textwin);
    EXPECT_EQ(session().window(session().focus())->parent, textwin);  // its field has the focus
    type("hello");
    EXPECT_TRUE(on_screen("hello"));
    auto field_box = session().window(session().focus());
    auto main_box = session().window(textwin);
    EXPECT_EQ(m().mem.read8(0x450), main_box->x + 1 + field_box->x + 5);  // the cursor after "hello"
    EXPECT_EQ(m().mem.read8(0x451), main_box->y + 1 + field_box->y);
    keys("alt+Tab");
    EXPECT_NE(session().active(), textwin);
    while (session().active() != textwin) keys("alt+Tab");
    keys("alt+F4");
    EXPECT_EQ(window("TEXTWIN", "TEXTWIN"), 0);
    EXPECT_TRUE(on_screen("TEXTWIN ended: 0"));
    HWND launcher = window("LAUNCHER", "Programs");
    for (int i = 0; i < 3 && session().active() != launcher; ++i) keys("alt+Tab");
    ASSERT_EQ(session().active(), launcher);
    run_line("NOSUCH");
    EXPECT_TRUE(on_screen("NOSUCH: error 2"));
    EXPECT_TRUE(on_screen("TEXTWIN ended: 0")) << "the last few lines stay";
}

TEST_F(Desktop, ALongRunLineShowsItsEndWithTheCursorInsideTheLauncher) {
    start("WIN");
    keys("Tab");
    type("QMW_SET C:\\QM\\NOFILE.EDA TEXTWIN abcdefghijklmnopqrstuvwxyz");
    auto box = session().window(window("LAUNCHER", "Programs"));
    int row = m().mem.read8(0x451);
    EXPECT_NE(screen().find("Run:  abcdefghijklmnopqrstuvwxyz"), std::string::npos) << screen();
    EXPECT_EQ(m().mem.read8(0x450), box->x + 1 + 6 + 27);  // right after the z, the last of 27 cells shown
    EXPECT_LT(m().mem.read8(0x450), box->x + box->width - 1);
    EXPECT_EQ(screen_cell(row, m().mem.read8(0x450) - 1) & 0xFF, 'z');
}

// Typing past the last row or past a full line loses nothing: the lines move
// up and a full line goes on in the next, with the cursor inside the window.
TEST_F(Desktop, TextwinKeepsEverythingTypedInSight) {
    start("WIN TEXTWIN");
    for (int i = 1; i <= 5; ++i) {
        type("line" + std::to_string(i));
        keys("Enter");
    }
    type("0123456789012345678901234567890123456789XYZ");
    auto box = session().window(window("TEXTWIN", "TEXTWIN"));
    auto inside = [&](int row) {
        std::string text;
        for (int col = 0; col < 38; ++col) text += char(screen_cell(box->y + 2 + row, box->x + 1 + col) & 0xFF);
        return text;
    };
    EXPECT_EQ(inside(0), "line3" + std::string(33, ' '));
    EXPECT_EQ(inside(2), "line5" + std::string(33, ' '));
    EXPECT_EQ(inside(3), "0123456789012345678901234567890123456 ");
    EXPECT_EQ(inside(4), "789XYZ" + std::string(32, ' '));
    EXPECT_EQ(m().mem.read8(0x450), box->x + 1 + 6);
    EXPECT_EQ(m().mem.read8(0x451), box->y + 2 + 4);
}

TEST_F(Desktop, AltF4ThenEnterEndsTheSessionWithBothControllersAsBefore) {
    with_dos_controller();
    auto vectors = vector_table(m());
    auto blocks = memory_blocks(m());
    start("WIN");
    keys("alt+F4");
    EXPECT_TRUE(on_screen("Exit Windows? Enter: yes  Esc: no"));
    keys("Esc");
    EXPECT_TRUE(session().running());
    EXPECT_FALSE(on_screen("Exit Windows?"));
    keys("alt+F4");
    keys("Enter");
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_FALSE(session().running());
    EXPECT_TRUE(session().hooks().empty());
    EXPECT_EQ(vector_table(m()), vectors);
    EXPECT_EQ(memory_blocks(m()), blocks);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
    EXPECT_EQ(m().stray_calls, 0);
}

TEST_F(Desktop, ProbeSeesBothControllersAndQmWinSeesTheDosController) {
    with_dos_controller();
    start("WIN WINPROBE");
    EXPECT_TRUE(on_screen("DOS controller: present"));
    EXPECT_TRUE(on_screen("ISQMINST: 3 (both)"));
    EXPECT_TRUE(on_screen("IsWinAkt: 3 (enhanced mode)"));
    keys("alt+F4");
    EXPECT_TRUE(on_screen("WINPROBE ended: 3"));
}

TEST_F(Desktop, ProbeSeesOnlyQmWinWithoutTheDosController) {
    start("WIN /S WINPROBE");
    EXPECT_TRUE(on_screen("ISQMINST: 2 (QM_WIN)"));
    EXPECT_TRUE(on_screen("IsWinAkt: 2 (standard mode)"));
}

TEST_F(Desktop, QmWinTypesTheWindowsMacroIntoTheActiveWindow) {
    start("WIN");
    run_line("WINPROBE /MACRO hello world");
    pc.advance(2 * sim::SECOND);
    settle();
    HWND textwin = window("TEXTWIN", "TEXTWIN");
    ASSERT_NE(textwin, 0);
    HWND field = session().focus();
    ASSERT_EQ(session().window(field)->parent, textwin);
    EXPECT_EQ(session().window(field)->lines.at(0).substr(0, 11), "hello world");
    EXPECT_EQ(session().diagnostics().refused_posts, 0);  // paced: no queue ran over
    EXPECT_TRUE(on_screen("Macro 11"));
}

TEST_F(Desktop, QmWinLocksOnFunction28AndItsLoginUnlocksBothControllers) {
    with_dos_controller(user_file("anna", "secret"));
    start("WIN");
    HWND launcher = window("LAUNCHER", "Programs");
    HWND qm_win = window("QM_WIN", "QM_WIN");
    run_line("WINPROBE /LOCK");
    EXPECT_TRUE(on_screen("Keyboard: locked"));
    EXPECT_EQ(session().active(), qm_win);
    EXPECT_EQ(session().focus(), qm_win);
    EXPECT_FALSE(session().window(launcher)->enabled);
    EXPECT_FALSE(session().window(window("WINPROBE", "WINPROBE"))->enabled);
    // An unknown user stays locked; the password is never shown.
    type("otto\r");
    type("secret\r");
    EXPECT_TRUE(on_screen("Unknown user or wrong password"));
    EXPECT_FALSE(on_screen("secret"));
    EXPECT_TRUE(on_screen("Keyboard: locked"));
    pc::Regs dos_state{};
    add_program("ASKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        dos_state = up::qm_int15(up::FKT_GET_STATE);
        return 0;
    });
    run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
    EXPECT_EQ(dos_state.dl(), 1);
    type("anna\r");
    type("secret\r");
    EXPECT_TRUE(on_screen("Keyboard: free"));
    EXPECT_TRUE(on_screen("User: anna"));
    EXPECT_TRUE(session().window(launcher)->enabled);
    run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
    EXPECT_EQ(dos_state.dl(), 0);  // the DOS controller, answering last, is unlocked too
    EXPECT_EQ(dos_state.di, 1);
}

TEST_F(Desktop, ASecondQmWinEndsAtOnce) {
    start("WIN");
    run_line("QM_WIN");
    EXPECT_TRUE(on_screen("QM_WIN ended: 1"));
    int windows = 0;
    for (HWND h : session().z_order()) windows += session().window(h)->class_name == "QM_WIN";
    EXPECT_EQ(windows, 1);
    int installed = -1;
    add_program("ASKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        installed = up::ISQMINST();
        return 0;
    });
    run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
    EXPECT_EQ(installed, up::QMWIN);
}

TEST_F(Desktop, ShutdownOnFunction95RemovesQmWinsWindowAndHandler) {
    pc.put_file("C:\\QM\\@QM$USER.DAT", user_file("anna", "secret"));
    start("WIN");
    HWND launcher = window("LAUNCHER", "Programs");
    int before = -1, after = -1;
    add_program("ASKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        before = up::QMFKTI15(up::FKT_WIN_SHUTDOWN, 0, 0);
        return 0;
    });
    run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(window("QM_WIN", "QM_WIN"), 0);
    EXPECT_TRUE(session().window(launcher)->enabled);
    EXPECT_EQ(session().exit_code("QM_WIN"), 0);
    add_program("ASKER2", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        after = up::QMFKTI15(up::FKT_PRESENT, 0, 0);
        return 0;
    });
    run([] { WinExec(GuestString("ASKER2"), SW_SHOWNORMAL); });
    EXPECT_LT(after, 0);  // nobody answers any more
}

class LockedDesktop : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        for (const char* name : {"SHUT_QMW", "QMW_BYE"}) pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
        with_dos_controller(user_file("anna", "secret"));
        start("WIN");
        launcher = window("LAUNCHER", "Programs");
        qm_win = window("QM_WIN", "QM_WIN");
        run_line("TEXTWIN");
        textwin = window("TEXTWIN", "TEXTWIN");
        ASSERT_NE(textwin, 0);
        run_line_at_launcher("QMW_BYE");
        ASSERT_TRUE(on_screen("Keyboard: locked"));
    }
    // From TEXTWIN back to the launcher, then a command on its Run line.
    void run_line_at_launcher(const std::string& command) {
        run([this] { SetActiveWindow(launcher); });
        run_line(command);
    }
    // The login is in front and has the keys; every other window is disabled.
    void expect_login_in_front(const std::string& after) {
        ASSERT_NE(window("QM_WIN", "QM_WIN"), 0) << after;
        EXPECT_TRUE(on_screen("Log in to unlock the keyboard:")) << after;
        EXPECT_EQ(session().active(), qm_win) << after;
        EXPECT_EQ(session().focus(), qm_win) << after;
        EXPECT_EQ(session().z_order().front(), qm_win) << after;
        for (HWND h : session().z_order())
            if (h != qm_win) EXPECT_FALSE(session().window(h)->enabled) << after << ": " << session().window(h)->title;
        EXPECT_EQ(textwin_text(), "") << after;
    }
    std::string textwin_text() { return win16::testing::textwin_text(session()); }
    pc::Regs dos_state() {
        pc::Regs state{};
        add_program("ASKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
            state = up::qm_int15(up::FKT_GET_STATE);
            return 0;
        });
        run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
        return state;
    }
    HWND launcher = 0, qm_win = 0, textwin = 0;
};

TEST_F(LockedDesktop, NoKeyLeavesTheLogin) {
    expect_login_in_front("the lock");
    for (const char* chord : {"alt+F4", "alt+Tab", "alt+Esc", "ctrl+Esc", "alt+Tab", "alt+F4"}) {
        keys(chord);
        expect_login_in_front(chord);
    }
    // The launcher's items and its Run line: the keys go to the login's name field.
    keys("Up");
    keys("Enter");
    run_line("TEXTWIN xyz");
    expect_login_in_front("the launcher's keys");
    EXPECT_EQ(session().exit_code("TEXTWIN"), -1);
    EXPECT_EQ(window("TEXTWIN", "TEXTWIN"), textwin) << "no second TEXTWIN";
}

TEST_F(LockedDesktop, ProgramsStartedMeanwhileCannotEndOrBypassIt) {
    run([] { WinExec(GuestString("SHUT_QMW"), SW_SHOWNORMAL); });
    EXPECT_EQ(session().exit_code("SHUT_QMW"), 0) << "function 95 is refused";
    expect_login_in_front("SHUT_QMW");
    BOOL left = TRUE;
    run([&] { left = ExitWindows(0, 0); });
    EXPECT_EQ(left, FALSE) << "QM_WIN answers WM_QUERYENDSESSION with FALSE";
    EXPECT_TRUE(session().running());
    // A window that comes up meanwhile is disabled too, and the login takes the front back.
    run([] { WinExec(GuestString("WINPROBE"), SW_SHOWNORMAL); });
    ASSERT_NE(window("WINPROBE", "WINPROBE"), 0);
    expect_login_in_front("WINPROBE");
    type("abc");
    expect_login_in_front("typing after it");
    EXPECT_TRUE(on_screen("User name: abc"));
}

TEST_F(LockedDesktop, ADosBoxMeanwhileHasTheDosControllersLogin) {
    run([] { WinExec(GuestString("C:\\COMMAND.COM"), SW_SHOWNORMAL); });
    ASSERT_TRUE(on_screen("C:\\>"));
    type("x");
    EXPECT_FALSE(on_screen("C:\\>x")) << "the DOS controller is locked too";
    EXPECT_TRUE(on_screen("Diskerror!   User  :")) << "its login opens instead";
    type("anna\r");
    type("secret\r");
    type("EXIT\r");
    ASSERT_TRUE(on_screen("Programs")) << screen();
    expect_login_in_front("the DOS box");
}

TEST_F(LockedDesktop, TheLoginUnlocksBothControllers) {
    EXPECT_EQ(dos_state().dl(), 1);
    type("anna\r");
    type("secret\r");
    EXPECT_TRUE(on_screen("Keyboard: free"));
    for (HWND h : session().z_order()) EXPECT_TRUE(session().window(h)->enabled) << session().window(h)->title;
    EXPECT_EQ(dos_state().dl(), 0);
}
TEST_F(Desktop, DosPromptIsAFullScreenDosBoxWithTheRealModeChain) {
    with_dos_controller();
    start("WIN");
    for (int i = 0; i < 6; ++i) keys("Down");
    keys("Enter");
    EXPECT_TRUE(on_screen("C:\\>"));
    EXPECT_FALSE(on_screen("Programs"));
    type("WIN\r");
    EXPECT_TRUE(on_screen("Windows is already running."));
    type("EXIT\r");
    EXPECT_TRUE(on_screen("Programs"));
    EXPECT_TRUE(session().running());
}

// A library whose hook records every message retrieved anywhere.
std::vector<MSG> g_retrieved;
struct WatchData {
    HHOOK hook;
};
void watch_hook(pc::Regs& r) {
    PascalFrame f(r, 8);
    INT code = f.integer();
    WPARAM wp = f.word();
    LPARAM lp = f.long_value();
    g_retrieved.push_back(read_msg(dword_to_far(DWORD(lp))));
    f.ret(DefHookProc(code, wp, lp, pc::far_of(&pc::globals_as<WatchData>().hook)));
}
void watch_install(pc::Regs& r) {
    PascalFrame f(r, 0);
    pc::globals_as<WatchData>().hook = SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&watch_hook));
    f.ret(1);
}
void watch_libmain(pc::Regs& r) {
    PascalFrame f(r, 10);
    f.ret(1);
}
void watch_wep(pc::Regs& r) {
    PascalFrame f(r, 2);
    f.ret(1);
}
const Export watch_exports[] = {{"LIBMAIN", 1, &watch_libmain}, {"INSTALL", 2, &watch_install}, {"WEP", 3, &watch_wep}};
const ModuleImage watch_image{.name = "WATCH", .kind = ModuleKind::library, .lib_main = &watch_libmain,
                              .wep = &watch_wep, .exports = watch_exports, .data_size = sizeof(WatchData)};

TEST_F(Desktop, TheLauncherAnnouncesEveryClosedWindowOfAnotherTask) {
    register_module(watch_image);
    install("C:\\WINDOWS\\WATCH.DLL", "WATCH");
    start("WIN TEXTWIN");
    UINT announced = 0;
    run([&] {
        call_pascal(GetProcAddress(LoadLibrary(GuestString("WATCH")), 2), {});
        announced = RegisterWindowMessage(GuestString("otherwindowdestroyed"));
    });
    g_retrieved.clear();
    keys("alt+F4");  // TEXTWIN
    HWND launcher = window("LAUNCHER", "Programs");
    int seen = 0;
    for (const MSG& m : g_retrieved) seen += m.message == announced && m.hwnd == launcher;
    EXPECT_EQ(seen, 1);
    EXPECT_GE(announced, WM_REGISTERED_FIRST);
}

// What QM_WIN shows of the keyboard library's and the notification library's messages.
TEST_F(Desktop, QmWinCountsTheLibrariesMessages) {
    start("WIN");
    HWND qm_win = window("QM_WIN", "QM_WIN");
    HWND launcher = window("LAUNCHER", "Programs");
    run_line("TEXTWIN");
    HWND closed = window("TEXTWIN", "TEXTWIN");
    keys("alt+F4");
    ASSERT_EQ(window("TEXTWIN", "TEXTWIN"), 0);
    LRESULT wants_check = -1, no_last_focus = -1, gone = -1;
    run([&] {
        PostMessage(qm_win, WM_USER + 1, 0x58, 1234);   // a key
        PostMessage(qm_win, WM_USER + 1, 0x10, 1300);
        PostMessage(qm_win, WM_USER + 2, 0xFFFF, 0);    // the focus window is disabled
        PostMessage(qm_win, WM_USER + 3, 0, 4);         // a window closed
        wants_check = SendMessage(qm_win, WM_USER + 3, launcher, 1);
        no_last_focus = SendMessage(qm_win, WM_USER + 3, 0, 1);
        gone = SendMessage(qm_win, WM_USER + 3, closed, 1);
        SendMessage(qm_win, WM_USER + 3, launcher, 2);     // the focus was repaired
    });
    EXPECT_EQ(wants_check, 1);
    EXPECT_EQ(no_last_focus, 0);
    EXPECT_EQ(gone, 0) << "a window that was closed is not disabled";
    EXPECT_TRUE(on_screen("Last key: 10h   keys reported: 2"));
    EXPECT_TRUE(on_screen("Focus notices: 1  Disabled: 1"));
    EXPECT_TRUE(on_screen("Windows closed: 1"));
}

// Without a user file nobody could log in again: neither function 28 nor the
// hot key locks, and QM_WIN's window says so.
TEST_F(Desktop, WithoutAUserFileNothingLocksAndQmWinSaysWhy) {
    for (const char* lib : {"QM_DLL", "MSGH_DLL"}) pc.install_program(std::string("C:\\QM\\") + lib + ".DLL", lib);
    start("WIN");
    EXPECT_TRUE(on_screen("Locking off: no user file"));
    EXPECT_FALSE(on_screen("Keyboard: free"));
    int set = -1;
    add_program("HOTKEY", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
        set = up::QMFKTI15(up::FKT_HOTKEY_SET, 0x26, 0x4020);
        return 0;
    });
    run([] { WinExec(GuestString("HOTKEY"), SW_SHOWNORMAL); });
    EXPECT_EQ(set, 0) << "function 24 succeeds and changes nothing";
    keys("ctrl+l");
    run_line("WINPROBE /LOCK");
    EXPECT_TRUE(on_screen("Lock: 0"));
    EXPECT_TRUE(on_screen("Locking off: no user file"));
    EXPECT_FALSE(on_screen("Log in to unlock the keyboard:"));
    for (HWND h : session().z_order()) EXPECT_TRUE(session().window(h)->enabled) << session().window(h)->title;
}

// The keyboard library's own disabled-window check, end to end: the last
// focus window closed with Alt+F4 is gone, not disabled.
TEST_F(Desktop, AClosedLastFocusWindowBringsNoDisabledNotice) {
    for (const char* lib : {"QM_DLL", "MSGH_DLL"}) pc.install_program(std::string("C:\\QM\\") + lib + ".DLL", lib);
    start("WIN");
    run_line("TEXTWIN");
    type("ab");
    keys("alt+F4");
    ASSERT_EQ(window("TEXTWIN", "TEXTWIN"), 0);
    type("c");  // a paint of the launcher, then a key with the launcher focused
    EXPECT_TRUE(on_screen("Disabled: 0"));
    EXPECT_TRUE(on_screen("Windows closed: 1"));
}

// A macro "WIN TEXTWIN" Enter "abc" whose last three words the DOS controller
// holds back: played at the prompt, it starts Windows, and QM_WIN types the
// three words into TEXTWIN, when the active-settings file's macro holds the
// same tail; otherwise they are not QM_WIN's to type.
const std::vector<uint16_t> g_macro = {0x1157, 0x1749, 0x314E, 0x3920, 0x1454, 0x1245, 0x2D58, 0x1454,
                                       0x1157, 0x1749, 0x314E, 0x1C0D, 0x1E61, 0x3062, 0x2E63};
constexpr int16_t HELD_BACK = 3;
int16_t g_file_tail = 0;

class HeldBackTail : public Desktop, public ::testing::WithParamInterface<int16_t> {};

TEST_P(HeldBackTail, TypedIntoTheWindowOnlyWhenTheFileAgrees) {
    g_file_tail = GetParam();
    with_dos_controller();
    pc.add_program("MAKEMAC", [] {
        char menu[80];
        up::MakEinD0("C:\\QM\\@QM$ADAT.DAT", menu);
        return up::SetMakro("C:\\QM\\@QM$ADAT.DAT", g_macro.data(), int(g_macro.size()), g_file_tail, up::NEU);
    });
    ASSERT_EQ(pc.run("C:\\MAKEMAC.EXE"), 0);
    pc.add_program("PLAYER", [] {
        up::QMFKTI15(up::FKT_TNI_CLEAR, 0, 0);
        for (uint16_t w : g_macro) up::QMFKTI15(up::FKT_TNI_ADD, w, 0);
        up::QMFKTI15(up::FKT_TNI_REST, uint16_t(HELD_BACK), 0);
        return int(up::QMFKTI15(up::FKT_TNI_PLAY, 0, 0));
    });
    pc.start("C:\\COMMAND.COM");
    type("PLAYER\r");
    pc.advance(3 * sim::SECOND);
    settle();
    ASSERT_TRUE(session().running());
    HWND textwin = window("TEXTWIN", "TEXTWIN");
    ASSERT_NE(textwin, 0);
    ASSERT_EQ(session().window(session().focus())->parent, textwin);
    EXPECT_EQ(session().window(session().focus())->lines.at(0).substr(0, 4), GetParam() == HELD_BACK ? "abc " : "    ");
}

INSTANTIATE_TEST_SUITE_P(FileTail, HeldBackTail, ::testing::Values(HELD_BACK, int16_t(2)));

struct DosBoxSeen {
    int installed = -1, win_akt = -1;
} g_dos_box;

TEST_F(Desktop, ADosProgramInADosBoxSeesOnlyTheDosController) {
    with_dos_controller();
    pc.add_program("DOSPROBE", [] {
        g_dos_box = {up::ISQMINST(), up::IsWinAkt()};
        return 0;
    });
    for (const char* win : {"WIN", "WIN /S"}) {
        g_dos_box = {};
        start(win);
        run([] { WinExec(GuestString("C:\\DOSPROBE.EXE"), SW_SHOWNORMAL); });
        EXPECT_EQ(g_dos_box.installed, up::QMTSR) << win;
        EXPECT_EQ(g_dos_box.win_akt, std::string(win) == "WIN" ? 3 : 2) << win;
        EXPECT_TRUE(session().running());
        EXPECT_EQ(exit_windows(), 0);
    }
}

}  // namespace

namespace {

// The lock hot key on the Windows desktop, set in both controllers.
class HotKeyDesktop : public Desktop {
protected:
    static constexpr uint8_t SCAN_L = 0x26;
    void SetUp() override {
        Desktop::SetUp();
        for (const char* lib : {"QM_DLL", "MSGH_DLL"}) pc.install_program(std::string("C:\\QM\\") + lib + ".DLL", lib);
        with_dos_controller(user_file("anna", "secret"));
        start("WIN");
    }
    void set_hot_key(uint16_t shift_word) {
        add_program("HOTKEY", [shift_word](HINSTANCE, HINSTANCE, LPSTR, INT) {
            return up::QMFKTI15(up::FKT_HOTKEY_SET, SCAN_L, shift_word);
        });
        run([] { WinExec(GuestString("HOTKEY"), SW_SHOWNORMAL); });
        ASSERT_EQ(session().exit_code("HOTKEY"), 0);
    }
    uint8_t dos_lock() {
        pc::Regs state{};
        add_program("ASKER", [&](HINSTANCE, HINSTANCE, LPSTR, INT) {
            state = up::qm_int15(up::FKT_GET_STATE);
            return 0;
        });
        run([] { WinExec(GuestString("ASKER"), SW_SHOWNORMAL); });
        return state.dl();
    }
};

struct HotKeyCase {
    const char* name;
    uint16_t shift_word;
    const char* chord;
    bool locks;
};

class HotKeyCases : public HotKeyDesktop, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyCases, LocksBothControllersOnlyForItsKeys) {
    const HotKeyCase& c = GetParam();
    set_hot_key(c.shift_word);
    keys(c.chord);
    EXPECT_EQ(on_screen("Keyboard: locked"), c.locks) << screen();
    EXPECT_EQ(dos_lock(), c.locks ? 1 : 0);
    if (c.locks) EXPECT_EQ(session().active(), window("QM_WIN", "QM_WIN"));
}

// Windows has one virtual key for each pair: a hot key with one side of Ctrl,
// Shift or Alt is pressed with either side.
INSTANTIATE_TEST_SUITE_P(
    Desktop, HotKeyCases,
    ::testing::Values(HotKeyCase{"LeftCtrl", 0x4020, "ctrl+l", true}, HotKeyCase{"LeftCtrlByTheRight", 0x4020, "rctrl+l", true},
                      HotKeyCase{"RightCtrlByTheLeft", 0x4010, "lctrl+l", true},
                      HotKeyCase{"LeftShiftByTheRight", 0x0802, "rshift+l", true},
                      HotKeyCase{"LeftAlt", 0x2008, "alt+l", true}, HotKeyCase{"RightAltByTheLeft", 0x1004, "lalt+l", true},
                      HotKeyCase{"CtrlWithoutIt", 0x4020, "l", false}, HotKeyCase{"AnotherModifier", 0x4020, "alt+l", false},
                      HotKeyCase{"CtrlNotWanted", 0x4000, "ctrl+l", false}, HotKeyCase{"NoModifierCared", 0x0000, "shift+l", true},
                      HotKeyCase{"AnotherKey", 0x4020, "ctrl+k", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeyDesktop, LocksWithTextwinActiveAndAsksTheUserLoggedInOnlyForThePassword) {
    set_hot_key(0x4020);
    // A log-off and a login at QM_WIN first, so that it knows the user.
    run_line("WINPROBE /LOCK");
    type("anna\r");
    type("secret\r");
    ASSERT_TRUE(on_screen("User: anna"));
    run([] { WinExec(GuestString("TEXTWIN"), SW_SHOWNORMAL); });
    HWND textwin = window("TEXTWIN", "TEXTWIN");
    ASSERT_EQ(session().active(), textwin);
    keys("ctrl+l");
    EXPECT_TRUE(on_screen("Keyboard: locked"));
    EXPECT_EQ(dos_lock(), 1);
    EXPECT_EQ(session().active(), window("QM_WIN", "QM_WIN"));
    EXPECT_FALSE(session().window(textwin)->enabled);
    EXPECT_TRUE(on_screen("User name: anna"));
    EXPECT_TRUE(on_screen("Password:"));
    type("secret\r");
    EXPECT_TRUE(on_screen("Keyboard: free"));
    EXPECT_EQ(dos_lock(), 0);
    EXPECT_TRUE(session().window(textwin)->enabled);
}

}  // namespace
