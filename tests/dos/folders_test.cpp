// Host folder listings are kept while a folder is unchanged; files put into
// the folder on the host, or taken out, while the machine runs are seen.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/dos/dos.h"
#include "sim/harness.h"

using namespace sim;

namespace {

namespace fs = std::filesystem;

bool exists_for_dos(Pc& pc, const std::string& path) { return resolve_path(pc.machine(), path, false).exists; }

void put_on_host(const fs::path& file) { std::ofstream(file) << "x"; }

// C:\QM\A.TXT in folders last changed an hour ago.
struct OldFolders : ::testing::Test {
    Pc pc;
    fs::file_time_type an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    void SetUp() override {
        pc.put_file("C:\\QM\\A.TXT", "a");
        fs::last_write_time(pc.drive() / "QM", an_hour_ago);
        fs::last_write_time(pc.drive(), an_hour_ago);
    }
    int walks() { return pc.dos().folders.walks; }
};

TEST_F(OldFolders, AnUnchangedFolderIsWalkedOnce) {
    ASSERT_FALSE(exists_for_dos(pc, "C:\\QM\\NONE.TXT"));  // a missing name needs the listing
    int after_first = walks();
    EXPECT_TRUE(exists_for_dos(pc, "C:\\QM\\A.TXT"));
    EXPECT_TRUE(exists_for_dos(pc, "c:\\qm\\a.txt"));
    EXPECT_FALSE(exists_for_dos(pc, "C:\\QM\\NONE.TXT"));
    EXPECT_FALSE(exists_for_dos(pc, "C:\\QM\\OTHER.TXT"));
    EXPECT_EQ(walks(), after_first);
}

TEST_F(OldFolders, FilesPutInOrTakenOutOnTheHostAreSeen) {
    ASSERT_TRUE(exists_for_dos(pc, "C:\\QM\\A.TXT"));
    ASSERT_FALSE(exists_for_dos(pc, "C:\\QM\\B.TXT"));
    put_on_host(pc.drive() / "QM" / "b.txt");
    EXPECT_TRUE(exists_for_dos(pc, "C:\\QM\\B.TXT"));
    fs::remove(pc.drive() / "QM" / "A.TXT");
    EXPECT_FALSE(exists_for_dos(pc, "C:\\QM\\A.TXT"));
    fs::create_directory(pc.drive() / "NEW");
    put_on_host(pc.drive() / "NEW" / "C.TXT");
    EXPECT_TRUE(exists_for_dos(pc, "C:\\NEW\\C.TXT"));
}

// A file system that keeps times in coarse steps gives a folder changed twice
// within one step the same time both times: a listing taken that close to
// the folder's change is not trusted.
TEST(FolderListing, AFolderChangedJustNowIsListedAgain) {
    Pc pc;
    pc.put_file("C:\\QM\\A.TXT", "a");
    fs::path qm = pc.drive() / "QM";
    fs::file_time_type stamp = fs::last_write_time(qm);
    ASSERT_TRUE(exists_for_dos(pc, "C:\\QM\\A.TXT"));
    put_on_host(qm / "B.TXT");
    fs::last_write_time(qm, stamp);
    EXPECT_TRUE(exists_for_dos(pc, "C:\\QM\\B.TXT"));
}

TEST(FolderListing, AFolderThatCannotBeReadHasNoEntries) {
    FolderCache cache;
    EXPECT_TRUE(folder_listing(cache, "/nonexistent/quillomark-folder").entries.empty());
    EXPECT_TRUE(folder_listing(cache, "/nonexistent/quillomark-folder").entries.empty());
}

}  // namespace

namespace {

// A name spelt as DOS spells it is found on the host at once; only other
// spellings (lower case, aliases) and names that are missing need the listing.
TEST_F(OldFolders, ADosSpelledNameIsFoundWithoutListingTheFolder) {
    std::ofstream(pc.drive() / "QM" / "lower.txt") << "l";
    fs::last_write_time(pc.drive() / "QM", an_hour_ago);
    int before = walks();
    EXPECT_TRUE(exists_for_dos(pc, "C:\\QM\\A.TXT"));
    EXPECT_EQ(walks(), before);
    EXPECT_TRUE(exists_for_dos(pc, "C:\\QM\\LOWER.TXT"));
    EXPECT_EQ(walks(), before + 1);
}

}  // namespace
