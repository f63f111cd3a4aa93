// File names: splitting and joining, the search along PATH, PlusPfad, and the
// small helpers IsWinAkt and lBuffCpy.
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "rt/path.h"
#include "up/iswinakt.h"
#include "up/lbuffcpy.h"
#include "up/pfaddazu.h"
#include "up_test.h"

using namespace uptest;

namespace {

struct Plus {
    int result;
    std::string dest, name;
};

Plus plus(sim::Pc& pc, const std::string& name, const char* cwd = nullptr) {
    return in_dos(pc, [&] {
        if (cwd) pc::dos_chdir(cwd);
        Plus p{};
        char dest[80] = "unchanged";
        char buf[80];
        strcpy(buf, name.c_str());
        p.result = up::PlusPfad(dest, buf);
        p.dest = dest;
        p.name = buf;
        if (cwd) pc::dos_chdir("\\");
        return p;
    });
}

void set_path(sim::Pc& pc, const std::string& path) {
    sim::set_root_environment(pc.machine(), {"PATH=" + path});
}

}  // namespace

TEST(PathSplit, SplitsAndJoins) {
    struct Case {
        const char* path;
        const char *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\QM\\USER1.EDA", "C:", "\\QM\\", "USER1", ".EDA"},
        {"USER1.EDA", "", "", "USER1", ".EDA"},
        {"C:NAME", "C:", "", "NAME", ""},
        {"\\A.B\\NOEXT", "", "\\A.B\\", "NOEXT", ""},
        {"..\\X.", "", "..\\", "X", "."},
        {"LONGERNAME.LONGEXT", "", "", "LONGERNA", ".LON"},
    };
    for (const Case& c : cases) {
        rt::PathParts p;
        rt::path_split(c.path, p);
        EXPECT_STREQ(p.drive, c.drive) << c.path;
        EXPECT_STREQ(p.dir, c.dir) << c.path;
        EXPECT_STREQ(p.name, c.name) << c.path;
        EXPECT_STREQ(p.ext, c.ext) << c.path;
    }
    rt::PathParts p;
    rt::path_split("C:\\QM\\USER1.EDA", p);
    strcpy(p.ext, ".BPD");
    char out[80];
    EXPECT_EQ(rt::path_merge(out, sizeof out, p), 15u);
    EXPECT_STREQ(out, "C:\\QM\\USER1.BPD");
    EXPECT_EQ(rt::path_merge(out, 10, p), 0u);
    EXPECT_STREQ(out, "");
}

TEST(PlusPfad, ANameWithADirectoryIsTakenAsItIs) {
    sim::Pc pc;
    Plus p = plus(pc, "c:\\data\\x.dat");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.dest, "C:\\DATA\\X.DAT");
    EXPECT_EQ(p.name, "C:\\DATA\\X.DAT") << "upper-cased in place";
}

TEST(PlusPfad, SearchesTheCurrentDirectoryThenPath) {
    sim::Pc pc;
    pc.put_file("C:\\TOOLS\\@QM$OUT1.DAT", "");
    pc.put_file("C:\\BIN\\CODE.DAT", "");
    pc.put_file("C:\\WORK\\CODE.DAT", "");
    set_path(pc, "C:\\NOWHERE;C:\\BIN;C:\\TOOLS\\");
    EXPECT_EQ(plus(pc, "code.dat").dest, "C:\\BIN\\CODE.DAT");
    EXPECT_EQ(plus(pc, "code.dat", "\\WORK").dest, "C:\\WORK\\CODE.DAT") << "the current directory first";
    Plus other = plus(pc, "opti.dat");
    EXPECT_EQ(other.result, 0);
    EXPECT_EQ(other.dest, "C:\\TOOLS\\OPTI.DAT") << "the text file's directory for a file not found";
}

TEST(PlusPfad, GivesUpWithoutTheFileAndTheTextFile) {
    sim::Pc pc;
    set_path(pc, "C:\\BIN");
    Plus p = plus(pc, "code.dat");
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.dest, "unchanged");
    EXPECT_EQ(plus(pc, "").result, 1);
}

TEST(PathSearch, IgnoresDirectoriesAndNamesThatDoNotFit) {
    sim::Pc pc;
    pc.put_file("C:\\SUB\\X", "");  // SUB is a directory, not a file
    pc.put_file("C:\\BIN\\LONGNAME.DAT", "");
    set_path(pc, "C:\\BIN");
    bool found_dir = in_dos(pc, [] {
        char out[80];
        return rt::path_search("SUB", out, sizeof out);
    });
    EXPECT_FALSE(found_dir);
    std::string full = in_dos(pc, [] {
        char out[19] = "";
        return rt::path_search("LONGNAME.DAT", out, sizeof out) ? std::string(out) : std::string("not found");
    });
    EXPECT_EQ(full, "not found") << "C:\\BIN\\LONGNAME.DAT does not fit 19 bytes";
}

TEST(IsWinAkt, TellsWhichWindowsRuns) {
    sim::Pc pc;
    EXPECT_EQ(in_dos(pc, [] { return up::IsWinAkt(); }), 0);
    pc.machine().windows_running = true;
    EXPECT_EQ(in_dos(pc, [] { return up::IsWinAkt(); }), 3);
}

TEST(LBuffCpy, StopsAtTheSmallerSize) {
    struct Case {
        long dest, source;
        int copied;
    } cases[] = {{10, 4, 4}, {4, 10, 4}, {0, 10, 0}, {10, 0, 0}, {-3, 10, 0}, {10, -1, 0}};
    for (const Case& c : cases) {
        char dest[12] = "..........";
        up::lBuffCpy(dest, "abcdefghij", c.dest, c.source);
        EXPECT_EQ(std::string(dest), std::string("abcdefghij", size_t(c.copied)) + std::string(size_t(10 - c.copied), '.'));
    }
}
