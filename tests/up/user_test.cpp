// The user file: scrambling, checking, looking up, adding, listing, deleting.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/dos.h"
#include "up/add_user.h"
#include "up/codstr.h"
#include "up/deluser.h"
#include "up/dosfile.h"
#include "up/geteinda.h"
#include "up/listuser.h"
#include "up/pr_user.h"
#include "up_test.h"

using namespace uptest;

namespace {

const char* const USERS = "C:\\@QM$USER.DAT";

up::UserDat plain(const std::string& name, const std::string& password, const std::string& settings) {
    up::UserDat u{};
    u.iUserLan = int16_t(name.size());
    u.iPassLan = int16_t(password.size());
    memcpy(u.UserNam, name.data(), name.size());
    memcpy(u.Password, password.data(), password.size());
    strncpy(u.EiDaNam, settings.c_str(), sizeof u.EiDaNam);
    return u;
}

std::string scrambled(const std::string& name, const std::string& password, const std::string& settings) {
    up::UserDat u = plain(name, password, settings);
    up::codstr(u.UserNam, u.Password, u.iUserLan, u.iPassLan);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

struct Check {
    int result;
    int16_t rec, erg;
};

Check check(sim::Pc& pc, const std::string& name, const std::string& password) {
    return in_dos(pc, [&] {
        Check c{0, -7, -7};
        c.result = up::Pr_User(USERS, int(name.size()), int(password.size()), name.c_str(), password.c_str(), c.rec, c.erg);
        return c;
    });
}

std::string settings_of(sim::Pc& pc, const std::string& name, int& result) {
    return in_dos(pc, [&] {
        char buf[80] = "untouched";
        result = up::GetEinDa(USERS, int(name.size()), name.c_str(), buf);
        return std::string(buf);
    });
}

std::string list_line(sim::Pc& pc, int index, int& result) {
    return in_dos(pc, [&] {
        char line[103];
        memset(line, 'z', sizeof line);
        result = up::ListUser(USERS, index, line);
        return std::string(line);
    });
}

}  // namespace

TEST(Codstr, NamesRotateAndPasswordsDependOnTheName) {
    up::UserDat a = plain("Anna", "secret", ""), b = plain("Carl", "secret", "");  // sums 382 and 386
    up::codstr(a.UserNam, a.Password, 4, 6);
    up::codstr(b.UserNam, b.Password, 4, 6);
    char back[21];
    up::plain_user_name(a, back);
    EXPECT_STREQ(back, "Anna");
    EXPECT_NE(memcmp(a.Password, b.Password, 6), 0) << "the multiplier follows the name";
    up::UserDat z = plain("x", std::string("\0abc", 4), "");
    up::codstr(z.UserNam, z.Password, 1, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(z.Password), 4), std::string("\0abc", 4)) << "stops at a zero byte";
}

// Known answers of the scrambling, worked out apart from the code: names are
// rotated left by 7; the name's sum of signed bytes, divided by 3 with the
// remainder taking the sum's sign, picks the multiplier (0: 13741, 2: 28719,
// 1, -1, -2: 21148); each password byte below 251 becomes (multiplier times
// the signed byte, as an unsigned 32-bit number) modulo 251. These constants
// are part of the user file's format.
TEST(Codstr, KnownAnswers) {
    const std::string all = "\x01\x61\x7F\x80\xC8\xFA\xFB\xFF";  // FBh and above stay as they are
    struct Case {
        const char* what;
        std::string name, password;
        int name_len, password_len;
        std::string scrambled_name, scrambled_password;
    };
    const Case cases[] = {
        {"sum 66, remainder 0", "B", all, 1, 8, "\x21", "\xBB\x43\x9B\x20\xC1\x05\xFB\xFF"},
        {"sum 67, remainder 1", "C", all, 1, 8, "\xA1", "\x40\xB8\x60\xD6\x35\xF1\xFB\xFF"},
        {"sum 65, remainder 2", "A", all, 1, 8, "\xA0", "\x69\x91\x20\xED\x10\xF6\xFB\xFF"},
        {"sum -3, remainder 0", "\xFD", all, 1, 8, "\xFE", "\xBB\x43\x9B\x20\xC1\x05\xFB\xFF"},
        {"sum -1, remainder -1", "\xFF", all, 1, 8, "\xFF", "\x40\xB8\x60\xD6\x35\xF1\xFB\xFF"},
        {"sum -2, remainder -2", "\xFE", all, 1, 8, "\x7F", "\x40\xB8\x60\xD6\x35\xF1\xFB\xFF"},
        {"sum -128, remainder -2", "\x80", all, 1, 8, "\x40", "\x40\xB8\x60\xD6\x35\xF1\xFB\xFF"},
        {"sum -118, remainder -1", "\x90\xFA", all, 2, 8, "\x48\x7D", "\x40\xB8\x60\xD6\x35\xF1\xFB\xFF"},
        {"sum -246, remainder 0", "\x80\x90\xFA", all, 3, 8, "\x40\x48\x7D", "\xBB\x43\x9B\x20\xC1\x05\xFB\xFF"},
        {"bytes above 7Fh count negative: sum 257", "Ann\xE4", "\xE4\xF6\xFC\xDF" "ab", 4, 6, "\xA0\x37\x37\x72",
         "\xC3\x4D\xFC\xAC\x91\xFA"},
        {"only the given lengths", "abcdef", "secret", 3, 4, "\xB0\x31\xB1" "def", "\xAA\x3E\xBE\xEA" "et"},
        {"a zero byte ends name and password", std::string("ab\0cd", 5), std::string("x\0y", 3), 5, 3,
         std::string("\xB0\x31\0cd", 5), std::string("\x65\0y", 3)},
    };
    for (const Case& c : cases) {
        std::string name = c.name, password = c.password;
        up::codstr(reinterpret_cast<uint8_t*>(name.data()), reinterpret_cast<uint8_t*>(password.data()), c.name_len,
                   c.password_len);
        EXPECT_EQ(name, c.scrambled_name) << c.what;
        EXPECT_EQ(password, c.scrambled_password) << c.what;
    }
}

// The constants are chosen so that no two printable characters scramble to
// bytes the case-insensitive compare takes as equal, for any of the three
// multipliers and for names.
TEST(Codstr, DistinctPrintableCharactersNeverCompareEqual) {
    auto fold = [](uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; };
    const char* names[] = {"a", "b", "c"};  // sums 97, 98, 99: remainders 1, 2, 0
    for (const char* name : names) {
        std::set<uint8_t> seen_password, seen_name;
        for (int c = 0x20; c < 0x7F; ++c) {
            uint8_t n = uint8_t(name[0]), p = uint8_t(c), u = uint8_t(c);
            up::codstr(&n, &p, 1, 1);
            uint8_t dummy = 0;
            up::codstr(&u, &dummy, 1, 0);
            EXPECT_NE(p, 0) << c;
            EXPECT_TRUE(seen_password.insert(fold(p)).second) << "password character " << c;
            EXPECT_TRUE(seen_name.insert(fold(u)).second) << "name character " << c;
        }
    }
}

TEST(PrUser, MatchingRules) {
    sim::Pc pc;
    pc.put_file(USERS, scrambled("anna", "pw1", "A.EDA") + scrambled("bert", "", "") + scrambled("anna", "other", "B.EDA") +
                           scrambled("Carl", "xyZ", "C.EDA"));
    struct Case {
        const char* name;
        const char* password;
        int16_t erg, rec;
    } cases[] = {
        {"anna", "pw1", up::OK, 0},
        {"anna", "pw2", up::NOK, 0},   // one wrong character: the first record decides
        {"anna", "other", up::NOK, 0}, // the second anna is never reached
        {"ANNA", "pw1", up::FEHLT, 3}, // letter case counts in names
        {"ann", "pw1", up::FEHLT, 3},  // so does the length
        {"bert", "", up::OK, 1},
        {"bert", "x", up::NOK, 1},
        {"Carl", "xyZ", up::OK, 3},
        {"Carl", "xyz", up::NOK, 3},
        {"Carl", "xy", up::NOK, 3},
        {"nobody", "pw1", up::FEHLT, 3},
    };
    for (const Case& c : cases) {
        Check r = check(pc, c.name, c.password);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.erg, c.erg) << c.name << "/" << c.password;
        EXPECT_EQ(r.rec, c.rec) << c.name << "/" << c.password;
    }
}

TEST(PrUser, NamesAndPasswordsBeyondTheRecordNeverMatch) {
    sim::Pc pc;
    std::string long_name(25, 'a');
    pc.put_file(USERS, scrambled("aaaaaaaaaaaaaaaaaaaa", "p", ""));
    EXPECT_EQ(check(pc, long_name, "p").erg, up::FEHLT);
    EXPECT_EQ(check(pc, "aaaaaaaaaaaaaaaaaaaa", std::string(25, 'p')).erg, up::NOK);
}

TEST(PrUser, AMissingOrShortFile) {
    sim::Pc pc;
    Check missing = check(pc, "anna", "pw");
    EXPECT_EQ(missing.result, 502);
    EXPECT_EQ(missing.erg, up::ERR);
    pc.put_file(USERS, "");
    Check empty = check(pc, "anna", "pw");
    EXPECT_EQ(empty.result, 0);
    EXPECT_EQ(empty.erg, up::FEHLT);
    EXPECT_EQ(empty.rec, -1);
    pc.put_file(USERS, scrambled("bert", "x", "") + scrambled("anna", "pw", "").substr(0, 30));
    Check shorter = check(pc, "anna", "pw");
    EXPECT_EQ(shorter.erg, up::OK) << "a short last record counts as a record";
    EXPECT_EQ(shorter.rec, 1);
}

TEST(GetEinDa, TakesTheFirstRecordThatNamesASettingsFile) {
    sim::Pc pc;
    pc.put_file(USERS, scrambled("anna", "1", "") + scrambled("anna", "2", "C:\\QM\\ANNA.EDA") + scrambled("bert", "", ""));
    int result = -1;
    EXPECT_EQ(settings_of(pc, "anna", result), "C:\\QM\\ANNA.EDA");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(settings_of(pc, "bert", result), "untouched");
    EXPECT_EQ(result, 1080);
    settings_of(pc, "carl", result);
    EXPECT_EQ(result, 1070);
    std::string record = scrambled("dora", "", "");
    memset(&record[44], 'N', 84);  // no terminating zero in the settings name
    pc.put_file(USERS, record);
    EXPECT_EQ(settings_of(pc, "dora", result), std::string(79, 'N'));
    EXPECT_EQ(result, 0);
    sim::Pc none;
    settings_of(none, "anna", result);
    EXPECT_EQ(result, 1002);
}

TEST(AddUser, AppendsScrambledAndRefusesAnExistingName) {
    sim::Pc pc;
    pc.put_file(USERS, "");
    EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain("anna", "pw", "A.EDA")); }), 0);
    EXPECT_EQ(pc.file(USERS), scrambled("anna", "pw", "A.EDA"));
    std::string before = *pc.file(USERS);
    EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain("anna", "different", "")); }), -1);
    EXPECT_EQ(pc.file(USERS), before);
    EXPECT_EQ(check(pc, "anna", "pw").erg, up::OK);
    EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain("", "pw", "")); }), 513);
    EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain(std::string(21, 'x'), "", "")); }), 513);
    sim::Pc none;
    EXPECT_EQ(in_dos(none, [] { return up::Add_User(USERS, plain("anna", "pw", "")); }), 502);
    EXPECT_FALSE(none.exists(USERS)) << "the user file is never created here";
}

TEST(AddUser, StartsANewRecordAfterAShortOne) {
    sim::Pc pc;
    pc.put_file(USERS, scrambled("anna", "pw", "").substr(0, 100));
    EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain("bert", "x", "")); }), 0);
    EXPECT_EQ(pc.file(USERS)->size(), 256u);
    EXPECT_EQ(check(pc, "bert", "x").rec, 1);
}

// The append goes straight into the user file, so a failure must take back
// whatever part of it reached the file.
TEST(AddUser, AFailedAppendLeavesTheFileAsItWas) {
    std::string whole = scrambled("anna", "pw", "A.EDA");
    struct Case {
        const char* what;
        std::string file;
        std::function<void(sim::DosFaults&)> fault;
        int result;
    } cases[] = {
        {"the record's write fails", whole, [](sim::DosFaults& f) { f.fail_write = 1; }, 500 + pc::DOSERR_WRITE_FAULT},
        {"disk full", whole, [](sim::DosFaults& f) { f.disk_full = true; }, 500 + up::ERR_SHORT_WRITE},
        {"completing a short record fails", whole.substr(0, 100), [](sim::DosFaults& f) { f.fail_write = 1; },
         500 + pc::DOSERR_WRITE_FAULT},
        {"the record after a completed short one fails", whole.substr(0, 100), [](sim::DosFaults& f) { f.fail_write = 2; },
         500 + pc::DOSERR_WRITE_FAULT},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        pc.put_file(USERS, c.file);
        c.fault(pc.dos().faults);
        EXPECT_EQ(in_dos(pc, [] { return up::Add_User(USERS, plain("bert", "x", "")); }), c.result) << c.what;
        pc.dos().faults = {};
        EXPECT_EQ(pc.file(USERS), c.file) << c.what;
    }
}

TEST(ListUser, LinesAndTheirEnd) {
    sim::Pc pc;
    pc.put_file(USERS, scrambled("anna", "pw", "C:\\QM\\ANNA.EDA") + scrambled("a20aaaaaaaaaaaaaaaaa", "", ""));
    int result = -1;
    EXPECT_EQ(list_line(pc, 0, result), "anna" + std::string(18, ' ') + "C:\\QM\\ANNA.EDA");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(list_line(pc, 1, result), "a20aaaaaaaaaaaaaaaaa  ");
    EXPECT_EQ(list_line(pc, 2, result), " ");
    EXPECT_EQ(result, 700);
    EXPECT_EQ(list_line(pc, 512, result), " ");
    EXPECT_EQ(result, 700);
    EXPECT_EQ(list_line(pc, -1, result), " ");
    std::string full = scrambled("b", "", "");
    memset(&full[44], 'S', 84);
    pc.put_file(USERS, full);
    EXPECT_EQ(list_line(pc, 0, result), "b" + std::string(21, ' ') + std::string(80, 'S'));
    sim::Pc none;
    EXPECT_EQ(list_line(none, 0, result), " ");
    EXPECT_EQ(result, 702);
}

TEST(DelUser, RemovesOneRecordAndKeepsTheOthersInOrder) {
    std::string a = scrambled("anna", "1", ""), b = scrambled("bert", "2", ""), c = scrambled("carl", "3", "");
    struct Case {
        int index;
        std::string after;
    } cases[] = {{0, b + c}, {1, a + c}, {2, a + b}, {3, a + b + c}, {-1, a + b + c}};
    for (const Case& k : cases) {
        sim::Pc pc;
        pc.put_file(USERS, a + b + c);
        EXPECT_EQ(in_dos(pc, [&] { return up::DelUser(USERS, k.index); }), 0) << k.index;
        EXPECT_EQ(pc.file(USERS), k.after) << k.index;
        EXPECT_EQ(root_files(pc), std::vector<std::string>{"@QM$USER.DAT"});
    }
}

TEST(DelUser, KeepsEveryRecordOfALargeFile) {
    sim::Pc pc;
    std::string all, expected;
    for (int i = 0; i < 130; ++i) {
        std::string r = scrambled("user" + std::to_string(i), "", "");
        all += r;
        if (i != 120) expected += r;
    }
    pc.put_file(USERS, all);
    EXPECT_EQ(in_dos(pc, [] { return up::DelUser(USERS, 120); }), 0);
    EXPECT_EQ(pc.file(USERS), expected);
}

TEST(DelUser, Codes) {
    sim::Pc pc;
    EXPECT_EQ(in_dos(pc, [] { return up::DelUser(USERS, 0); }), up::DEL_NO_FILE);
    EXPECT_TRUE(root_files(pc).empty());
    std::string shorter = scrambled("anna", "", "") + "short";
    pc.put_file(USERS, shorter);
    EXPECT_EQ(in_dos(pc, [] { return up::DelUser(USERS, 0); }), up::DEL_SHORT_RECORD);
    EXPECT_EQ(pc.file(USERS), shorter);
    EXPECT_EQ(root_files(pc), std::vector<std::string>{"@QM$USER.DAT"});
}

// Every user routine on every truncation of a valid file, and on noise.
TEST(UserRoutines, SurviveTruncatedFilesAndNoise) {
    sim::Pc pc;
    std::string whole = scrambled("anna", "pw", "C:\\A.EDA") + scrambled("bert", "x", "");
    std::vector<std::string> inputs;
    for (size_t n = 0; n <= whole.size(); n += 7) inputs.push_back(whole.substr(0, n));
    for (uint32_t seed = 1; seed <= 30; ++seed) inputs.push_back(noise(seed, seed * 37));
    for (const std::string& bytes : inputs) {
        pc.put_file(USERS, bytes);
        in_dos(pc, [] {
            int16_t rec, erg;
            char buf[103];
            EXPECT_EQ(up::Pr_User(USERS, 4, 2, "anna", "pw", rec, erg), 0);
            EXPECT_TRUE(erg == up::FEHLT || erg == up::NOK || erg == up::OK);
            int e = up::GetEinDa(USERS, 4, "anna", buf);
            EXPECT_TRUE(e == 0 || e == 1070 || e == 1080);
            EXPECT_LT(strlen(buf), 80u);
            for (int i = 0; i < 40; ++i) {
                int l = up::ListUser(USERS, i, buf);
                EXPECT_TRUE(l == 0 || l == 700);
                EXPECT_LE(strlen(buf), 102u);
            }
            return 0;
        });
    }
}
