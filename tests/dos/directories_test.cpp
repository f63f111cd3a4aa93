// Directories: make, remove, change, current directory, relative names.
#include <fstream>

#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

namespace {

// An error comes back as text, so a failed call shows up in the compared lists as "error 15" or
// the like and cannot pass for a path. The root gives an empty string, because the path carries
// neither the drive nor a leading backslash.
std::string cwd() {
    char dir[64] = {};
    int err = pc::dos_getcwd(0, dir);
    return err ? "error " + std::to_string(err) : std::string(dir);
}

}  // namespace

TEST(DosDirectories, MakeChangeAndRemove) {
    Pc pc;
    pc.put_file("DATA.TXT", "d");
    std::vector<std::string> got;
    auto note = [&](int err) { got.push_back(std::to_string(err)); };
    run_body(pc, [&] {
        note(pc::dos_mkdir("NEW"));
        note(pc::dos_mkdir("new"));               // exists
        note(pc::dos_mkdir("DATA.TXT"));          // a file has that name
        note(pc::dos_mkdir("C:\\NOSUCH\\X"));     // no parent
        note(pc::dos_mkdir("BAD*"));              // not a name
        note(pc::dos_mkdir("C:\\"));              // the root
        note(pc::dos_chdir("NEW"));
        got.push_back(cwd());
        note(pc::dos_mkdir("INNER"));
        note(pc::dos_chdir("INNER"));
        got.push_back(cwd());
        uint16_t h = 0;
        pc::dos_create("F.TXT", 0, h);            // relative to the current directory
        pc::dos_close(h);
        pc::dos_create("C:G.TXT", 0, h);          // drive-relative is relative too
        pc::dos_close(h);
        // NEW also holds INNER, yet the answer is 16 and not the 5 of a directory that is not
        // empty: the rule about the current directory decides first.
        note(pc::dos_rmdir("C:\\NEW"));           // above the current directory
        // Two levels up from NEW\INNER is the root. The program has to leave the tree before INNER
        // can be removed below.
        note(pc::dos_chdir("..\\.."));
        got.push_back(cwd());
        note(pc::dos_chdir("DATA.TXT"));
        note(pc::dos_chdir("NOSUCH"));
        note(pc::dos_chdir(".."));                // above the root
        note(pc::dos_rmdir("NEW\\INNER"));        // not empty
        pc::dos_delete("NEW\\INNER\\F.TXT");
        pc::dos_delete("NEW\\INNER\\G.TXT");
        note(pc::dos_rmdir("NEW\\INNER"));
        note(pc::dos_rmdir("NEW\\INNER"));        // gone
        note(pc::dos_rmdir("DATA.TXT"));
        note(pc::dos_rmdir("C:\\"));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"0", "5", "5", "3", "3", "5", "0", "NEW", "0", "0", "NEW\\INNER", "16",
                                             "0", "", "3", "3", "3", "5", "0", "3", "3", "5"}));
    EXPECT_TRUE(std::filesystem::is_directory(pc.drive() / "NEW"));
    EXPECT_FALSE(std::filesystem::exists(pc.drive() / "NEW" / "INNER"));
}

TEST(DosDirectories, RemovingKeepsHostFilesDosCannotSee) {
    Pc pc;
    std::filesystem::create_directories(pc.drive() / "D1");
    std::filesystem::create_directories(pc.drive() / "D2");
    std::ofstream(pc.drive() / "D1" / "a host only name.txt") << "keep me";
    // The attribute file does not count as content, so D2 can still be removed although the host
    // sees a file in it.
    std::ofstream(pc.drive() / "D2" / ATTRIBUTE_FILE) << "GONE.TXT 2\n";  // a stale attribute file
    // This puts an entry for D2 into the attribute file of the root. It is the sole entry there,
    // so removing D2 must take that file away too.
    set_entry_attributes(pc.drive() / "D2", pc::ATTR_HIDDEN);
    std::vector<int> got;
    run_body(pc, [&] {
        got.push_back(pc::dos_rmdir("D1"));
        got.push_back(pc::dos_rmdir("D2"));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{pc::DOSERR_ACCESS_DENIED, 0}));
    EXPECT_TRUE(std::filesystem::exists(pc.drive() / "D1" / "a host only name.txt"));
    EXPECT_FALSE(std::filesystem::exists(pc.drive() / "D2"));
    EXPECT_FALSE(std::filesystem::exists(pc.drive() / ATTRIBUTE_FILE));  // its entry went with it
}

TEST(DosDirectories, CurrentDirectoryOfOtherDrivesAndLongPaths) {
    Pc pc;
    std::vector<std::string> got;
    run_body(pc, [&] {
        char dir[64];
        got.push_back(std::to_string(pc::dos_getcwd(3, dir)));  // C: by number
        got.push_back(std::to_string(pc::dos_getcwd(4, dir)));  // D:
        // Seven levels of eight characters fit in 63; the eighth does not.
        std::string path;
        for (int i = 0; i < 8; ++i) {
            // The first name is 8 characters long and each further level adds 9, so the seventh
            // path has 62 and the eighth 71, which answers 3.
            path += (i ? "\\" : "") + std::string("DIRECTRY");
            got.push_back(std::to_string(pc::dos_mkdir(path.c_str())));
        }
        // The first 62 characters are the seven levels that were made, without the eighth name.
        got.push_back(std::to_string(pc::dos_chdir(path.substr(0, 62).c_str())));
        got.push_back(cwd());
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"0", "15", "0", "0", "0", "0", "0", "0", "0", "3", "0",
                                             "DIRECTRY\\DIRECTRY\\DIRECTRY\\DIRECTRY\\DIRECTRY\\DIRECTRY\\DIRECTRY"}));
}
