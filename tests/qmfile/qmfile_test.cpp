// qmfile: building the supplied data files, user administration and dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/qmfile_cli.h"
#include "app/lib/qmfile_codetab.h"
#include "app/lib/qmfile_texts.h"
#include "sim/harness.h"
#include "up/getcodet.h"
#include "up/gettext.h"
#include "up/pr_user.h"
#include "up/userdat.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// qmfile run with captured output and a scripted password input.
struct Tool {
    fs::path dir = fs::temp_directory_path() / ("qmfile-test-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out, err;
    std::deque<std::string> secrets;
    std::vector<std::string> prompts;
    bool terminal = false;

    Tool() { fs::create_directories(dir); }
    ~Tool() { fs::remove_all(dir); }

    fs::path at(const std::string& name) const { return dir / name; }
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        qmfile::Io io{out, err, [this](const std::string& prompt) -> std::optional<std::string> {
                          prompts.push_back(prompt);
                          if (secrets.empty()) return std::nullopt;
                          std::string s = secrets.front();
                          secrets.pop_front();
                          return s;
                      }, terminal};
        return qmfile::run(args, io);
    }
};

std::string text_of(const std::string& file, int n) {
    up::OutDat r;
    std::memcpy(&r, file.data() + 90 * n, sizeof r);
    return std::string(r.Text, size_t(r.iTxtLan));
}

template <class F>
auto in_dos(sim::Pc& pc, F body) -> decltype(body()) {
    decltype(body()) result{};
    pc.add_program("QMTEST", [&] {
        result = body();
        return 0;
    });
    EXPECT_EQ(pc.run("QMTEST"), 0);
    return result;
}

}  // namespace

TEST(Texts, BuildsRecordsWithEscapesAndGaps) {
    auto r = qmfile::compile_texts(
        "# comment\n"
        "0 \"A\\nB\"\r\n"
        "  3   \"say \\\"hi\\\"\\x18 \"\n"
        "%room 0-3 10\n");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    ASSERT_EQ(r.file.size(), 4u * 90);
    EXPECT_EQ(text_of(r.file, 0), "A\\nB") << "the line-break mark stays two characters";
    EXPECT_EQ(text_of(r.file, 1), "");
    EXPECT_EQ(text_of(r.file, 3), "say \"hi\"\x18 ") << "trailing blanks are kept";
}

TEST(Texts, RefusesWhatDoesNotFit) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"1 \"a\"\n1 \"b\"\n", "line 2: text 1 was given already in line 1"},
        {"729 \"a\"\n", "line 1: a text line starts with its number, 0 to 728"},
        {"5 a\n", "line 1: the text must stand in double quotes"},
        {"5 \"a\n", "line 1: the closing quote is missing"},
        {"5 \"a\" b\n", "line 1: nothing may follow the closing quote"},
        {"5 \"\xC3\xA4\"\n", "line 1: write characters other than printable ASCII as \\xHH"},
        {"%room 5 3\n5 \"abcd\"\n", "line 2: text 5 is 4 characters long; its room (line 1) is 3"},
        {"%width 5 3\n5 \"~a~b\\nxyz\"\n", ""},
        {"%width 5 3\n5 \"abc\\nx\"\n", "line 2: text 5 is 4 cells wide; its room (line 1) is 3"},
        {"%require 4-5\n5 \"a\"\n", "line 1: text 4 is missing"},
        {"%frobnicate\n", "line 1: unknown directive %frobnicate"},
    };
    for (const Case& c : cases) {
        auto r = qmfile::compile_texts(c.source);
        if (!*c.error) {
            EXPECT_TRUE(r.errors.empty()) << c.source;
            continue;
        }
        ASSERT_FALSE(r.errors.empty()) << c.source;
        EXPECT_EQ(r.errors[0], c.error);
        EXPECT_TRUE(r.file.empty());
    }
    auto longest = qmfile::compile_texts("7 \"" + std::string(80, 'x') + "\"\n");
    ASSERT_FALSE(longest.errors.empty());
    EXPECT_EQ(longest.errors[0], "line 1: text 7 has 80 characters; a record holds 79");
}

// The supplied text file: every number in use, read back through GetText.
TEST(SuppliedData, TheTextFileHasEveryTextInUse) {
    auto r = qmfile::compile_texts(slurp("data/texts.txt"));
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    std::vector<int> in_use;
    for (int n = 0; n <= 6; ++n) in_use.push_back(n);
    in_use.push_back(51);
    in_use.push_back(63);
    for (int n = 70; n <= 240; ++n) in_use.push_back(n);
    for (int n = 250; n <= 269; ++n) in_use.push_back(n);
    sim::Pc pc;
    pc.put_file("C:\\QM\\@QM$OUT1.DAT", r.file);
    for (int n : in_use) {
        std::string text = in_dos(pc, [n] {
            up::OutDat rec;
            return up::GetText("C:\\QM\\@QM$OUT1.DAT", n, &rec) == 0 ? std::string(rec.Text, size_t(rec.iTxtLan))
                                                                      : std::string("<missing>");
        });
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_NE(text, "<missing>") << n;
        if (n >= 250) {
            EXPECT_LE(text.size(), 9u) << n;
        }
    }
    EXPECT_EQ(text_of(r.file, 265)[5], ' ') << "the placeholder for the arrow";
    EXPECT_EQ(text_of(r.file, 0).size(), text_of(r.file, 1).size()) << "both prompts end where the input starts";
}

TEST(SuppliedData, TheCodeTableLoads) {
    auto r = qmfile::compile_code_table(slurp("data/codetab.txt"));
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    ASSERT_EQ(r.file.size(), 656u);
    up::CodeTable t;
    std::memcpy(&t, r.file.data(), sizeof t);
    EXPECT_EQ(t.CodeTab[0x1E], 'a');
    EXPECT_EQ(t.CodeTab[0x2B], '\\');
    EXPECT_EQ(t.CodeTab[0x35], '/');
    EXPECT_EQ(t.CodeTab[0x1C], 256 + 9);
    EXPECT_EQ(t.CodeTab[0x48], 24);
    EXPECT_EQ(t.CodeTab[0x58], 256 + 22);
    EXPECT_STREQ(t.TaBez[37], "<Shift>");
    EXPECT_STREQ(t.TaBez[30], "<PAGE\x18>");
    sim::Pc pc;
    pc.put_file("C:\\CODE.DAT", r.file);
    EXPECT_EQ(in_dos(pc, [] {
                  char name[] = "CODE.DAT", full[80];
                  up::CodeTable loaded;
                  return up::GetCodeTab(name, loaded, full);
              }),
              0);
}

TEST(CodeTable, RefusesBadLines) {
    auto r = qmfile::compile_code_table("key 80 \"a\"\nkey 10 slot 40\nname 3 \"0123456789\"\nkey 10 \"ab\"\nbanana\n");
    ASSERT_EQ(r.errors.size(), 5u);
    EXPECT_EQ(r.errors[0], "line 1: a key line names a make code 00 to 7F in hex");
    EXPECT_EQ(r.errors[2], "line 3: a name has at most 9 characters in quotes");
}

TEST(Qmfile, BuildsTheTextFileAndReportsErrors) {
    Tool t;
    spit(t.at("texts.txt"), "1 \"one\"\n");
    EXPECT_EQ(t.run({"texts", t.at("texts.txt").string(), t.at("OUT.DAT").string()}), 0);
    EXPECT_EQ(slurp(t.at("OUT.DAT")).size(), 180u);
    spit(t.at("bad.txt"), "1 \"one\n");
    EXPECT_EQ(t.run({"texts", t.at("bad.txt").string(), t.at("BAD.DAT").string()}), 1);
    EXPECT_FALSE(fs::exists(t.at("BAD.DAT")));
    EXPECT_NE(t.err.str().find("line 1: the closing quote is missing"), std::string::npos);
    EXPECT_EQ(t.run({"texts", t.at("none.txt").string(), t.at("X.DAT").string()}), 1);
    EXPECT_EQ(t.run({"texts", t.at("texts.txt").string()}), 2);
}

TEST(Qmfile, AddsUsersTheLoginAccepts) {
    Tool t;
    std::string users = t.at("@QM$USER.DAT").string();
    t.secrets = {"s3cret pass"};
    EXPECT_EQ(t.run({"adduser", users, "anna", "C:\\QM\\ANNA.EDA"}), 0) << t.err.str();
    // Scrambled passwords can be decoded: only the owner may read the file.
    EXPECT_EQ(fs::status(users).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    t.secrets = {"other"};
    EXPECT_EQ(t.run({"adduser", users, "bert"}), 0);
    EXPECT_EQ(fs::status(users).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::string file = slurp(users);
    EXPECT_EQ(file.size(), 256u);
    EXPECT_EQ(file.find("s3cret"), std::string::npos);

    sim::Pc pc;
    pc.put_file("C:\\@QM$USER.DAT", file);
    auto check = [&](const char* name, const char* password) {
        return in_dos(pc, [&] {
            int16_t rec = 0, erg = 0;
            up::Pr_User("C:\\@QM$USER.DAT", int(strlen(name)), int(strlen(password)), name, password, rec, erg);
            return erg;
        });
    };
    EXPECT_EQ(check("anna", "s3cret pass"), up::OK);
    EXPECT_EQ(check("anna", "s3cret Pass"), up::NOK);
    EXPECT_EQ(check("bert", "other"), up::OK);

    t.secrets = {"x"};
    EXPECT_EQ(t.run({"adduser", users, "anna"}), 1) << "an existing name";
    EXPECT_EQ(slurp(users), file);
    EXPECT_EQ(t.run({"adduser", users, "nobody"}), 1) << "no password on the input";
    EXPECT_EQ(slurp(users), file);
}

TEST(Qmfile, AskingAPersonTwiceWithoutEcho) {
    Tool t;
    t.terminal = true;
    std::string users = t.at("U.DAT").string();
    t.secrets = {"abc", "abd"};
    EXPECT_EQ(t.run({"adduser", users, "anna"}), 1);
    EXPECT_FALSE(fs::exists(users));
    EXPECT_NE(t.err.str().find("the two passwords differ"), std::string::npos);
    t.secrets = {"abc", "abc"};
    EXPECT_EQ(t.run({"adduser", users, "anna"}), 0);
    EXPECT_EQ(t.prompts.back(), "Again: ");
    EXPECT_EQ(t.out.str().find("abc"), std::string::npos);
    EXPECT_EQ(t.err.str().find("abc"), std::string::npos);
}

TEST(Qmfile, RefusesBadUserArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string password;
        int status;
    } cases[] = {
        {{"adduser", "U.DAT", ""}, "pw", 2},
        {{"adduser", "U.DAT", std::string(21, 'a')}, "pw", 2},
        {{"adduser", "U.DAT", "tab\tname"}, "pw", 2},
        {{"adduser", "U.DAT", "trailing "}, "pw", 2},
        {{"adduser", "U.DAT", "anna"}, "", 1},
        {{"adduser", "U.DAT", "anna"}, std::string(21, 'p'), 1},
        {{"adduser", "U.DAT", "anna", std::string(80, 's')}, "pw", 1},
        {{"adduser", "U.DAT"}, "pw", 2},
        {{"deluser", "U.DAT"}, "", 2},
        {{"frob"}, "", 2},
        {{}, "", 2},
    };
    for (const Case& c : cases) {
        Tool t;
        std::vector<std::string> args = c.args;
        if (args.size() > 1) args[1] = t.at(args[1]).string();
        t.secrets = {c.password};
        EXPECT_EQ(t.run(args), c.status) << (c.args.empty() ? "" : c.args.back());
        EXPECT_FALSE(fs::exists(t.at("U.DAT")));
    }
}

TEST(Qmfile, AUserFileInAMissingFolderIsRefusedByName) {
    Tool t;
    t.secrets = {"pw", "pw"};
    EXPECT_EQ(t.run({"adduser", t.at("NOFOLDER/U.DAT").string(), "anna"}), 1);
    EXPECT_NE(t.err.str().find("the folder " + t.at("NOFOLDER").string() + " does not exist"), std::string::npos)
        << t.err.str();
    EXPECT_FALSE(fs::exists(t.at("NOFOLDER")));
}

TEST(Qmfile, DeletesEveryRecordOfAUser) {
    Tool t;
    std::string users = t.at("U.DAT").string();
    for (const char* name : {"anna", "bert", "carl"}) {
        t.secrets = {"pw"};
        ASSERT_EQ(t.run({"adduser", users, name}), 0);
    }
    std::string before = slurp(users);
    // a second anna, as an older tool could have written it
    spit(users, before + before.substr(0, 128));
    EXPECT_EQ(t.run({"deluser", users, "anna"}), 0);
    EXPECT_EQ(t.out.str(), "removed 2 records of anna\n");
    EXPECT_EQ(slurp(users), before.substr(128));
    EXPECT_EQ(t.run({"deluser", users, "anna"}), 1);
    EXPECT_EQ(t.run({"deluser", t.at("none.dat").string(), "anna"}), 1);
}

// A text, settings or damaged file named as the user file stays as it is.
TEST(Qmfile, NeverChangesAFileThatIsNoUserFile) {
    std::string record(128, '\0');
    record[0] = 4;  // a name of 4 characters, an empty password
    std::string bad_length = record;
    bad_length[2] = 21;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a text file", std::string(90 * 3, '\0')},
        {"a short last record", record + record.substr(0, 60)},
        {"a password length beyond 20", record + bad_length},
    };
    for (const Case& c : cases) {
        Tool t;
        std::string users = t.at("U.DAT").string();
        spit(users, c.bytes);
        t.secrets = {"pw"};
        EXPECT_EQ(t.run({"adduser", users, "anna"}), 1) << c.what;
        EXPECT_NE(t.err.str().find("is not a user file"), std::string::npos) << c.what;
        EXPECT_EQ(t.run({"deluser", users, "anna"}), 1) << c.what;
        EXPECT_EQ(slurp(users), c.bytes) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(t.dir), fs::directory_iterator()), 1) << "no stray file";
    }
    Tool t;
    t.secrets = {"pw"};
    EXPECT_EQ(t.run({"adduser", t.dir.string(), "anna"}), 1) << "a directory";
    spit(t.at("texts.txt"), "1 \"one\"\n");
    EXPECT_EQ(t.run({"texts", t.at("texts.txt").string(), t.dir.string()}), 1);
    EXPECT_EQ(t.err.str().find("Success"), std::string::npos) << t.err.str();
}

TEST(Qmfile, DumpsEveryKindOfFile) {
    Tool t;
    std::string users = t.at("@QM$USER.DAT").string();
    t.secrets = {"hidden"};
    ASSERT_EQ(t.run({"adduser", users, "anna", "C:\\QM\\ANNA.EDA"}), 0);
    EXPECT_EQ(t.run({"dump", users}), 0);
    EXPECT_EQ(t.out.str(), "user file, 1 records\n  0: \"anna\", settings \"C:\\QM\\ANNA.EDA\", password set\n");

    // A settings file with a filter entry, a hot key and a macro.
    std::string s;
    auto w = [&](std::initializer_list<uint16_t> ws) {
        for (uint16_t x : ws) s += char(x & 0xFF), s += char(x >> 8);
    };
    w({1, 1});
    s += char(0x1E);
    w({0x0802, 1, 0x26, 0x7820, 0, 0, 2, 0, 2, 0x1E61, 0x1C0D, 0});
    w({0, 80});
    s += std::string(80, '\0');
    w({1, 80});
    s += std::string("C:\\X.BPD") + std::string(72, '\0');
    s += "@QM$";
    spit(t.at("X.EDA"), s);
    EXPECT_EQ(t.run({"dump", t.at("X.EDA").string()}), 0) << t.err.str();
    EXPECT_EQ(t.out.str(),
              "settings file, 201 bytes\n"
              "filter list: replace (mode 1), 1 entries\n"
              "    1Eh A  0802h (left Shift; cares for Shift)\n"
              "lock hot key: 26h L  7820h (left Ctrl; cares for Shift, right Alt, left Alt, Ctrl)\n"
              "mouse: absent\n"
              "after-login keys: absent\n"
              "macro keys: add (mode 2), 2 key words, held-back tail 0\n"
              "    1E61h a  1C0Dh Enter\n"
              "reassignments: absent\n"
              "menu block A: not set\n"
              "menu block B: set, \"C:\\X.BPD\"\n");

    spit(t.at("CUT.EDA"), s.substr(0, 30));
    EXPECT_EQ(t.run({"dump", t.at("CUT.EDA").string(), "--as", "settings"}), 1);
    EXPECT_NE(t.err.str().find("the file ends inside"), std::string::npos);
    spit(t.at("NOISE.BIN"), "abc");
    EXPECT_EQ(t.run({"dump", t.at("NOISE.BIN").string()}), 1);
    EXPECT_NE(t.err.str().find("use --as KIND"), std::string::npos);
    EXPECT_EQ(t.run({"dump", t.at("NOISE.BIN").string(), "--as", "bananas"}), 2);
    EXPECT_EQ(t.run({"dump", t.at("MISSING").string()}), 1);

    std::string options = std::string("\x18\x00", 2) + std::string("WIN\0\0\0\0\0\0\0\0\0", 12) + std::string("CODE.DAT") + std::string(12, '\0');
    spit(t.at("@QM$OPTI.DAT"), options);
    EXPECT_EQ(t.run({"dump", t.at("@QM$OPTI.DAT").string()}), 0);
    EXPECT_EQ(t.out.str(),
              "options file, 34 bytes\nkey criteria: 0018h; Shift and CapsLock as one; both Ctrl keys\n"
              "Windows program: \"WIN\"\ncode table file: \"CODE.DAT\"\n");
}

// Dumps of damaged files stop with a message, never read beyond the file.
TEST(Qmfile, DumpsOfNoiseEndCleanly) {
    Tool t;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        std::string bytes(size_t(seed * 29), '\0');
        uint32_t x = seed;
        for (char& c : bytes) c = char((x = x * 1103515245u + 12345u) >> 16);
        spit(t.at("N.BIN"), bytes);
        for (const char* kind : {"settings", "users", "texts", "codetab", "options"}) {
            int status = t.run({"dump", t.at("N.BIN").string(), "--as", kind});
            EXPECT_TRUE(status == 0 || status == 1) << kind;
        }
    }
}
