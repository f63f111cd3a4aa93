// The Windows tools QMW_SET, QMW_MAK, QMW_BYE and SHUT_QMW: every exit code,
// with and without the Windows-side controller, the DOS controller and the
// companion window; and PFADDAZU over OpenFile.
#include "pc/program.h"
#include "tests/up/up_test.h"
#include "tests/windows/win_apps.h"
#include "tsr/state.h"
#include "up/makeind0.h"
#include "windows/routines.h"

namespace winapps {
namespace {

using Functions = std::vector<uint8_t>;
using Posts = std::vector<WPARAM>;

constexpr char MY_FILE[] = "C:\\QM\\MY.EDA";
constexpr char ROOT_ADAT[] = "C:\\@QM$ADAT.DAT";  // where a new one goes: the tools run in C:\ here

constexpr uint8_t WIN_REFUSED = 0x30;

// A settings file that replaces the filter list with `scans` and the macro with `macro`.
std::string settings(std::vector<uint8_t> scans, std::vector<uint16_t> macro = {}) {
    std::vector<uptest::Key> keys;
    for (uint8_t s : scans) keys.push_back(uptest::Key{s, 0});
    uptest::Eida e;
    e.filter = uptest::filter_section(1, keys);
    if (!macro.empty()) e.tni = uptest::list_section(1, 0, macro);
    return e.bytes();
}

class Tools : public WinApps {
protected:
    // Starts WIN after the DOS controller (when asked), then the Windows-side
    // controller and the companion window (when asked).
    void start_session(bool dos, bool win, bool with_companion = true) {
        if (dos) install_dos_controller();
        start("WIN");
        if (win) start_windows_controller();
        if (with_companion) start_companion();
    }
    tsr::State* dos_state() {
        for (auto& inst : pc.dos().instances)
            if (inst->resident && inst->program->name == "QM_TSR")
                return reinterpret_cast<tsr::State*>(m().mem.at(inst->data_seg, 0));
        return nullptr;
    }
    std::vector<uint8_t> dos_filters() {
        tsr::State* st = dos_state();
        return st ? std::vector<uint8_t>(st->byFiltScan, st->byFiltScan + st->iFiltAnz) : std::vector<uint8_t>{};
    }
    std::vector<uint16_t> dos_macro() {
        tsr::State* st = dos_state();
        return st ? std::vector<uint16_t>(st->wTnI, st->wTnI + st->iTnIAnz) : std::vector<uint16_t>{};
    }
    bool task_alive(const std::string& module) {
        for (const TaskInfo& t : session().tasks())
            if (t.module == module && t.alive) return true;
        return false;
    }
    // What an empty settings file named `name` holds, as the data layer writes
    // it; `at` is where that name puts it.
    std::string empty_settings_file(const std::string& name, const std::string& at) {
        std::optional<std::string> kept = pc.file(at);
        add_program("MAKER", [name](HINSTANCE, HINSTANCE, LPSTR, INT) {
            char menu[90];
            return up::MakEinD0(name.c_str(), menu);
        });
        EXPECT_EQ(run_tool("MAKER"), 0);
        std::string empty = pc.file(at).value_or("");
        if (kept) pc.put_file(at, *kept);
        return empty;
    }
};

// ---- QMW_SET

TEST_F(Tools, QmwSetMergesLoadsBothControllersAndNotifiesTheCompanionThirtyThenFifty) {
    start_session(true, true);
    pc.put_file(MY_FILE, settings({0x1E, 0x30}));
    EXPECT_EQ(run_tool("QMW_SET C:\\QM\\MY.EDA"), 0);
    EXPECT_EQ(pc.file(ROOT_ADAT), settings({0x1E, 0x30})) << "the first merge";
    EXPECT_EQ(dos_filters(), (std::vector<uint8_t>{0x1E, 0x30}));
    Functions f = win_side().functions();
    EXPECT_NE(std::find(f.begin(), f.end(), up::FKT_FILTER_ADD), f.end());
    EXPECT_EQ(f.back(), up::FKT_WIN_LOADED);
    EXPECT_EQ(companion_posts(), (Posts{30, 50}));
    for (const Received& r : probe_log().received) {
        if (r.message == WM_COMPANION) {
            EXPECT_EQ(r.lParam, 0);
        }
    }
}

TEST_F(Tools, QmwSetFindsTheActiveSettingsFileAlongThePath) {
    start_session(true, false);
    pc.put_file(ADAT_FILE, settings({0x10}));
    pc.put_file(MY_FILE, settings({0x2C}));
    EXPECT_EQ(run_tool("QMW_SET MY.EDA"), 0);
    EXPECT_EQ(pc.file(ADAT_FILE), settings({0x2C})) << "replaced by the new filter section";
    EXPECT_FALSE(pc.exists(ROOT_ADAT));
    EXPECT_EQ(dos_filters(), (std::vector<uint8_t>{0x2C}));
}

struct SetCase {
    const char* what;
    bool dos, win, companion;
    std::string command_line;
    int code;
    Posts posts;
    bool started;  // TARGET runs afterwards
};

const SetCase SET_CASES[] = {
        {"done, only the settings file", true, true, true, "MY.EDA", 0, {30, 50}, false},
        {"the program started", true, true, true, "MY.EDA TARGET", 0, {30, 50}, true},
        {"a program found as a file", true, true, true, "MY.EDA TARGET.EXE", 0, {30, 50}, true},
        {"a program with arguments stays as written", true, true, true, "MY.EDA TARGET /X Y", 0, {30, 50}, true},
        {"leading and several blanks", true, true, true, "   MY.EDA    TARGET", 0, {30, 50}, true},
        {"a trailing blank names no program", true, true, true, "MY.EDA ", 0, {30, 50}, false},
        {"only blanks after the name", true, true, true, "MY.EDA    ", 0, {30, 50}, false},
        {"no controller still notifies and starts", false, false, true, "MY.EDA TARGET", 0, {30, 50}, true},
        {"only the Windows-side controller", false, true, true, "MY.EDA", 0, {30, 50}, false},
        {"only the DOS controller", true, false, true, "MY.EDA", 0, {30, 50}, false},
        {"no companion window", true, true, false, "MY.EDA TARGET", 0, {}, true},
        {"WinExec's error code", true, true, true, "MY.EDA NOSUCH.EXE", 2, {30, 50}, false},
        {"a path that does not exist", true, true, true, "MY.EDA C:\\NODIR\\X.EXE", 3, {30, 50}, false},
        {"activation failed", true, true, true, "NOSUCH.EDA TARGET", 101, {}, false},
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }

class QmwSet : public Tools, public ::testing::WithParamInterface<SetCase> {};

TEST_P(QmwSet, ExitCode) {
    const SetCase& c = GetParam();
    SCOPED_TRACE(c.what);
    start_session(c.dos, c.win, c.companion);
    pc.put_file(MY_FILE, settings({0x1E}));
    EXPECT_EQ(run_tool("QMW_SET " + c.command_line), c.code);
    EXPECT_EQ(companion_posts(), c.posts);
    EXPECT_EQ(task_alive("TARGET"), c.started);
    if (c.dos && c.code == 0) {
        EXPECT_EQ(dos_filters(), std::vector<uint8_t>{0x1E});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QmwSet, ::testing::ValuesIn(SET_CASES));

TEST_F(Tools, QmwSetWhoseLoadFailsEndsWith102BeforeTheCompanion) {
    start_session(true, true);
    win_side().status[up::FKT_KBD_OFF] = WIN_REFUSED;
    pc.put_file(MY_FILE, settings({0x1E}));
    EXPECT_EQ(run_tool("QMW_SET MY.EDA TARGET"), 102);
    EXPECT_EQ(companion_posts(), Posts{});
    EXPECT_FALSE(task_alive("TARGET"));
    EXPECT_EQ(pc.file(ROOT_ADAT), settings({0x1E})) << "the merge stays";
}

TEST_F(Tools, QmwSetWhoseActivationFailsLeavesTheActiveSettingsFileAndLoadsNothing) {
    start_session(true, true);
    pc.put_file(ADAT_FILE, settings({0x10}));
    EXPECT_EQ(run_tool("QMW_SET NOSUCH.EDA"), 101);
    EXPECT_EQ(pc.file(ADAT_FILE), settings({0x10}));
    EXPECT_TRUE(win_side().functions().empty());
}

TEST_F(Tools, QmwSetCopiesAtMost127CharactersOfALongerCommandLine) {
    // WinExec hands a tool at most 126 characters; called directly, WinMain
    // may get more.
    add_program(
        "LONGLINE",
        [](HINSTANCE hInstance, HINSTANCE hPrev, LPSTR, INT show) {
            const ModuleImage* qmw_set = find_module_image("QMW_SET");
            pc::far_write(pc::far_of(pc::globals()), qmw_set->data_init, qmw_set->data_init_size);
            GuestString line("MY.EDA" + std::string(600, ' ') + "TARGET");
            return qmw_set->win_main(hInstance, hPrev, line.ptr(), show);
        },
        2048);
    start_session(true, true);
    pc.put_file(MY_FILE, settings({0x1E}));
    EXPECT_EQ(run_tool("LONGLINE"), 0);
    EXPECT_EQ(companion_posts(), (Posts{30, 50})) << "the companion's names are intact";
    EXPECT_FALSE(task_alive("TARGET")) << "the program lies beyond the 127 characters";
}

// ---- QMW_MAK

TEST_F(Tools, QmwMakLoadsTheNamedFileItselfAndHasItPlayed) {
    start_session(true, true, false);
    pc.put_file(ADAT_FILE, settings({0x10}));
    pc.put_file("C:\\QM\\MAC.EDA", settings({0x2C}, {0x1E61, 0x3062}));
    EXPECT_EQ(run_tool("QMW_MAK MAC.EDA"), 1);
    EXPECT_EQ(dos_macro(), (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_EQ(pc.file(ADAT_FILE), settings({0x2C}, {0x1E61, 0x3062})) << "merged all the same";
    Functions f = win_side().functions();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f.back(), up::FKT_WIN_PLAY);
    EXPECT_EQ(win_side().calls.back().dx, 0);
    EXPECT_EQ(win_side().calls.back().di, 0);
    EXPECT_EQ(f[f.size() - 2], up::FKT_WIN_LOADED);
}

// The merge's result does not stop QMW_MAK: the named file itself is what it
// loads, so a damaged active-settings file (here cut short, which the merge
// refuses) changes nothing of the load or the play.
TEST_F(Tools, QmwMakLoadsAndPlaysEvenWhenTheMergeFails) {
    start_session(true, true, false);
    std::string damaged = settings({0x10}).substr(0, 30);
    pc.put_file(ADAT_FILE, damaged);
    pc.put_file("C:\\QM\\MAC.EDA", settings({0x2C}, {0x1E61, 0x3062}));
    EXPECT_EQ(run_tool("QMW_MAK MAC.EDA"), 1);
    EXPECT_EQ(dos_macro(), (std::vector<uint16_t>{0x1E61, 0x3062})) << "the DOS controller holds the file's macro";
    EXPECT_EQ(pc.file(ADAT_FILE), damaged) << "the failed merge left the active-settings file as it was";
    Functions f = win_side().functions();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.back(), up::FKT_WIN_PLAY);
}

struct MakCase {
    const char* what;
    bool dos, win;
    uint8_t play_status;  // the Windows side's answer to function 55
    std::string file;
    int code;
};

const MakCase MAK_CASES[] = {
        {"done", true, true, 0x10, "MAC.EDA", 1},
        {"only the Windows-side controller", false, true, 0x10, "MAC.EDA", 1},
        {"only the DOS controller: one that knows it reads as success", true, false, 0x10, "MAC.EDA", 1},
        {"no controller", false, false, 0x10, "MAC.EDA", 0},
        {"function 55 refused", true, true, WIN_REFUSED, "MAC.EDA", 0},
        {"function 55 refused, no DOS controller", false, true, WIN_REFUSED, "MAC.EDA", 0},
        {"a file that is not there", true, true, 0x10, "NOSUCH.EDA", 0},
        {"the whole line is the name, DOS ends it at the blank", true, true, 0x10, "MAC.EDA TARGET", 1},
};

void PrintTo(const MakCase& c, std::ostream* os) { *os << c.what; }

class QmwMak : public Tools, public ::testing::WithParamInterface<MakCase> {};

TEST_P(QmwMak, ExitCode) {
    const MakCase& c = GetParam();
    SCOPED_TRACE(c.what);
    start_session(c.dos, c.win, false);
    win_side().status[up::FKT_WIN_PLAY] = c.play_status;
    pc.put_file("C:\\QM\\MAC.EDA", settings({}, {0x1E61}));
    EXPECT_EQ(run_tool("QMW_MAK " + c.file), c.code);
    EXPECT_FALSE(task_alive("TARGET")) << "QMW_MAK starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, QmwMak, ::testing::ValuesIn(MAK_CASES));

// ---- QMW_BYE

TEST_F(Tools, QmwByeLogsOffAndLocksBothControllersAndEmptiesTheActiveSettings) {
    start_session(true, true, false);
    dos_state()->session = 1;
    pc.put_file(ADAT_FILE, settings({0x1E}));
    EXPECT_EQ(run_tool("QMW_BYE"), 1);
    ASSERT_EQ(win_side().calls.size(), 4u) << "ISQMINST, then 1, 5 and 28";
    EXPECT_EQ(win_side().functions(), (Functions{1, 1, 5, 28}));
    EXPECT_EQ(win_side().calls[2].dx, 0);
    EXPECT_EQ(win_side().calls[3].dx, 1);
    EXPECT_EQ(win_side().calls[3].di, 0);
    EXPECT_EQ(dos_state()->session, 0);
    EXPECT_EQ(dos_state()->sperre, 1);
    EXPECT_EQ(pc.file(ADAT_FILE), empty_settings_file(ADAT_FILE, ADAT_FILE));
}

TEST_F(Tools, QmwByeMakesAnEmptyActiveSettingsFileWhenNoneExisted) {
    start_session(false, true, false);
    ASSERT_FALSE(pc.exists(ADAT_FILE));
    EXPECT_EQ(run_tool("QMW_BYE"), 1);
    ASSERT_TRUE(pc.exists(ROOT_ADAT)) << "in the task's current directory";
    EXPECT_EQ(pc.file(ROOT_ADAT), empty_settings_file("@QM$ADAT.DAT", ROOT_ADAT));
}

struct ByeCase {
    const char* what;
    bool dos, win;
    std::map<uint8_t, uint8_t> status;
    int code;
    Functions functions;  // what the Windows side saw
    bool emptied;
};

const ByeCase BYE_CASES[] = {
        {"done", true, true, {}, 1, {1, 1, 5, 28}, true},
        {"done without the DOS controller", false, true, {}, 1, {1, 1, 5, 28}, true},
        {"only the DOS controller: nothing to do", true, false, {}, 1, {}, false},
        {"no controller: nothing to do", false, false, {}, 1, {}, false},
        {"function 5 refused", true, true, {{5, WIN_REFUSED}}, 0, {1, 1, 5}, false},
        {"function 28 refused", false, true, {{28, WIN_REFUSED}}, 0, {1, 1, 5, 28}, false},
        {"function 1 refused", false, true, {{1, WIN_REFUSED}}, 0, {1, 1}, false},
};

void PrintTo(const ByeCase& c, std::ostream* os) { *os << c.what; }

class QmwBye : public Tools, public ::testing::WithParamInterface<ByeCase> {};

TEST_P(QmwBye, ExitCode) {
    const ByeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    start_session(c.dos, c.win, false);
    if (c.dos) dos_state()->session = 1;
    win_side().calls.clear();
    win_side().status = c.status;
    pc.put_file(ADAT_FILE, settings({0x1E}));
    EXPECT_EQ(run_tool("QMW_BYE"), c.code);
    EXPECT_EQ(win_side().functions(), c.functions);
    EXPECT_EQ(pc.file(ADAT_FILE) == settings({0x1E}), !c.emptied);
    if (c.dos && !c.win) {
        EXPECT_EQ(dos_state()->session, 1) << "the DOS controller is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QmwBye, ::testing::ValuesIn(BYE_CASES));

// ---- SHUT_QMW

struct ShutCase {
    const char* what;
    bool dos, win;
    std::map<uint8_t, uint8_t> status;
    int code;
    Functions functions;
};

const ShutCase SHUT_CASES[] = {
        {"done", false, true, {}, 1, {1, 95}},
        {"done with the DOS controller", true, true, {}, 1, {1, 95}},
        {"only the DOS controller: one that knows it reads as success", true, false, {}, 1, {}},
        {"no controller", false, false, {}, 0, {}},
        {"function 95 refused", false, true, {{95, WIN_REFUSED}}, 0, {1, 95}},
        {"function 1 refused", false, true, {{1, WIN_REFUSED}}, 0, {1}},
};

void PrintTo(const ShutCase& c, std::ostream* os) { *os << c.what; }

class ShutQmw : public Tools, public ::testing::WithParamInterface<ShutCase> {};

TEST_P(ShutQmw, ExitCode) {
    const ShutCase& c = GetParam();
    SCOPED_TRACE(c.what);
    start_session(c.dos, c.win, false);
    win_side().status = c.status;
    EXPECT_EQ(run_tool("SHUT_QMW"), c.code);
    EXPECT_EQ(win_side().functions(), c.functions);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShutQmw, ::testing::ValuesIn(SHUT_CASES));

TEST_F(Tools, EachToolCarriesOneIconAndNoWindow) {
    start_session(false, true, false);
    for (const char* tool : {"QMW_SET", "QMW_MAK", "QMW_BYE", "SHUT_QMW"}) {
        const ModuleImage* image = find_module_image(tool);
        ASSERT_NE(image, nullptr) << tool;
        EXPECT_EQ(image->icons, 1) << tool;
        EXPECT_EQ(image->kind, ModuleKind::task) << tool;
    }
    size_t windows_before = session().windows().size();
    pc.put_file(MY_FILE, settings({0x1E}));
    for (const char* line : {"QMW_SET MY.EDA", "QMW_MAK MY.EDA", "QMW_BYE", "SHUT_QMW"}) run_tool(line);
    EXPECT_EQ(session().windows().size(), windows_before);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

// ---- PFADDAZU

class Pfaddazu : public WinApps {
protected:
    // PFADDAZU on `name` in the probe's task: its result and the buffer after it.
    std::pair<int, std::string> resolve(const std::string& name) {
        int result = 0;
        std::string after;
        in_probe([&] {
            constexpr uint16_t AT = 512;  // past the probe's own record
            char* buffer = static_cast<char*>(pc::globals()) + AT;
            for (size_t i = 0; i <= name.size(); ++i) buffer[i] = name.c_str()[i];
            result = windows::PFADDAZU(pc::far_of(buffer), OF_EXIST);
            after = buffer;
        });
        return {result, after};
    }
};

TEST_F(Pfaddazu, FindsAFileAlongTheSearchOrderWhileTheTaskIsInTheRoot) {
    pc.put_file(ADAT_FILE, "x");
    start_probe("");
    auto [result, name] = resolve("@qm$adat.dat");
    EXPECT_GE(result, 0);
    EXPECT_EQ(name, ADAT_FILE);
}

TEST_F(Pfaddazu, AFileNotFoundGivesMinusOneAndLeavesTheName) {
    start_probe("");
    auto [result, name] = resolve("NOSUCH.DAT");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(name, "NOSUCH.DAT");
}

TEST_F(Pfaddazu, APathOf79CharactersOrMoreLeavesTheBufferUnchanged) {
    // C:\ and seven directories of eight letters: 66 characters, then a name.
    std::string dir = "C:";
    for (int i = 0; i < 7; ++i) dir += "\\DIRS" + std::to_string(1000 + i);
    dir += "\\";
    ASSERT_EQ(dir.size(), 66u);
    pc.put_file(dir + "ABCDEFGH.DAT", "78");  // 78 characters
    pc.put_file(dir + "A\\ABCDEFG.DAT", "79");
    sim::set_root_environment(m(), {"PATH=C:\\WINDOWS;C:\\QM;" + dir.substr(0, 65) + ";" + dir + "A",
                                    "COMSPEC=C:\\COMMAND.COM"});
    start_probe("");
    auto [found78, name78] = resolve("ABCDEFGH.DAT");
    EXPECT_GE(found78, 0);
    EXPECT_EQ(name78, dir + "ABCDEFGH.DAT");
    auto [found79, name79] = resolve("ABCDEFG.DAT");
    EXPECT_GE(found79, 0) << "found all the same";
    EXPECT_EQ(name79, "ABCDEFG.DAT");
}

}  // namespace
}  // namespace winapps
