// Activation: merging a settings file into the active-settings file.
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "up/aktueins.h"
#include "up/eidaform.h"
#include "up/makeind0.h"
#include "up_test.h"

using namespace uptest;

namespace {

// Checks up::AktuEins, which merges the settings file NEW into the file ACTIVE, by building both
// files from section strings, running the merge on a simulated PC and comparing the resulting file
// byte for byte. merge_files does this round for one pair of files; tests that need a missing
// file, attributes or raw bytes prepare the PC themselves and call merge. A result of 0 means
// done, 400 means a section was refused, and file errors come back above 400. Wherever a merge
// fails, the active file has to stay as it was.
const char* const ACTIVE = "C:\\@QM$ADAT.DAT";
const char* const NEW = "C:\\NEW.EDA";

// The target comes first and the source second; both are constants, so the lambda captures
// nothing.
int merge(sim::Pc& pc) { return in_dos(pc, [] { return up::AktuEins(ACTIVE, NEW); }); }

struct Outcome {
    int result;
    std::string active;
};

Outcome merge_files(const Eida& active, const Eida& fresh) {
    sim::Pc pc;
    pc.put_file(ACTIVE, active.bytes());
    pc.put_file(NEW, fresh.bytes());
    int r = merge(pc);
    // Listing the whole root also catches a work file left behind, after a failed merge as well as
    // after a good one.
    EXPECT_EQ(root_files(pc), (std::vector<std::string>{"@QM$ADAT.DAT", "NEW.EDA"}));
    // The placeholder makes a vanished active file show up as a plain mismatch in the caller's
    // comparison.
    return {r, pc.file(ACTIVE).value_or("<gone>")};
}

// A list section of `mode` holding entries numbered from `first`, for each of
// the three list kinds.
enum Kind { FILTER, TNA, TNI };
// Filter sections are built without a rest word, so rest is ignored for them, and their first key
// number is cut to 8 bits.
std::string list_of(Kind kind, uint16_t mode, uint16_t first, int n, uint16_t rest = 0) {
    if (kind == FILTER) return filter_section(mode, keys_from(uint8_t(first), n));
    return list_section(mode, rest, words_from(first, n));
}
void set_list(Eida& e, Kind kind, const std::string& s) { (kind == FILTER ? e.filter : kind == TNA ? e.tna : e.tni) = s; }

}  // namespace

// Every pair of modes for each list kind: keep, replace, add.
TEST(AktuEins, MergesListSectionsByMode) {
    // New mode 0 keeps the active section with its mode, so 2/0 stays 2. New mode 1 replaces the
    // entries. New mode 2 adds to them, but the result is written as mode 1: 2/2 gives mode 1 with
    // 10 + 5 entries.
    struct Case {
        uint16_t active_mode, new_mode;
        // expected: output mode and which entries (a = active 0x10.., n = new 0x40..)
        uint16_t out_mode;
        bool active_entries, new_entries;
    } cases[] = {
        {0, 0, 0, false, false}, {1, 0, 1, true, false},  {2, 0, 2, true, false},
        {0, 1, 1, false, true},  {1, 1, 1, false, true},  {2, 1, 1, false, true},
        {0, 2, 1, false, true},  {1, 2, 1, true, true},   {2, 2, 1, true, true},
    };
    for (Kind kind : {FILTER, TNA, TNI}) {
        for (const Case& c : cases) {
            Eida active, fresh, expected;
            // Ten entries are stored even in mode 0. That shows that an unset active section
            // counts as empty: 0/2 yields just the five new entries.
            set_list(active, kind, list_of(kind, c.active_mode, 0x10, 10, 3));
            set_list(fresh, kind, list_of(kind, c.new_mode, 0x40, 5, 7));
            std::string want;
            int na = c.active_entries ? 10 : 0, nn = c.new_entries ? 5 : 0;
            if (kind == FILTER) {
                std::vector<Key> keys;
                if (na) keys = keys_from(0x10, 10);
                // Order matters to the byte comparison: active entries first, new ones behind
                // them.
                if (nn) for (Key k : keys_from(0x40, 5)) keys.push_back(k);
                want = filter_section(c.out_mode, keys);
            } else {
                std::vector<uint16_t> ws;
                if (na) ws = words_from(0x10, 10);
                if (nn) for (uint16_t w : words_from(0x40, 5)) ws.push_back(w);
                uint16_t rest = c.new_mode ? 7 : 3;  // the head is the new file's when it has the section
                want = list_section(c.out_mode, rest, ws);
            }
            set_list(expected, kind, want);
            Outcome o = merge_files(active, fresh);
            EXPECT_EQ(o.result, 0);
            EXPECT_EQ(o.active, expected.bytes()) << "kind " << kind << " modes " << c.active_mode << "/" << c.new_mode;
        }
    }
}

// The controller holds 300 filter entries, 140 after-login words, 1024 macro words.
TEST(AktuEins, AddingBeyondWhatTheControllerHoldsFailsAndKeepsTheActiveFile) {
    struct Case {
        Kind kind;
        int active, fresh;
        int result;
    } cases[] = {
        {TNI, 1000, 25, 400},  {TNI, 1000, 24, 0},    {FILTER, 1000, 25, 400}, {FILTER, 200, 100, 0},
        {FILTER, 200, 101, 400}, {TNA, 1, 1024, 400}, {TNA, 100, 40, 0},       {TNA, 100, 41, 400},
        {TNA, 0, 140, 0},      {TNA, 0, 141, 400},
    };
    for (const Case& c : cases) {
        Eida active, fresh;
        // A count of 0 is written as mode 0, an absent list. The new file always adds, so the sum
        // decides: 1000 + 24 = 1024 macro words fit and 1025 do not, while filters stop at 200 +
        // 100 = 300.
        set_list(active, c.kind, list_of(c.kind, c.active ? 1 : 0, 1, c.active));
        set_list(fresh, c.kind, list_of(c.kind, 2, 1, c.fresh));
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, c.result) << c.kind << " " << c.active << "+" << c.fresh;
        if (c.result) {
            EXPECT_EQ(o.active, active.bytes());
        }
    }
}

// A new section counts as present when its first word is not 0, and it is then written with 1
// there: 5 becomes 1. An active section that is kept is not normalized, so its 7 stays 7.
TEST(AktuEins, SingleValuesTakeTheNewValueWhenPresent) {
    struct Case {
        std::string active, fresh, out;
    } cases[] = {
        {hotkey_section(1, 0x26, 0x7820), hotkey_section(0), hotkey_section(1, 0x26, 0x7820)},
        {hotkey_section(1, 0x26, 0x7820), hotkey_section(5, 0x1E, 0x7810), hotkey_section(1, 0x1E, 0x7810)},
        {hotkey_section(0), hotkey_section(1, 0xFFFF, 0), hotkey_section(1, 0xFFFF, 0)},
        {hotkey_section(7, 1, 2), hotkey_section(0), hotkey_section(7, 1, 2)},
    };
    for (const Case& c : cases) {
        Eida active, fresh, expected;
        active.hotkey = c.active;
        fresh.hotkey = c.fresh;
        expected.hotkey = c.out;
        active.mouse = mouse_section(1, 1);
        // The mouse section is present exactly when the hotkey section is, and differs from the
        // active one in its value. One merge thus checks both: the value turns from 1 to 0 when
        // taken and stays 1 otherwise.
        fresh.mouse = mouse_section(c.fresh == hotkey_section(0) ? 0 : 1, 0);
        expected.mouse = mouse_section(1, c.fresh == hotkey_section(0) ? 1 : 0);
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.active, expected.bytes());
    }
}

TEST(AktuEins, MergesReassignmentsByMode) {
    std::vector<Record> a = {{0x3B, 0, {1, 2}}, {0x3C, 0x4020, {3}}};
    std::vector<Record> n = {{0x1E, 0x0800, {4, 5, 6}}};
    // Adding appends: the two active records come first, then the new one.
    std::vector<Record> both = a;
    both.push_back(n[0]);
    struct Case {
        uint16_t active_mode, new_mode;
        std::string out;
    } cases[] = {
        {0, 0, nbeleg_section(0)},       {1, 0, nbeleg_section(1, a)},    {2, 0, nbeleg_section(2, a)},
        {0, 1, nbeleg_section(1, n)},    {1, 1, nbeleg_section(1, n)},    {1, 2, nbeleg_section(1, both)},
        {0, 2, nbeleg_section(1, n)},    {2, 2, nbeleg_section(1, both)},
    };
    for (const Case& c : cases) {
        Eida active, fresh, expected;
        // The records are written in mode 0 too, yet 0/0 must give an empty section and 0/2 only
        // the new record.
        active.nbeleg = nbeleg_section(c.active_mode, a);
        fresh.nbeleg = nbeleg_section(c.new_mode, n);
        expected.nbeleg = c.out;
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.active, expected.bytes()) << c.active_mode << "/" << c.new_mode;
    }
}

// The running total adds m + 6 for every record head read, end records included.
TEST(AktuEins, ReassignmentTotalsLimitTheMerge) {
    auto record_of = [](int m) { return Record{0x3B, 0, std::vector<uint16_t>(size_t(m), 0x1E61)}; };
    // Each list holds one record. Adding 500 and 500 words gives 506 + 6 + 506 + 6 = 1024, which
    // passes; one word more gives 1025 and is refused. In the same way 1000 and 0 words give 1006
    // + 6 + 6 + 6 = 1024.
    struct Case {
        uint16_t active_mode, new_mode;
        int active_len, new_len;
        int result;
    } cases[] = {
        // adding: (a + 6) + 6 + (n + 6) + 6
        {1, 2, 500, 500, 0},
        {1, 2, 500, 501, 400},
        {2, 2, 1000, 0, 0},
        {2, 2, 1001, 0, 400},
        // replacing cannot grow the list beyond the new file's: no limit
        {1, 1, 1000, 1012, 0},
        {1, 1, 1000, 1013, 0},
        {0, 1, 0, 1024, 0},
        // keeping counts nothing
        {1, 0, 1024, 0, 0},
    };
    for (const Case& c : cases) {
        Eida active, fresh;
        active.nbeleg = nbeleg_section(c.active_mode, {record_of(c.active_len)});
        fresh.nbeleg = c.new_mode ? nbeleg_section(c.new_mode, {record_of(c.new_len)}) : nbeleg_section(0);
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, c.result) << c.active_len << "/" << c.new_len;
        if (c.result) {
            EXPECT_EQ(o.active, active.bytes());
        }
    }
}

// The configuration program writes up to 139 records and 1023 key words, always
// replacing; every such file must become the active one.
TEST(AktuEins, ReplacingTakesTheLargestReassignmentListsThatAreWritten) {
    std::vector<Record> many;
    // 138 records of 7 words make 966, and the last one takes the remaining 1023 - 966 = 57, so
    // both limits are reached in one file.
    for (int i = 0; i < 139; ++i) many.push_back({uint16_t(i + 1), 0x0800, words_from(uint16_t(i * 16), i < 138 ? 7 : 1023 - 7 * 138)});
    // The second record has no key words at all, which is a valid record.
    std::vector<Record> few = {{0x3B, 0, words_from(1, 9)}, {0x3C, 0, {}}};
    struct Case {
        uint16_t active_mode;
        std::vector<Record> active;
    } cases[] = {{0, {}}, {1, few}, {2, many}};
    // The last case has the largest list on both sides: the active one is dropped, so its size
    // must not count against the new one.
    for (const Case& c : cases) {
        Eida active, fresh;
        active.nbeleg = nbeleg_section(c.active_mode, c.active);
        fresh.nbeleg = nbeleg_section(1, many);
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, 0) << "active mode " << c.active_mode;
        EXPECT_TRUE(o.active == fresh.bytes()) << "active mode " << c.active_mode << ": the new list in place";
    }
}

TEST(AktuEins, MenuBlocksMergeEachOnItsOwn) {
    sim::Pc pc;
    Eida active;
    active.menu_a = menu_block(1, "C:\\A.MNU");
    active.menu_b = menu_block(1, "C:\\OLD.BPD");
    active.filter = filter_section(1, keys_from(0x10, 2));
    pc.put_file(ACTIVE, active.bytes());
    in_dos(pc, [] {
        char menu[80];
        return up::MakEinD0(NEW, menu);
    });
    EXPECT_EQ(merge(pc), 0);
    Eida expected = active;
    // MakEinD0 sets only block B, with the settings file's own name and the extension BPD:
    // C:\NEW.EDA gives C:\NEW.BPD. Block A and the filter are unset in that file, so the active
    // ones stay.
    expected.menu_b = menu_block(1, "C:\\NEW.BPD");
    EXPECT_EQ(pc.file(ACTIVE), expected.bytes()) << "an empty settings file changes only menu block B";
}

TEST(AktuEins, WithoutAnActiveFileCopiesTheNewFileUnchanged) {
    sim::Pc pc;
    Eida fresh;
    // Mode 2, the unusual end and the trailing bytes must all survive, which tells a plain copy
    // from a merge: a merge would write an added list as mode 1.
    fresh.filter = filter_section(2, keys_from(0x10, 3));
    fresh.end = "ABCD";
    std::string bytes = fresh.bytes() + "trailing";
    pc.put_file(NEW, bytes);
    EXPECT_EQ(merge(pc), 0);
    EXPECT_EQ(pc.file(ACTIVE), bytes);
}

TEST(AktuEins, KeepsTheAttributesOfTheActiveFile) {
    sim::Pc pc;
    pc.put_file(ACTIVE, Eida{}.bytes());
    Eida fresh;
    fresh.mouse = mouse_section(1, 1);
    pc.put_file(NEW, fresh.bytes());
    // Read-only is part of the test: the merge has to replace the contents of such a file and
    // still leave it read-only and hidden afterwards.
    in_dos(pc, [] { return pc::dos_set_attributes(ACTIVE, pc::ATTR_READONLY | pc::ATTR_HIDDEN); });
    EXPECT_EQ(merge(pc), 0);
    EXPECT_EQ(pc.file(ACTIVE), fresh.bytes());
    uint16_t attr = in_dos(pc, [] {
        uint16_t a = 0;
        pc::dos_get_attributes(ACTIVE, a);
        return a;
    });
    // The mask keeps the read-only, hidden and system bits. The archive bit (0x20) is left out,
    // since DOS sets it when a file is written.
    EXPECT_EQ(attr & 0x07, pc::ATTR_READONLY | pc::ATTR_HIDDEN);
}

TEST(AktuEins, AShortOrDamagedFileLeavesTheActiveFileAlone) {
    Eida active;
    active.tni = list_section(1, 0, words_from(1, 20));
    std::string whole = Eida{}.bytes();
    Eida odd;
    odd.filter = words({1, 0x8000});  // a negative count
    // Two files that end too early, one of them after a single word, and one of full structure
    // with a count that reads as -32768 in 16 signed bits.
    std::vector<std::string> inputs = {whole.substr(0, 100), whole.substr(0, 2), odd.bytes()};
    for (const std::string& bytes : inputs) {
        sim::Pc pc;
        pc.put_file(ACTIVE, active.bytes());
        pc.put_file(NEW, bytes);
        int r = merge(pc);
        // Strictly above 400: a damaged file is reported differently from a readable one whose
        // sections are too large.
        EXPECT_GT(r, 400);
        EXPECT_LT(r, 490);
        EXPECT_EQ(pc.file(ACTIVE), active.bytes());
        EXPECT_EQ(root_files(pc), (std::vector<std::string>{"@QM$ADAT.DAT", "NEW.EDA"}));
    }
}

TEST(AktuEins, NoSettingsFileIsAnError) {
    sim::Pc pc;
    pc.put_file(ACTIVE, Eida{}.bytes());
    // The DOS error is added to 400, so file not found (2) comes back as 402.
    EXPECT_EQ(merge(pc), 400 + pc::DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(root_files(pc), std::vector<std::string>{"@QM$ADAT.DAT"});
}

TEST(AktuEins, TakesEachMenuBlockFromTheNewFileWhenItIsSet) {
    // The loader reads 84 bytes a block: one whose length word is not 80 is never written.
    std::string odd_length = words({3, 4}) + "ABCD";
    // A set block is taken with its flag unchanged: 5 stays 5, unlike the hotkey section. With
    // flag 0 the new block is skipped, whatever its name or length. An odd length is refused only
    // in the block that would be written, which is the active one when the new one is unset.
    struct Case {
        std::string active, fresh, out;
        int result;
    } cases[] = {
        {menu_block(1, "C:\\OLD.MNU"), menu_block(0), menu_block(1, "C:\\OLD.MNU"), 0},
        {menu_block(1, "C:\\OLD.MNU"), menu_block(5, "C:\\NEW.MNU"), menu_block(5, "C:\\NEW.MNU"), 0},
        {menu_block(0), menu_block(0, "C:\\UNSET.MNU"), menu_block(0), 0},
        {menu_block(1, "C:\\OLD.MNU"), words({0, 4}) + "ABCD", menu_block(1, "C:\\OLD.MNU"), 0},  // not taken
        {odd_length, menu_block(0), "", 400},
        {menu_block(1, "C:\\OLD.MNU"), odd_length, "", 400},
    };
    for (const Case& c : cases) {
        Eida active, fresh, expected;
        active.menu_a = c.active;
        fresh.menu_a = c.fresh;
        expected.menu_a = c.out;
        // Block B is set in the active file only, so it must come through unchanged whatever
        // happens to block A.
        active.menu_b = menu_block(1, "C:\\B.BPD");
        expected.menu_b = active.menu_b;
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.active, c.result ? active.bytes() : expected.bytes());
    }
}

// Whatever the merge would write must load whole: a section the controller
// or the loader cannot take is refused with 400, the active file unchanged.
TEST(AktuEins, RefusesSectionsTheControllerCannotHold) {
    auto record_of = [](uint16_t scan, int m) { return Record{scan, 0, std::vector<uint16_t>(size_t(m), 0x1E61)}; };
    auto records = [&](int n, int m) {
        std::vector<Record> rs;
        for (int i = 0; i < n; ++i) rs.push_back(record_of(uint16_t(i + 1), m));
        return rs;
    };
    struct Case {
        const char* what;
        std::function<void(Eida& active, Eida& fresh)> fill;
        int result;
    };
    // Most limits are tested on both sides, such as 300 and 301 filter entries or 140 and 141
    // reassignments. What counts is the section that would be written, whichever file it comes
    // from, so an oversized list kept from the active file is refused as well.
    const Case cases[] = {
        {"replacing filter of 1024", [](Eida&, Eida& f) { f.filter = list_of(FILTER, 1, 1, 1024); }, 400},
        {"replacing filter of 301", [](Eida&, Eida& f) { f.filter = list_of(FILTER, 1, 1, 301); }, 400},
        {"replacing filter of 300", [](Eida&, Eida& f) { f.filter = list_of(FILTER, 1, 1, 300); }, 0},
        {"after-login list of 141", [](Eida&, Eida& f) { f.tna = list_of(TNA, 1, 1, 141); }, 400},
        {"after-login list of 140", [](Eida&, Eida& f) { f.tna = list_of(TNA, 1, 1, 140); }, 0},
        {"macro list of 1025", [](Eida&, Eida& f) { f.tni = list_of(TNI, 1, 1, 1025); }, 400},
        {"adding 2000 onto an absent list", [](Eida&, Eida& f) { f.tni = list_of(TNI, 2, 1, 2000); }, 400},
        {"an oversized list the active file keeps", [](Eida& a, Eida&) { a.filter = list_of(FILTER, 1, 1, 1024); }, 400},
        {"an oversized list replaced by the new file",
         [](Eida& a, Eida& f) {
             // 1024 entries are too many, but the new file replaces them with two, so they are
             // never written and the merge succeeds.
             a.filter = list_of(FILTER, 1, 1, 1024);
             f.filter = list_of(FILTER, 1, 1, 2);
         },
         0},
        {"141 reassignments", [&](Eida&, Eida& f) { f.nbeleg = nbeleg_section(1, records(141, 1)); }, 400},
        {"140 reassignments", [&](Eida&, Eida& f) { f.nbeleg = nbeleg_section(1, records(140, 1)); }, 0},
        {"reassignments of 1025 words",
         [&](Eida&, Eida& f) { f.nbeleg = nbeleg_section(1, {record_of(1, 1000), record_of(2, 25)}); }, 400},
        {"140 reassignments kept, one added",
         [&](Eida& a, Eida& f) {
             // Records without key words keep the running total low: 140 * 6 + 6 for the kept list
             // and 6 + 6 for the added one make 858, below 1024. It is the count of 141 records
             // that is refused.
             a.nbeleg = nbeleg_section(1, records(140, 0));
             f.nbeleg = nbeleg_section(2, records(1, 0));
         },
         400},
        {"menu block of 100 bytes", [](Eida&, Eida& f) { f.menu_b = words({1, 100}) + std::string(100, 'x'); }, 400},
    };
    for (const Case& c : cases) {
        Eida active, fresh;
        // Gives the active file some content, so that leaving it unchanged can be told from
        // writing an empty one. A case may overwrite this filter.
        active.filter = list_of(FILTER, 1, 0x10, 2);
        c.fill(active, fresh);
        Outcome o = merge_files(active, fresh);
        EXPECT_EQ(o.result, c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(o.active, active.bytes()) << c.what;
        }
    }
}

TEST(AktuEins, WithoutAnActiveFileRefusesWhatCannotBeLoaded) {
    struct Case {
        const char* what;
        std::function<void(Eida&)> fill;
    };
    // The last case differs from a merge, where a new block with flag 0 is skipped whatever its
    // length. Here the file would be copied as it is, block included, so the wrong length has to
    // be refused.
    const Case cases[] = {
        {"replacing filter of 1024", [](Eida& f) { f.filter = list_of(FILTER, 1, 1, 1024); }},
        {"adding 2000 macro words", [](Eida& f) { f.tni = list_of(TNI, 2, 1, 2000); }},
        {"menu block A of 100 bytes, flag 0", [](Eida& f) { f.menu_a = words({0, 100}) + std::string(100, 'x'); }},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        Eida fresh;
        c.fill(fresh);
        pc.put_file(NEW, fresh.bytes());
        EXPECT_EQ(merge(pc), 400) << c.what;
        // A refusal must not leave an active file behind, not even a partial one.
        EXPECT_EQ(root_files(pc), std::vector<std::string>{"NEW.EDA"}) << c.what;
    }
}
