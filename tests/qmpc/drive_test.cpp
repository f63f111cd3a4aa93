#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

#include "app/lib/qmpc_drive.h"
#include "app/lib/qmpc_session.h"
#include "sim/dos/programs.h"

namespace fs = std::filesystem;

namespace {

class Drive : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("qmpc-drive-test-" + std::to_string(::getpid()));
    fs::path data = root / "data";
    fs::path folder = root / "c";

    void SetUp() override {
        app::register_qmpc_programs();
        fs::create_directories(data / "help");
        std::ofstream(data / "@qm$out1.dat") << "texts";
        std::ofstream(data / "help" / "QM_HELP.HLP") << "help";
        std::ofstream(data / "not-a-dos-name.data") << "skipped";
    }
    void TearDown() override { fs::remove_all(root); }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(Drive, FirstUseFillsTheDrive) {
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_EQ(sim::program_name_in_file(read(folder / "COMMAND.COM")), "COMMAND");
    EXPECT_EQ(sim::program_name_in_file(read(folder / "DOS" / "CHOICE.COM")), "CHOICE");
    EXPECT_EQ(read(folder / "AUTOEXEC.BAT"), app::autoexec_text());
    for (const auto& name : app::deliverable_names())
        EXPECT_EQ(sim::program_name_in_file(read(folder / "QM" / app::deliverable_file_name(name))), name);
    EXPECT_EQ(read(folder / "QM" / "@QM$OUT1.DAT"), "texts");
    EXPECT_EQ(read(folder / "QM" / "HELP" / "QM_HELP.HLP"), "help");
    // Copies of the data files are the owner's only, whatever the source's mode.
    EXPECT_EQ(fs::status(folder / "QM" / "@QM$OUT1.DAT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(folder / "QM" / "NOT-A-DOS-NAME.DATA"));
    EXPECT_EQ(sim::program_name_in_file(read(folder / "WINDOWS" / "WIN.COM")), "WIN");
    EXPECT_NE(read(folder / "WINDOWS" / "WIN.INI").find("run=C:\\QM\\QM_WIN.EXE"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "QM" / "WIN.EXE"));
}

TEST_F(Drive, LaterRunsKeepChangesAndFreshStartsAnew) {
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    std::ofstream(folder / "QM" / "@QM$OUT1.DAT") << "edited";
    std::ofstream(folder / "MINE.TXT") << "mine";
    fs::remove(folder / "AUTOEXEC.BAT");
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_EQ(read(folder / "QM" / "@QM$OUT1.DAT"), "edited");
    EXPECT_TRUE(fs::exists(folder / "AUTOEXEC.BAT"));  // what is missing comes back
    ASSERT_EQ(app::prepare_drive({folder, data, true}), "");
    EXPECT_EQ(read(folder / "QM" / "@QM$OUT1.DAT"), "texts");
    EXPECT_FALSE(fs::exists(folder / "MINE.TXT"));
}

// The check that the folder is writable leaves no trace, not even its time:
// an unchanged folder keeps its time, so DOS can keep its listing for a run.
TEST_F(Drive, ALaterRunLeavesAnUnchangedFolderItsTime) {
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder, old);
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_EQ(fs::last_write_time(folder), old);
}

TEST_F(Drive, TheDemoLivesInItsOwnFolderAndAnOldDrivesDemoMovesThere) {
    std::ofstream(data / "TVDEMO.HLP") << "demo help";
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_EQ(sim::program_name_in_file(read(folder / "DEMO" / "TVDEMO.EXE")), "TVDEMO");
    EXPECT_EQ(read(folder / "DEMO" / "TVDEMO.HLP"), "demo help");
    EXPECT_FALSE(fs::exists(folder / "QM" / "TVDEMO.EXE"));
    EXPECT_FALSE(fs::exists(folder / "QM" / "TVDEMO.HLP"));
    fs::remove_all(folder / "DEMO");
    std::ofstream(folder / "QM" / "TVDEMO.HLP") << "edited help";
    ASSERT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_EQ(read(folder / "DEMO" / "TVDEMO.HLP"), "edited help");
    EXPECT_FALSE(fs::exists(folder / "QM" / "TVDEMO.HLP"));
}

TEST_F(Drive, FreshNeverEmptiesAFolderQmpcDidNotMake) {
    fs::create_directories(folder);
    std::ofstream(folder / "PRECIOUS.DOC") << "keep me";
    std::string why = app::prepare_drive({folder, data, true});
    EXPECT_NE(why.find("refuses"), std::string::npos);
    EXPECT_EQ(read(folder / "PRECIOUS.DOC"), "keep me");
}

// A folder of other files is checked before anything is written: without the
// system it is refused with what it lacks and how to fill it.
TEST_F(Drive, AFolderOfOtherFilesIsRefusedUntouchedAndSaysWhatItLacks) {
    fs::create_directories(folder);
    std::ofstream(folder / "PRECIOUS.DOC") << "keep me";
    std::string why = app::prepare_drive({folder, data, false});
    EXPECT_NE(why.find("C:\\COMMAND.COM"), std::string::npos) << why;
    EXPECT_NE(why.find("C:\\QM"), std::string::npos) << why;
    EXPECT_NE(why.find("--fill"), std::string::npos) << why;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing written";
}

TEST_F(Drive, FillAddsTheSystemAndKeepsTheFilesButNeverMarksTheFolder) {
    fs::create_directories(folder);
    std::ofstream(folder / "PRECIOUS.DOC") << "keep me";
    ASSERT_EQ(app::prepare_drive({folder, data, false, true}), "");
    EXPECT_EQ(read(folder / "PRECIOUS.DOC"), "keep me");
    EXPECT_TRUE(fs::exists(folder / "COMMAND.COM"));
    EXPECT_TRUE(fs::exists(folder / "QM" / "QM_TSR.EXE"));
    EXPECT_FALSE(fs::exists(folder / app::MARKER_FILE)) << "--fresh must not empty it later";
    // Holding the system now, it is used as it is.
    EXPECT_EQ(app::prepare_drive({folder, data, false}), "");
    EXPECT_NE(app::prepare_drive({folder, data, true}), "");
    EXPECT_EQ(read(folder / "PRECIOUS.DOC"), "keep me");
}

TEST_F(Drive, AFileIsNoDriveFolder) {
    std::ofstream(root / "file") << "x";
    EXPECT_NE(app::prepare_drive({root / "file", data, false}), "");
}

TEST_F(Drive, TheDataFolderIsFoundNextToTheProgram) {
    fs::create_directories(root / "bin" / "data" / "out");
    EXPECT_EQ(app::find_data_folder(root / "bin" / "qmpc"), fs::weakly_canonical(root / "bin" / "data" / "out"));
    EXPECT_EQ(app::find_data_folder(root / "elsewhere" / "qmpc"), fs::path());
}

}  // namespace
