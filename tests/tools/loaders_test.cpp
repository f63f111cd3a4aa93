// QM_SET and QM_MAKRO: where the settings go, what they leave behind, and
// their exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "pc/bios.h"
#include "sim/keyboard/input.h"
#include "tests/tools/tools_test.h"
#include "tests/up/up_test.h"
#include "tools/common.h"
#include "tsr/state.h"
#include "up/qmfkti15.h"

namespace toolstest {
namespace {

using uptest::Eida;

// A settings file that replaces the filter list with `scans` and the macro with `macro`.
std::string settings(std::vector<uint8_t> scans, std::vector<uint16_t> macro = {}) {
    std::vector<uptest::Key> keys;
    for (uint8_t s : scans) keys.push_back(uptest::Key{s, 0});
    Eida e;
    e.filter = uptest::filter_section(1, keys);
    if (!macro.empty()) e.tni = uptest::list_section(1, 0, macro);
    return e.bytes();
}

std::vector<uint8_t> filters_of(sim::Pc& pc) {
    tsr::State* st = resident_state(pc);
    if (!st) return {};
    return std::vector<uint8_t>(st->byFiltScan, st->byFiltScan + st->iFiltAnz);
}

struct Loaders : ::testing::TestWithParam<const char*> {
    ToolPc t;
    std::string tool = GetParam();
    int load(const std::string& file) { return t.run(tool + " " + file); }
};

TEST_P(Loaders, WithoutAnArgumentExitFive) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    EXPECT_EQ(t.run(tool), 5);
    EXPECT_EQ(t.output(), "") << "the loaders print nothing";
}

TEST_P(Loaders, MergesIntoTheActiveSettingsFileAndLoadsIt) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\DATA\\A.DAT", settings({0x1E, 0x30}));
    EXPECT_EQ(load("C:\\DATA\\A.DAT"), 0);
    EXPECT_EQ(t.pc.file(ADAT_FILE), settings({0x1E, 0x30})) << "the first merge makes the file beside the texts";
    EXPECT_EQ(filters_of(t.pc), (std::vector<uint8_t>{0x1E, 0x30}));
    EXPECT_EQ(t.output(), "");
}

TEST_P(Loaders, FindsTheNamedFileAlongThePath) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\QM\\B.DAT", settings({0x2C}));
    EXPECT_EQ(load("b.dat"), 0);
    EXPECT_EQ(filters_of(t.pc), (std::vector<uint8_t>{0x2C}));
}

TEST_P(Loaders, OnlyTheFirstArgumentCounts) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    t.pc.put_file("C:\\B.DAT", settings({0x30}));
    EXPECT_EQ(load("A.DAT B.DAT NOSUCH.DAT"), 0);
    EXPECT_EQ(filters_of(t.pc), (std::vector<uint8_t>{0x1E}));
    EXPECT_EQ(t.pc.file(ADAT_FILE), settings({0x1E}));
}

TEST_P(Loaders, ANameNotFoundIsTakenAsGivenAndFailsToLoad) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file(ADAT_FILE, settings({0x10}));
    ASSERT_EQ(load("C:\\QM\\@QM$ADAT.DAT"), 0);
    EXPECT_EQ(load("NOSUCH.DAT"), 1);
    EXPECT_EQ(t.pc.file(ADAT_FILE), settings({0x10}));
    EXPECT_EQ(filters_of(t.pc), (std::vector<uint8_t>{0x10}));
}

TEST_P(Loaders, WithoutActiveSettingsOrTextFileExitTwo) {
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    EXPECT_EQ(load("A.DAT"), 2);
    EXPECT_TRUE(filters_of(t.pc).empty());
}

TEST_P(Loaders, TheActiveSettingsFileIsMadeInTheTextFilesDirectory) {
    sim::set_root_environment(t.m(), {"PATH=C:\\QM;C:\\TOOLS"});
    t.pc.put_file("C:\\TOOLS\\@QM$OUT1.DAT", "");
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    EXPECT_EQ(load("A.DAT"), 0);
    EXPECT_EQ(t.pc.file("C:\\TOOLS\\@QM$ADAT.DAT"), settings({0x1E}));
    EXPECT_FALSE(t.pc.exists(ADAT_FILE));
}

TEST_P(Loaders, AFailedLoadKeepsTheMerge) {
    t.put_texts({});
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    EXPECT_EQ(load("A.DAT"), 1) << "no controller to load into";
    EXPECT_EQ(t.pc.file(ADAT_FILE), settings({0x1E}));
}

TEST_P(Loaders, InsideWindowsTheNamedFileIsLoadedAndTheActiveSettingsFileIsLeftAlone) {
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file(ADAT_FILE, settings({0x10}));
    t.pc.put_file("C:\\A.DAT", settings({0x1E, 0x30}));
    t.m().windows_running = true;
    EXPECT_EQ(load("A.DAT"), 0);
    EXPECT_EQ(t.pc.file(ADAT_FILE), settings({0x10}));
    EXPECT_EQ(filters_of(t.pc), (std::vector<uint8_t>{0x1E, 0x30}));
}

TEST_P(Loaders, InsideWindowsNoDataFilesAreNeeded) {
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    t.m().windows_running = true;
    EXPECT_EQ(load("A.DAT"), 0);
    EXPECT_FALSE(t.pc.exists(ADAT_FILE));
    EXPECT_FALSE(t.pc.exists("C:\\@QM$ADAT.DAT"));
    EXPECT_EQ(load("NOSUCH.DAT"), 1);
}

INSTANTIATE_TEST_SUITE_P(Tools, Loaders, ::testing::Values("QM_SET", "QM_MAKRO"));

// Each section at exactly the controller's limit merges and loads whole; one
// entry or word more is refused by the merge, and nothing reaches the controller.
TEST(QmSet, EachSectionAtItsLimitLoadsAndOneMoreIsRefused) {
    auto filter_of = [](int n) {
        std::vector<uptest::Key> keys;
        for (int i = 0; i < n; ++i) keys.push_back(uptest::Key{uint8_t(1 + i % 0x58), uint16_t(0x0800 + i)});
        return uptest::filter_section(1, keys);
    };
    // n records; the words of all of them add up to `words`.
    auto reassignments_of = [](int n, int words) {
        std::vector<uptest::Record> recs;
        for (int i = 0; i < n; ++i) {
            int mine = words / n + (i < words % n ? 1 : 0);
            recs.push_back(uptest::Record{uint16_t(1 + i % 0x58), uint16_t(i), uptest::words_from(0x1E00, mine)});
        }
        return uptest::nbeleg_section(1, recs);
    };
    using Counts = std::vector<int>;  // filter entries, after-login words, macro words, reassignments, their words
    struct Case {
        const char* what;
        std::function<void(Eida&)> fill;
        int exit_code;
        Counts held;
    } cases[] = {
        {"300 filter entries", [&](Eida& e) { e.filter = filter_of(300); }, 0, {300, 0, 0, 0, 0}},
        {"301 filter entries", [&](Eida& e) { e.filter = filter_of(301); }, 1, {0, 0, 0, 0, 0}},
        {"140 after-login words", [](Eida& e) { e.tna = uptest::list_section(1, 0, uptest::words_from(0x1E00, 140)); }, 0, {0, 140, 0, 0, 0}},
        {"141 after-login words", [](Eida& e) { e.tna = uptest::list_section(1, 0, uptest::words_from(0x1E00, 141)); }, 1, {0, 0, 0, 0, 0}},
        {"a macro of 1,024 words", [](Eida& e) { e.tni = uptest::list_section(1, 0, uptest::words_from(0x1E00, 1024)); }, 0, {0, 0, 1024, 0, 0}},
        {"a macro of 1,025 words", [](Eida& e) { e.tni = uptest::list_section(1, 0, uptest::words_from(0x1E00, 1025)); }, 1, {0, 0, 0, 0, 0}},
        {"140 reassignments of 1,024 words", [&](Eida& e) { e.nbeleg = reassignments_of(140, 1024); }, 0, {0, 0, 0, 140, 1024}},
        {"141 reassignments", [&](Eida& e) { e.nbeleg = reassignments_of(141, 141); }, 1, {0, 0, 0, 0, 0}},
        {"140 reassignments of 1,025 words", [&](Eida& e) { e.nbeleg = reassignments_of(140, 1025); }, 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolPc t;
        t.put_texts({});
        ASSERT_EQ(t.install_controller(), 0);
        Eida e;
        c.fill(e);
        t.pc.put_file("C:\\BIG.EDA", e.bytes());
        EXPECT_EQ(t.run("QM_SET BIG.EDA"), c.exit_code);
        tsr::State* st = resident_state(t.pc);
        ASSERT_NE(st, nullptr);
        int pool = 0;
        for (int i = 0; i < st->iNeuAnz; ++i) pool += st->wNeuLan[i];
        EXPECT_EQ((Counts{st->iFiltAnz, st->iTnAAnz, st->iTnIAnz, st->iNeuAnz, pool}), c.held) << "what the controller holds";
        if (c.exit_code == 0) {
            EXPECT_EQ(t.pc.file(ADAT_FILE), e.bytes()) << "merged whole";
        }
    }
}

// ---- QM_SET's last step

TEST(QmSet, EmptiesTheKeyboardBufferOnlyAfterASuccessfulLoad) {
    ToolPc t;
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    t.pc.put_file(ADAT_FILE, settings({0x10}));
    t.pc.put_file("C:\\A.DAT", settings({0x1E}));
    t.pc.put_file("C:\\BAD.DAT", "@QM");
    struct Case {
        const char* file;
        int code;
        int left;
    };
    for (Case c : {Case{"BAD.DAT", 1, 3}, Case{"A.DAT", 0, 0}}) {
        sim::type_text(t.m(), "xyz");
        t.pc.advance_ms(200);
        ASSERT_EQ(t.bios_buffer_words(), 3);
        EXPECT_EQ(t.run(std::string("QM_SET ") + c.file), c.code) << c.file;
        EXPECT_EQ(t.bios_buffer_words(), c.left) << c.file;
        t.in_dos([] { tools::drain_keyboard(); });
    }
}

// ---- QM_MAKRO's last step

TEST(QmMakro, StartsTheLoadedMacro) {
    ToolPc t;
    t.put_texts({});
    ASSERT_EQ(t.install_controller(), 0);
    std::vector<uint16_t> macro = key_words("hello world, typed by a macro");
    t.pc.put_file("C:\\M.DAT", settings({}, macro));
    EXPECT_EQ(t.run("QM_MAKRO M.DAT"), 0);
    std::string typed;
    t.in_dos([&] {
        for (size_t i = 0; i < macro.size(); ++i) typed += char(pc::lo(pc::bios_read_key()));
    });
    EXPECT_EQ(typed, "hello world, typed by a macro");
}

TEST(QmMakro, ExitThreeWhenThePlayIsRefusedAfterTheSettingsWereLoaded) {
    ToolPc t;
    t.put_texts({});
    FakeController api(t.m());
    api.answers[up::FKT_TNI_PLAY] = Answer{0x03};
    t.pc.put_file("C:\\M.DAT", settings({}, {0x1E61}));
    EXPECT_EQ(t.run("QM_MAKRO M.DAT"), 3);
    std::vector<uint8_t> f = api.functions();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.back(), up::FKT_TNI_PLAY);
    EXPECT_EQ(api.calls.back().dx, 0) << "the play takes the arguments 0, 0";
    EXPECT_EQ(api.calls.back().di, 0) << "the play takes the arguments 0, 0";
    EXPECT_NE(std::find(f.begin(), f.end(), up::FKT_TNI_ADD), f.end()) << "the macro was loaded first";
    EXPECT_TRUE(t.pc.exists(ADAT_FILE));
}

TEST(QmMakro, ALoadThatFailsDoesNotPlay) {
    ToolPc t;
    t.put_texts({});
    FakeController api(t.m());
    t.pc.put_file("C:\\BAD.DAT", "@QM");
    EXPECT_EQ(t.run("QM_MAKRO BAD.DAT"), 1);
    std::vector<uint8_t> f = api.functions();
    EXPECT_EQ(std::find(f.begin(), f.end(), up::FKT_TNI_PLAY), f.end());
}

}  // namespace
}  // namespace toolstest
