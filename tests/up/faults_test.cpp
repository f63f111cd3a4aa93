// A failure at each create, write, read, delete and rename of every rewrite
// leaves the target as it was (or, after the target was deleted, the complete
// new content under the temporary name) and no stray temporary file.
#include <gtest/gtest.h>

#include "up/add_user.h"
#include "up/aktueins.h"
#include "up/codstr.h"
#include "up/deluser.h"
#include "up/eidawrit.h"
#include "up_test.h"

using namespace uptest;

namespace {

struct Rewrite {
    const char* what;
    std::string target;                        // a file in the root of C:
    std::map<std::string, std::string> files;  // what is on the drive before
    std::function<int()> run;
    int renamed;  // the result that says: target deleted, new content under the temporary name
};

std::string user_record(const char* name, const char* password, const char* settings) {
    up::UserDat u{};
    u.iUserLan = int16_t(strlen(name));
    u.iPassLan = int16_t(strlen(password));
    memcpy(u.UserNam, name, size_t(u.iUserLan));
    memcpy(u.Password, password, size_t(u.iPassLan));
    strcpy(u.EiDaNam, settings);
    up::codstr(u.UserNam, u.Password, u.iUserLan, u.iPassLan);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

std::vector<Rewrite> rewrites() {
    Eida settings;
    settings.filter = filter_section(1, keys_from(0x10, 3));
    settings.tni = list_section(1, 0, words_from(0x100, 4));
    settings.nbeleg = nbeleg_section(1, {{0x3B, 0, {1, 2}}});
    Eida fresh;
    fresh.filter = filter_section(2, keys_from(0x40, 2));
    fresh.nbeleg = nbeleg_section(2, {{0x3C, 0, {3}}});
    static const uint8_t scans[] = {0x1E, 0x1F};
    static const uint16_t stats[] = {0x0800, 0x0801}, keys[] = {0x1E61, 0x1F73};
    static const uint16_t* arrays[] = {keys, keys};
    static const int lens[] = {2, 1};
    std::string users = user_record("ANNA", "a", "A.EDA") + user_record("BEN", "b", "") + user_record("CARL", "c", "C.EDA");
    const char* S = "C:\\USER1.EDA";
    return {
        {"SetFilter", "USER1.EDA", {{"USER1.EDA", settings.bytes()}}, [S] { return up::SetFilter(S, scans, stats, 2, 1); }, 490},
        {"SetEiVer", "USER1.EDA", {{"USER1.EDA", settings.bytes()}}, [S] { return up::SetEiVer(S, keys, 2, 0x26, 0x7820, 1, 0, 1); }, 490},
        {"SetMakro", "USER1.EDA", {{"USER1.EDA", settings.bytes()}}, [S] { return up::SetMakro(S, keys, 2, 0, 2); }, 490},
        {"SetNBeleg", "USER1.EDA", {{"USER1.EDA", settings.bytes()}}, [S] { return up::SetNBeleg(S, scans, stats, arrays, lens, 2, 1); }, 490},
        {"AktuEins", "@QM$ADAT.DAT", {{"@QM$ADAT.DAT", settings.bytes()}, {"NEW.EDA", fresh.bytes()}},
         [] { return up::AktuEins("C:\\@QM$ADAT.DAT", "C:\\NEW.EDA"); }, 490},
        {"AktuEins, no active file yet", "@QM$ADAT.DAT", {{"NEW.EDA", fresh.bytes()}},
         [] { return up::AktuEins("C:\\@QM$ADAT.DAT", "C:\\NEW.EDA"); }, 490},
        {"DelUser", "@QM$USER.DAT", {{"@QM$USER.DAT", users}}, [] { return up::DelUser("C:\\@QM$USER.DAT", 1); }, -9},
    };
}

using Fault = std::function<void(sim::DosFaults&, int n)>;
struct FaultKind {
    const char* name;
    Fault set;
    std::function<int(const sim::DosFaults&)> left;  // > 0 when the fault did not happen
    bool switch_only = false;                          // a state of the drive, not the n-th operation
};

std::vector<FaultKind> fault_kinds() {
    return {
        {"create", [](sim::DosFaults& f, int n) { f.fail_create = n; }, [](const sim::DosFaults& f) { return f.fail_create; }},
        {"write", [](sim::DosFaults& f, int n) { f.fail_write = n; }, [](const sim::DosFaults& f) { return f.fail_write; }},
        {"read", [](sim::DosFaults& f, int n) { f.fail_read = n; }, [](const sim::DosFaults& f) { return f.fail_read; }},
        {"delete", [](sim::DosFaults& f, int n) { f.fail_delete = n; }, [](const sim::DosFaults& f) { return f.fail_delete; }},
        {"rename", [](sim::DosFaults& f, int n) { f.fail_rename = n; }, [](const sim::DosFaults& f) { return f.fail_rename; }},
        {"disk full", [](sim::DosFaults& f, int n) { f.disk_full = n == 1; }, [](const sim::DosFaults&) { return 1; }, true},
        {"read-only", [](sim::DosFaults& f, int n) { f.read_only = n == 1; }, [](const sim::DosFaults&) { return 1; }, true},
    };
}

// Runs the rewrite once without faults and returns the target's new content.
std::string clean_result(const Rewrite& w) {
    sim::Pc pc;
    for (const auto& [name, bytes] : w.files) pc.put_file("C:\\" + name, bytes);
    EXPECT_EQ(in_dos(pc, w.run), 0) << w.what;
    return pc.file("C:\\" + w.target).value_or("");
}

std::vector<std::string> names_of(const std::map<std::string, std::string>& files) {
    std::vector<std::string> v;
    for (const auto& f : files) v.push_back(f.first);
    return v;
}

}  // namespace

TEST(Rewrites, AFaultAtAnyStepLeavesTheTargetWholeAndNoTemporaryFile) {
    for (const Rewrite& w : rewrites()) {
        std::string after = clean_result(w);
        std::optional<std::string> before;  // none when the rewrite makes the target
        if (w.files.count(w.target)) before = w.files.at(w.target);
        ASSERT_NE(after, before) << w.what;
        for (const FaultKind& kind : fault_kinds()) {
            int failures = 0;
            for (int n = 1; n < 200; ++n) {
                sim::Pc pc;
                for (const auto& [name, bytes] : w.files) pc.put_file("C:\\" + name, bytes);
                kind.set(pc.dos().faults, n);
                int result = in_dos(pc, w.run);
                bool happened = kind.left(pc.dos().faults) <= 0;
                pc.dos().faults = {};
                std::string where = std::string(w.what) + ", " + kind.name + " #" + std::to_string(n);
                std::vector<std::string> files = root_files(pc);
                failures += result != 0;
                std::vector<std::string> names_after = names_of(w.files);
                if (!before) {
                    names_after.push_back(w.target);
                    std::sort(names_after.begin(), names_after.end());
                }
                if (result == 0) {
                    EXPECT_EQ(pc.file("C:\\" + w.target), after) << where;
                    EXPECT_EQ(files, names_after) << where;
                } else if (result == w.renamed) {
                    EXPECT_FALSE(pc.exists("C:\\" + w.target)) << where;
                    std::vector<std::string> extra;
                    for (const auto& f : files)
                        if (!w.files.count(f) && f != w.target) extra.push_back(f);
                    ASSERT_EQ(extra.size(), 1u) << where;
                    EXPECT_EQ(pc.file("C:\\" + extra[0]), after) << where << ": the new content under " << extra[0];
                } else {
                    EXPECT_EQ(pc.file("C:\\" + w.target), before) << where << ", result " << result;
                    EXPECT_EQ(files, names_of(w.files)) << where << ", result " << result;
                }
                if (!happened || kind.switch_only) break;
            }
            if (std::string(kind.name) == "create") {
                EXPECT_EQ(failures, 0) << w.what << ": a temporary name that cannot be created gives way to the next";
            } else if (before || std::string(kind.name) != "delete") {  // nothing to delete without a target
                EXPECT_GT(failures, 0) << w.what << ": no " << kind.name << " fault made it fail";
            }
        }
    }
}
