// qmfile build: the text qmfile dump writes of a settings file gives the same
// bytes back, for the files the configuration program's writers make and for
// what the merge makes of them; a bad text names its line and writes nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/qmfile_build.h"
#include "app/lib/qmfile_dump.h"
#include "up/aktueins.h"
#include "up/eidaform.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"
#include "tests/up/up_test.h"

namespace {

std::string dumped(const std::string& bytes) {
    std::ostringstream out;
    EXPECT_EQ(qmfile::dump(qmfile::Kind::Settings, bytes, out), "");
    return out.str();
}

void expect_round_trip(const std::string& bytes, const std::string& what) {
    std::string text = dumped(bytes);
    qmfile::TextsResult built = qmfile::build_settings(text);
    EXPECT_TRUE(built.errors.empty()) << what << ": " << (built.errors.empty() ? "" : built.errors[0]) << "\n" << text;
    EXPECT_EQ(built.file, bytes) << what << "\n" << text;
}

// Settings files made by the writers, each section in each mode, and the
// active-settings file the merge makes of them one after the other.
TEST(QmfileBuild, DumpThenBuildGivesTheWritersAndTheMergesBytes) {
    sim::Pc pc;
    int written = uptest::in_dos(pc, [&] {
        const uint8_t scans[] = {0x10, 0x1E, 0x48};
        const uint16_t stats[] = {0x0802, 0x4000, 0x0880};
        const uint16_t words[] = {0x1E61, 0x3062, 0x1C0D, 0x0000, 0x4800};
        const uint16_t* seqs[] = {words, words + 2, words};
        const int lens[] = {2, 0, 5};
        int err = 0;
        char menu[80];  // the menu name MakEinD0 gives back
        err |= up::MakEinD0("C:\\EMPTY.EDA", menu);
        err |= up::MakEinD0("C:\\FULL.EDA", menu);
        err |= up::SetFilter("C:\\FULL.EDA", scans, stats, 3, up::NEU);
        err |= up::SetEiVer("C:\\FULL.EDA", words, 4, 0x26, 0x4028, 1, 1, up::DAZU);
        err |= up::SetMakro("C:\\FULL.EDA", words, 5, 2, up::NEU);
        err |= up::SetNBeleg("C:\\FULL.EDA", scans, stats, seqs, lens, 3, up::DAZU);
        err |= up::MakEinD0("C:\\ADD.EDA", menu);
        err |= up::SetFilter("C:\\ADD.EDA", scans + 1, stats + 1, 2, up::DAZU);
        err |= up::SetEiVer("C:\\ADD.EDA", words, 0, 0, 0, 0, 0, up::NEU);
        err |= up::SetNBeleg("C:\\ADD.EDA", scans, stats, seqs, lens, 1, up::NEU);
        err |= up::AktuEins("C:\\ADAT1.DAT", "C:\\FULL.EDA");
        err |= up::AktuEins("C:\\ADAT1.DAT", "C:\\ADD.EDA");
        err |= up::AktuEins("C:\\ADAT2.DAT", "C:\\ADD.EDA");
        err |= up::AktuEins("C:\\ADAT2.DAT", "C:\\FULL.EDA");
        return err;
    });
    ASSERT_EQ(written, 0);
    EXPECT_NE(dumped(*pc.file("C:\\ADAT1.DAT")).find("filter list: replace (mode 1), 5 entries"), std::string::npos)
        << dumped(*pc.file("C:\\ADAT1.DAT"));
    for (const char* name : {"C:\\EMPTY.EDA", "C:\\FULL.EDA", "C:\\ADD.EDA", "C:\\ADAT1.DAT", "C:\\ADAT2.DAT"}) {
        std::optional<std::string> bytes = pc.file(name);
        ASSERT_TRUE(bytes) << name;
        expect_round_trip(*bytes, name);
    }
}

// Menu paths with what looks like an escape, a quote or a byte outside ASCII.
TEST(QmfileBuild, MenuPathsOfAnyBytesComeBackUnchanged) {
    sim::Pc pc;
    ASSERT_EQ(uptest::in_dos(pc, [] {
        char menu[80];
        return up::MakEinD0("C:\\E.EDA", menu);
    }), 0);
    std::string bytes = *pc.file("C:\\E.EDA");
    const size_t path_b = 12 + up::MENU_BLOCK_SIZE + 4;
    for (std::string path : {std::string("c:\\x41b\\\"q"), std::string("\\x4"), std::string("\x81\xFF\\")}) {
        std::string patched = bytes;
        patched.replace(path_b, path.size(), path);
        expect_round_trip(patched, path);
    }
}

TEST(QmfileBuild, ABadTextNamesItsLineAndBuildsNothing) {
    sim::Pc pc;
    uptest::in_dos(pc, [] {
        char menu[80];
        return up::MakEinD0("C:\\E.EDA", menu);
    });
    std::string good = dumped(*pc.file("C:\\E.EDA"));
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"hello\n", "line 1: not a settings file dump"},
        {good.substr(0, good.find("mouse:")), "line 4: the dump ends where \"mouse: \" belongs"},
        {[&] {
             std::string t = good;
             return t.replace(t.find("filter list: absent"), 19, "filter list: sometimes");
         }(),
         "line 2: a mode"},
        {good + "extra\n", "line 10: more after the last menu block"},
        {[&] {
             std::string t = good;
             return t.replace(t.find("filter list: absent"), 19, "filter list: replace (mode 1), 1 entries\n"
                                                                 "    1Eh A  0000h (nothing held)\n"
                                                                 "    30h B  0000h (nothing held)");
         }(),
         "line 4: more entries than the count says (1)"},
    };
    for (const Case& c : cases) {
        qmfile::TextsResult r = qmfile::build_settings(c.text);
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        EXPECT_EQ(r.errors[0].substr(0, c.error.size()), c.error) << r.errors[0];
        EXPECT_TRUE(r.file.empty());
    }
}

}  // namespace
