// Directory search: find first and find next with patterns and attributes.
#include <fstream>

#include "sim/dos/folders.h"
#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

namespace {

// Every entry a search returns, as "NAME" or "NAME attr size".
std::vector<std::string> list(const char* pattern, uint16_t attr, bool details = false) {
    std::vector<std::string> out;
    pc::FindData f{};
    // f carries the search from one call to the next. Any nonzero code ends the loop, so an empty
    // result can mean no match as well as a bad path; ErrorsOfASearch checks the codes themselves.
    for (int err = pc::dos_find_first(pattern, attr, f); err == 0; err = pc::dos_find_next(f)) {
        std::string s = f.name;
        if (details) s += " " + std::to_string(f.attr) + " " + std::to_string(f.size);
        out.push_back(s);
    }
    return out;
}

void sample_drive(Pc& pc) {
    pc.put_file("DATA.TXT", "12345");
    pc.put_file("A.TXT", "a");
    pc.put_file("AB.TXT", "ab");
    pc.put_file("NOEXT", "n");
    pc.put_file("C:\\SUB\\IN.DAT", "in");
    pc.put_file("HID.SYS", "h");
    std::ofstream(pc.drive() / "lower.txt") << "l";
    // Not an 8.3 name, so it is listed under an alias: the spaces go, six characters stay and ~1
    // follows, giving AHOST-~1.TXT.
    std::ofstream(pc.drive() / "a host-only long name.txt") << "x";
    // Both bits are set so that the cases can show that a search must ask for both: hidden alone
    // does not list the file.
    set_entry_attributes(pc.drive() / "HID.SYS", pc::ATTR_HIDDEN | pc::ATTR_SYSTEM);
    // Read-only does not keep a file out of a search with attribute 0. The value replaces the
    // archive bit, hence 1 and not 33 in the detailed listing.
    set_entry_attributes(pc.drive() / "A.TXT", pc::ATTR_READONLY);
}

struct PatternCase {
    const char* pattern;
    uint16_t attr;
    std::vector<std::string> names;
};

}  // namespace

TEST(DosFind, PatternsAndAttributesSelectEntries) {
    Pc pc;
    sample_drive(pc);
    // The directory, hidden and system bits widen a search: such entries join the plain files,
    // which stay listed. The volume bit alone yields nothing here. Names are compared in order, so
    // the search must return them sorted.
    const PatternCase cases[] = {
        {"*.*", 0, {"A.TXT", "AB.TXT", "AHOST-~1.TXT", "DATA.TXT", "LOWER.TXT", "NOEXT", "T.EXE"}},
        {"*.*", pc::ATTR_DIRECTORY, {"A.TXT", "AB.TXT", "AHOST-~1.TXT", "DATA.TXT", "LOWER.TXT", "NOEXT", "SUB", "T.EXE"}},
        {"*.*", pc::ATTR_HIDDEN, {"A.TXT", "AB.TXT", "AHOST-~1.TXT", "DATA.TXT", "LOWER.TXT", "NOEXT", "T.EXE"}},  // HID.SYS is system too
        {"*.*", pc::ATTR_HIDDEN | pc::ATTR_SYSTEM,
         {"A.TXT", "AB.TXT", "AHOST-~1.TXT", "DATA.TXT", "HID.SYS", "LOWER.TXT", "NOEXT", "T.EXE"}},
        {"*", 0, {"NOEXT"}},  // no extension in the pattern: only names without one
        {"A?.TXT", 0, {"A.TXT", "AB.TXT"}},
        {"?.TXT", 0, {"A.TXT"}},
        {"D*", 0, {}},
        {"D*.*", 0, {"DATA.TXT"}},
        {"data.txt", 0, {"DATA.TXT"}},
        {"C:\\SUB\\*.DAT", 0, {"IN.DAT"}},
        {"C:\\SUB\\*.*", pc::ATTR_DIRECTORY, {".", "..", "IN.DAT"}},
        {"SUB", 0, {}},
        {"SUB", pc::ATTR_DIRECTORY, {"SUB"}},
        {"*.*", pc::ATTR_VOLUME, {}},
        {"*.TX", 0, {}},
    };
    std::vector<std::vector<std::string>> got;
    run_body(pc, [&] {
        for (const auto& c : cases) got.push_back(list(c.pattern, c.attr));
        return 0;
    });
    // The loop below runs over got, so without this check a program that stopped early would pass
    // with its last cases untested.
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], cases[i].names) << cases[i].pattern << " attr " << cases[i].attr;
}

TEST(DosFind, ResultsCarryAttributesSizesAndDates) {
    Pc pc;
    sample_drive(pc);
    std::vector<std::string> got;
    pc::FindData first{};
    run_body(pc, [&] {
        got = list("*.TXT", 0, true);
        pc::dos_find_first("DATA.TXT", 0, first);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"A.TXT 1 1", "AB.TXT 32 2", "AHOST-~1.TXT 32 1", "DATA.TXT 32 5",
                                             "LOWER.TXT 32 1"}));
    // A DOS date holds the years since 1980 in its top seven bits: a file of 2024 gives 44, which
    // passes the bound of 20, while a date left at zero fails.
    EXPECT_GE(first.date >> 9, 2000 - 1980);  // the host's time of the file
}

TEST(DosFind, ErrorsOfASearch) {
    Pc pc;
    sample_drive(pc);
    std::vector<int> got;
    run_body(pc, [&] {
        pc::FindData f{};
        got.push_back(pc::dos_find_first("NONE*.*", 0, f));
        got.push_back(pc::dos_find_first("C:\\NOSUCH\\*.*", 0, f));
        // Wildcards are not expanded in the folder part. S* would match SUB, yet the answer is 3,
        // as for a missing folder, and not the 18 of a folder without a match.
        got.push_back(pc::dos_find_first("C:\\S*\\*.*", 0, f));
        got.push_back(pc::dos_find_first("DATA.TXT", 0, f));
        got.push_back(pc::dos_find_next(f));
        got.push_back(pc::dos_find_next(f));
        pc::FindData never{};
        got.push_back(pc::dos_find_next(never));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{18, 3, 3, 0, 18, 18, 18}));
}

TEST(DosFind, DeletingFoundFilesSkipsNone) {
    Pc pc;
    for (char c = 'A'; c <= 'H'; ++c) pc.put_file(std::string(1, c) + ".TMP", "t");
    pc.put_file("KEEP.DAT", "k");
    std::vector<std::string> deleted;
    run_body(pc, [&] {
        pc::FindData f{};
        for (int err = pc::dos_find_first("*.TMP", 0, f); err == 0; err = pc::dos_find_next(f)) {
            deleted.push_back(f.name);
            pc::dos_delete(f.name);
        }
        return 0;
    });
    EXPECT_EQ(deleted, (std::vector<std::string>{"A.TMP", "B.TMP", "C.TMP", "D.TMP", "E.TMP", "F.TMP", "G.TMP",
                                                 "H.TMP"}));
    EXPECT_TRUE(pc.exists("KEEP.DAT"));
}

TEST(DosFind, InterleavedSearchesKeepTheirOwnPlace) {
    Pc pc;
    pc.put_file("A1.X", ""), pc.put_file("A2.X", ""), pc.put_file("A3.X", "");
    pc.put_file("C:\\D\\B1.Y", ""), pc.put_file("C:\\D\\B2.Y", "");
    std::vector<std::string> got;
    run_body(pc, [&] {
        pc::FindData a{}, b{};
        int ea = pc::dos_find_first("*.X", 0, a);
        int eb = pc::dos_find_first("C:\\D\\*.Y", 0, b);
        while (ea == 0 || eb == 0) {
            // The name is stored before dos_find_next overwrites it, and a finished search is not
            // stepped again. With three and two matches the turns give A1, B1, A2, B2, A3.
            if (ea == 0) got.push_back(a.name), ea = pc::dos_find_next(a);
            if (eb == 0) got.push_back(b.name), eb = pc::dos_find_next(b);
        }
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"A1.X", "B1.Y", "A2.X", "B2.Y", "A3.X"}));
}

TEST(DosFind, SearchUsesTheCurrentDta) {
    Pc pc;
    pc.put_file("ONLY.DAT", "1234");
    std::string name;
    uint32_t size = 0;
    run_body(pc, [&] {
        pc::FarPtr dta = pc::dos_get_dta();  // PSP:80h at start
        pc::Regs r = path_call(0x4E00, "*.DAT");
        if (r.carry()) return 1;
        // An 8.3 name has at most 8 + 1 + 3 = 12 characters, so the thirteenth byte stays zero and
        // ends the string.
        char buf[13] = {};
        pc::far_read(pc::FarPtr{uint16_t(dta.off + 30), dta.seg}, buf, 12);
        name = buf;
        size = pc::peekw(dta.seg, uint16_t(dta.off + 26));
        return 0;
    });
    EXPECT_EQ(name, "ONLY.DAT");
    EXPECT_EQ(size, 4u);
}

// Host names that are not 8.3 show under a short alias, as DOS-compatible
// drives show long names, and open under it; the host's dot files stay hidden.
TEST(DosFind, LongHostNamesShowAndOpenUnderTheirAlias) {
    Pc pc;
    // Each file holds its own host name, so the text read back tells which file an alias opened.
    // Data.TXT and DATA.txt are two files only on a host that tells case apart.
    for (const char* name : {"Long name.text", "longname.txt1", "Data.TXT", "DATA.txt", "archive.tar.gz", "a+b.c",
                             ".hidden", "longna~1.tex"})
        std::ofstream(pc.drive() / name) << name;
    std::vector<std::string> got;
    std::string opened;
    run_body(pc, [&] {
        got = list("*.*", 0);
        uint16_t h = 0, n = 0;
        char buf[32] = {};
        if (pc::dos_open("LONGNA~2.TEX", pc::OPEN_READ, h) == 0) {
            pc::dos_read(h, buf, sizeof buf - 1, n);
            pc::dos_close(h);
        }
        opened = buf;
        return 0;
    });
    // "longna~1.tex" is a DOS name of its own, so the aliases go around it;
    // the second "data.txt" (by case only) gets an alias too.
    EXPECT_EQ(got, (std::vector<std::string>{"ARCHIV~1.GZ", "A_B~1.C", "DATA.TXT", "DATA~1.TXT", "LONGNA~1.TEX",
                                             "LONGNA~1.TXT", "LONGNA~2.TEX", "T.EXE"}));
    EXPECT_EQ(opened, "Long name.text");
    // The number takes its room from the name: ~12 needs three of the eight characters, which
    // leaves LONGN.
    EXPECT_EQ(short_alias("Long name.text", 12), "LONGN~12.TEX");
}
