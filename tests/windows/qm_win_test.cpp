// The Windows tools and libraries with the Windows-side controller QM_WIN of
// the session (started from WIN.INI): QMW_MAK has it type into TEXTWIN,
// QMW_BYE locks it, SHUT_QMW stops it with its hooks and libraries, and
// leaving Windows with it running leaves no hook, library or vector behind.
#include <algorithm>
#include <cstring>

#include "tests/up/up_test.h"
#include "tests/windows/win_apps.h"

namespace winapps {
namespace {

// A settings file whose macro list is `text` typed on a US keyboard (lower case).
std::string macro_file(const std::string& text) {
    static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2C};
    std::vector<uint16_t> words;
    for (char c : text)
        for (int r = 0; r < 4; ++r)
            if (const char* at = std::strchr(rows[r], c))
                words.push_back(uint16_t(uint16_t(first_scan[r] + (at - rows[r])) << 8 | uint8_t(c)));
    uptest::Eida e;
    e.tni = uptest::list_section(1, 0, words);
    return e.bytes();
}

class WithQmWin : public WinApps {
protected:
    void SetUp() override {
        install("C:\\QM\\QM_WIN.EXE", "QM_WIN");
        install("C:\\QM\\TEXTWIN.EXE", "TEXTWIN");
        pc.put_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\nrun=C:\\QM\\QM_WIN.EXE\r\n");
        pc.put_file(USER_FILE, std::string(128, 'u'));
        vectors = real_mode_vectors();
    }
    void start_session(bool dos) {
        if (dos) install_dos_controller();
        vectors = real_mode_vectors();
        start("WIN");
        ASSERT_NE(session().find_window("QM_WIN", "QM_WIN"), 0);
    }
    std::vector<uint8_t> real_mode_vectors() { return {m().mem.at(0u), m().mem.at(0u) + 1024}; }
    const ModuleInfo* library(const std::string& name) {
        modules = session().modules();
        for (const ModuleInfo& mi : modules)
            if (mi.name == name && mi.library) return &mi;
        return nullptr;
    }
    bool loaded(const std::string& name) {
        const ModuleInfo* mi = library(name);
        return mi && mi->usage > 0;
    }
    std::string textwin_text() {
        std::string text;
        for (HWND h : session().windows())
            if (auto w = session().window(h); w && w->class_name == "TEXTFIELD")
                for (const std::string& line : w->lines) text += line;
        return text;
    }
    // Both libraries unloaded once, with WEP(`exit_type`), their hooks gone before.
    void expect_libraries_unloaded(INT exit_type) {
        EXPECT_TRUE(session().hooks().empty());
        for (const char* lib : {"QM_DLL", "MSGH_DLL"}) {
            const ModuleInfo* mi = library(lib);
            ASSERT_NE(mi, nullptr) << lib;
            EXPECT_EQ(mi->usage, 0) << lib;
            EXPECT_EQ(mi->wep_calls, 1) << lib;
            EXPECT_EQ(mi->last_wep_code, exit_type) << lib;
        }
        EXPECT_EQ(session().diagnostics().hooks_dropped_at_free, 0) << "the hooks went before the libraries";
    }
    // Lets QM_WIN type, one key per timer tick.
    void let_it_type() {
        pc.advance_ms(3000);
        settle();
    }

    std::vector<uint8_t> vectors;
    std::vector<ModuleInfo> modules;
};

TEST_F(WithQmWin, QmWinHooksBothLibraries) {
    start_session(false);
    EXPECT_TRUE(loaded("QM_DLL"));
    EXPECT_TRUE(loaded("MSGH_DLL"));
    auto hooks = session().hooks();
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks[0].module, "MSGH_DLL") << "installed last, called first";
    EXPECT_EQ(hooks[1].module, "QM_DLL");
}

TEST_F(WithQmWin, QmwMakHasQmWinTypeTheMacroIntoTextwinAndGivesZeroWhileLocked) {
    start_session(true);
    pc.put_file("C:\\QM\\HELLO.EDA", macro_file("hello"));
    win_exec("TEXTWIN");
    ASSERT_NE(session().find_window("TEXTWIN", "TEXTWIN"), 0);
    EXPECT_EQ(run_tool("QMW_MAK HELLO.EDA"), 1);
    let_it_type();
    EXPECT_NE(textwin_text().find("hello"), std::string::npos) << textwin_text();
    EXPECT_EQ(run_tool("QMW_BYE"), 1);
    EXPECT_EQ(run_tool("QMW_MAK HELLO.EDA"), 0) << "QM_WIN refuses to play while locked";
}

TEST_F(WithQmWin, ALockStopsWhatQmWinWasTypingSoNoneOfItReachesTheLogin) {
    start_session(true);
    std::string text;
    for (int i = 0; i < 8; ++i) text += "abcdefghijklmnopqrstuvwxyz";
    pc.put_file("C:\\QM\\LONG.EDA", macro_file(text));
    win_exec("TEXTWIN");
    EXPECT_EQ(run_tool("QMW_MAK LONG.EDA"), 1);
    pc.advance_ms(200);  // a few keys typed
    settle();
    EXPECT_EQ(run_tool("QMW_BYE"), 1);
    let_it_type();
    std::string login;
    auto qm_win = session().window(session().find_window("QM_WIN", "QM_WIN"));
    ASSERT_TRUE(qm_win);
    for (const std::string& line : qm_win->lines)
        if (line.rfind("User name:", 0) == 0) login = line.substr(0, line.find_last_not_of(' ') + 1);
    EXPECT_EQ(login, "User name:");
    std::string typed = textwin_text();
    typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
    EXPECT_GT(typed.size(), 0u);
    EXPECT_LT(typed.size(), text.size()) << "the rest was not typed anywhere";
}

TEST_F(WithQmWin, QmwSetLoadsBothControllersAndTheCompanionHearsIt) {
    start_session(true);
    start_companion();
    pc.put_file("C:\\QM\\MY.EDA", macro_file(""));
    EXPECT_EQ(run_tool("QMW_SET MY.EDA TEXTWIN"), 0);
    EXPECT_EQ(companion_posts(), (std::vector<WPARAM>{30, 50}));
    EXPECT_NE(session().find_window("TEXTWIN", "TEXTWIN"), 0);
}

TEST_F(WithQmWin, ShutQmwStopsQmWinWithItsHooksAndLibraries) {
    start_session(false);
    EXPECT_EQ(run_tool("SHUT_QMW"), 1);
    EXPECT_EQ(session().find_window("QM_WIN", "QM_WIN"), 0);
    expect_libraries_unloaded(WEP_FREE_DLL);
    EXPECT_EQ(run_tool("QMW_BYE"), 1) << "nothing to do";
    EXPECT_EQ(run_tool("SHUT_QMW"), 0) << "no controller left";
}

TEST_F(WithQmWin, LeavingWindowsWithQmWinRunningLeavesNoHookLibraryOrVector) {
    start_session(true);
    EXPECT_EQ(exit_windows(), 0);
    expect_libraries_unloaded(WEP_SYSTEM_EXIT);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
    EXPECT_EQ(real_mode_vectors(), vectors);
    EXPECT_EQ(m().stray_calls, 0);
}

}  // namespace
}  // namespace winapps
