// Settings files: creating empty ones, rewriting one section, reading them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "pc/dos.h"
#include "up/eidaform.h"
#include "up/dosfile.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"
#include "up_test.h"

using namespace uptest;

namespace {

const char* const FILE_NAME = "C:\\USER1.EDA";

// A file with data in every section, each recognisable.
Eida full_file() {
    Eida e;
    e.filter = filter_section(1, keys_from(0x10, 3));
    e.hotkey = hotkey_section(1, 0x26, 0x7820);
    e.mouse = mouse_section(1, 1);
    e.tna = list_section(1, 0, words_from(0x1E61, 4));
    e.tni = list_section(2, 2, words_from(0x2064, 5));
    e.nbeleg = nbeleg_section(1, {{0x3B, 0x0000, words_from(0x1000, 2)}, {0x3C, 0x4020, words_from(0x2000, 3)}});
    e.menu_a = menu_block(1, "C:\\MENU\\A.MNU");
    e.menu_b = menu_block(1, "C:\\QM\\USER1.BPD");
    return e;
}

std::vector<std::unique_ptr<uint16_t[]>> g_arrays;
int g_arrays_left = 1000;

uint16_t* host_alloc(int words) {
    if (g_arrays_left-- <= 0) return nullptr;
    g_arrays.push_back(std::make_unique<uint16_t[]>(size_t(words)));
    return g_arrays.back().get();
}

struct NBeleg {
    int result;
    std::vector<Record> records;
};

NBeleg read_nbeleg(sim::Pc& pc, const char* name) {
    return in_dos(pc, [&] {
        uint8_t scans[140];
        uint16_t stats[140];
        uint16_t* arrays[140] = {};
        int lens[140];
        NBeleg out{up::GetNBeleg(name, scans, stats, arrays, lens, host_alloc), {}};
        for (int i = 0; i < out.result; ++i)
            out.records.push_back({scans[i], stats[i], std::vector<uint16_t>(arrays[i], arrays[i] + lens[i])});
        return out;
    });
}

std::vector<uint16_t> info_of(sim::Pc& pc, const char* name, int& result) {
    return in_dos(pc, [&] {
        std::vector<uint16_t> info(8, 0xEEEE);
        result = up::GetDatInfo(name, info.data());
        return info;
    });
}

}  // namespace

TEST(MakEinD0, WritesThe184ByteEmptyFileNamingItsMenuFile) {
    struct Case {
        const char* name;
        const char* menu;
    } cases[] = {
        {"C:\\USER1.EDA", "C:\\USER1.BPD"},
        {"C:\\QM\\NOEXT", "C:\\QM\\NOEXT.BPD"},
        {"X.DAT", "X.BPD"},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        pc.put_file("C:\\QM\\KEEP", "");
        std::string menu = in_dos(pc, [&] {
            char buf[80] = "untouched";
            EXPECT_EQ(up::MakEinD0(c.name, buf), 0);
            return std::string(buf);
        });
        EXPECT_EQ(menu, c.menu);
        Eida expected;
        expected.menu_b = menu_block(1, c.menu);
        EXPECT_EQ(pc.file(c.name), expected.bytes()) << c.name;
        EXPECT_EQ(pc.file(c.name)->size(), 184u);
        int result = -1;
        EXPECT_EQ(info_of(pc, c.name, result), (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(result, 0);
    }
}

TEST(MakEinD0, TruncatesAnExistingFile) {
    sim::Pc pc;
    pc.put_file(FILE_NAME, std::string(1000, 'x'));
    EXPECT_EQ(in_dos(pc, [] { return up::MakMakD0(FILE_NAME); }), 0);
    EXPECT_EQ(pc.file(FILE_NAME), Eida{}.bytes());
}

TEST(MakEinD0, FailuresReport380Or382AndLeaveNoFile) {
    struct Case {
        const char* what;
        std::function<void(sim::DosFaults&)> fault;
        int result;
    } cases[] = {
        {"create fails", [](sim::DosFaults& f) { f.fail_create = 1; }, 380},
        {"read-only drive", [](sim::DosFaults& f) { f.read_only = true; }, 380},
        {"write fails", [](sim::DosFaults& f) { f.fail_write = 1; }, 382},
        {"disk full", [](sim::DosFaults& f) { f.disk_full = true; }, 382},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        c.fault(pc.dos().faults);
        EXPECT_EQ(in_dos(pc, [] {
                      char menu[80];
                      return up::MakEinD0(FILE_NAME, menu);
                  }),
                  c.result)
            << c.what;
        EXPECT_FALSE(pc.exists(FILE_NAME)) << c.what;
    }
}

TEST(GetDatInfo, ReportsEverySectionAndChecksTheEndMark) {
    sim::Pc pc;
    Eida e = full_file();
    pc.put_file(FILE_NAME, e.bytes());
    int result = -1;
    EXPECT_EQ(info_of(pc, FILE_NAME, result), (std::vector<uint16_t>{1, 1, 1, 1, 2, 1, 1, 1}));
    EXPECT_EQ(result, 0);
    e.end = "ABCD";
    pc.put_file(FILE_NAME, e.bytes());
    info_of(pc, FILE_NAME, result);
    EXPECT_EQ(result, up::EIDA_BAD_END);
    int missing = 0;
    info_of(pc, "C:\\NONE.EDA", missing);
    EXPECT_EQ(missing, -pc::DOSERR_FILE_NOT_FOUND);
}

TEST(SetRoutines, ReplaceOneSectionAndKeepEveryOtherByteForByte) {
    const uint8_t scans[] = {0x1E, 0x30};
    const uint16_t stats[] = {0x0802, 0x4010};
    const uint16_t keys[] = {0x1C0D, 0x011B, 0x3B00};
    const uint16_t* arrays[] = {keys, keys + 1};
    const int lens[] = {3, 2};
    struct Case {
        const char* what;
        std::function<int()> set;
        std::function<void(Eida&)> change;
    } cases[] = {
        {"filter", [&] { return up::SetFilter(FILE_NAME, scans, stats, 2, up::DAZU); },
         [](Eida& e) { e.filter = filter_section(2, {{0x1E, 0x0802}, {0x30, 0x4010}}); }},
        {"empty filter", [&] { return up::SetFilter(FILE_NAME, scans, stats, 0, up::NEU); },
         [](Eida& e) { e.filter = filter_section(1); }},
        {"keyboard lock", [&] { return up::SetEiVer(FILE_NAME, keys, 3, 0x26, 0x7820, 0, 1, up::NEU); },
         [](Eida& e) {
             e.hotkey = hotkey_section(1, 0x26, 0x7820);
             e.mouse = mouse_section(1, 0);
             e.tna = list_section(1, 1, {0x1C0D, 0x011B, 0x3B00});
         }},
        {"macro", [&] { return up::SetMakro(FILE_NAME, keys, 2, 0, up::NEU); },
         [](Eida& e) { e.tni = list_section(1, 0, {0x1C0D, 0x011B}); }},
        {"reassignments", [&] { return up::SetNBeleg(FILE_NAME, scans, stats, arrays, lens, 2, up::NEU); },
         [](Eida& e) {
             e.nbeleg = nbeleg_section(1, {{0x1E, 0x0802, {0x1C0D, 0x011B, 0x3B00}}, {0x30, 0x4010, {0x011B, 0x3B00}}});
         }},
        {"no reassignments", [&] { return up::SetNBeleg(FILE_NAME, scans, stats, arrays, lens, 0, up::NEU); },
         [](Eida& e) { e.nbeleg = nbeleg_section(1); }},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        Eida e = full_file();
        pc.put_file(FILE_NAME, e.bytes());
        EXPECT_EQ(in_dos(pc, c.set), 0) << c.what;
        c.change(e);
        EXPECT_EQ(pc.file(FILE_NAME), e.bytes()) << c.what;
        EXPECT_EQ(root_files(pc), std::vector<std::string>{"USER1.EDA"}) << c.what;
    }
}

TEST(SetRoutines, RewriteAFileWithAWrongEndMarkWithTheRightOne) {
    sim::Pc pc;
    Eida e = full_file();
    e.end = "ABCD";
    pc.put_file(FILE_NAME, e.bytes());
    EXPECT_EQ(in_dos(pc, [] { return up::SetMakro(FILE_NAME, nullptr, 0, 0, up::NEU); }), 0);
    e.end = END_MARK;
    e.tni = list_section(1, 0, {});
    EXPECT_EQ(pc.file(FILE_NAME), e.bytes());
}

TEST(SetEiVer, StoresTheHotKeyOnlyWithAMakeCodeAndModifiers) {
    struct Case {
        int scan;
        uint16_t stat;
        uint16_t stored_scan, stored_stat;
    } cases[] = {
        {0x1E, 0x0002, 0xFFFF, 0},       {0x1E, 0x0802, 0x1E, 0x0802}, {0x80, 0x0802, 0xFFFF, 0},
        {-1, 0x7820, 0xFFFF, 0},         {0x1E, 0x8A03, 0x1E, 0x8A03}, {0x00, 0x7820, 0xFFFF, 0},
        {0x26, 0x0003, 0x26, 0x0003},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        pc.put_file(FILE_NAME, Eida{}.bytes());
        EXPECT_EQ(in_dos(pc, [&] { return up::SetEiVer(FILE_NAME, nullptr, 0, c.scan, c.stat, 5, 0, up::NEU); }),
                  0);
        Eida e;
        e.hotkey = hotkey_section(1, c.stored_scan, c.stored_stat);
        e.mouse = mouse_section(1, 5);
        e.tna = list_section(1, 0, {});
        EXPECT_EQ(pc.file(FILE_NAME), e.bytes()) << std::hex << c.scan << " " << c.stat;
    }
}

TEST(SetRoutines, RefuseBeforeTouchingTheFile) {
    std::vector<uint8_t> scans(200, 0x1E);
    std::vector<uint16_t> stats(200, 0);
    std::vector<uint16_t> keys(1100, 0x1E61);
    std::vector<const uint16_t*> arrays(200, keys.data());
    auto lens_of = [](int n, int each, int last) {
        std::vector<int> lens(size_t(n), each);
        if (n) lens.back() = last;
        return lens;
    };
    struct Case {
        const char* what;
        std::function<int()> set;
        int result;
    } cases[] = {
        {"140 records", [&] { auto l = lens_of(140, 1, 1); return up::SetNBeleg(FILE_NAME, scans.data(), stats.data(), arrays.data(), l.data(), 140, 1); }, 495},
        {"1024 words", [&] { auto l = lens_of(4, 256, 256); return up::SetNBeleg(FILE_NAME, scans.data(), stats.data(), arrays.data(), l.data(), 4, 1); }, 495},
        {"a negative length", [&] { auto l = lens_of(2, 5, -1); return up::SetNBeleg(FILE_NAME, scans.data(), stats.data(), arrays.data(), l.data(), 2, 1); }, 495},
        {"mode 0", [&] { return up::SetFilter(FILE_NAME, scans.data(), stats.data(), 1, 0); }, 495},
        {"301 filter entries", [&] { return up::SetFilter(FILE_NAME, scans.data(), stats.data(), 301, 1); }, 495},
        {"1025 macro words", [&] { return up::SetMakro(FILE_NAME, keys.data(), 1025, 0, 1); }, 495},
        {"no file name", [&] { return up::SetFilter("", scans.data(), stats.data(), 1, 1); }, 492},
        {"no file name for the lock", [&] { return up::SetEiVer(nullptr, keys.data(), 1, 0x1E, 0x7820, 0, 0, 1); }, 492},
        {"no such file", [&] { return up::SetMakro("C:\\NONE.EDA", keys.data(), 1, 0, 1); }, 400 + pc::DOSERR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        std::string before = full_file().bytes();
        pc.put_file(FILE_NAME, before);
        EXPECT_EQ(in_dos(pc, c.set), c.result) << c.what;
        EXPECT_EQ(pc.file(FILE_NAME), before) << c.what;
        EXPECT_EQ(root_files(pc), std::vector<std::string>{"USER1.EDA"}) << c.what;
    }
}

TEST(SetNBeleg, AcceptsTheLargestListTheConfigurationProgramWrites) {
    sim::Pc pc;
    pc.put_file(FILE_NAME, Eida{}.bytes());
    std::vector<uint8_t> scans(139);
    std::vector<uint16_t> stats(139, 0x0800);
    std::vector<uint16_t> keys(1023);
    for (size_t i = 0; i < scans.size(); ++i) scans[i] = uint8_t(i);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = uint16_t(i);
    std::vector<const uint16_t*> arrays;
    std::vector<int> lens(139, 7);
    lens[138] = 1023 - 7 * 138;
    for (int i = 0; i < 139; ++i) arrays.push_back(keys.data() + 7 * i);
    EXPECT_EQ(in_dos(pc, [&] { return up::SetNBeleg(FILE_NAME, scans.data(), stats.data(), arrays.data(), lens.data(), 139, 1); }), 0);
    NBeleg back = read_nbeleg(pc, FILE_NAME);
    ASSERT_EQ(back.result, 139);
    EXPECT_EQ(back.records[138].keys.size(), size_t(lens[138]));
    EXPECT_EQ(back.records[138].keys.back(), 1022);
    EXPECT_EQ(back.records[5].scan, 5);
}

TEST(GetFilterDa, ReadsTheListWithinTheCallersCapacity) {
    sim::Pc pc;
    Eida e;
    e.filter = filter_section(2, keys_from(0x3B, 5, 0x4010));
    pc.put_file(FILE_NAME, e.bytes());
    struct Case {
        int capacity;
        int result;
    } cases[] = {{300, 5}, {5, 5}, {4, -13}, {0, -13}};
    for (const Case& c : cases) {
        auto [result, guard] = in_dos(pc, [&] {
            uint8_t scans[8];
            uint16_t stats[8];
            for (auto& s : scans) s = 0xAA;
            int r = up::GetFilterDa(FILE_NAME, scans, stats, c.capacity);
            return std::pair<int, int>(r, scans[c.capacity < 8 ? c.capacity : 7]);
        });
        EXPECT_EQ(result, c.result) << c.capacity;
        if (result < 0) {
            EXPECT_EQ(guard, 0xAA) << "wrote past the capacity";
        }
    }
    e.filter = filter_section(1);
    pc.put_file(FILE_NAME, e.bytes());
    EXPECT_EQ(in_dos(pc, [] {
                  uint8_t s[1];
                  uint16_t w[1];
                  return up::GetFilterDa(FILE_NAME, s, w, 1);
              }),
              0);
}

TEST(GetEiVer, GivesDefaultsForAbsentSections) {
    struct Result {
        int n;
        int16_t scan, mouse, rest;
        uint16_t stat, first;
    };
    auto read = [](sim::Pc& pc) {
        return in_dos(pc, [] {
            uint16_t keys[140] = {0x5555};
            Result r{};
            r.n = up::GetEiVer(FILE_NAME, keys, 140, r.scan, r.stat, r.mouse, r.rest);
            r.first = keys[0];
            return r;
        });
    };
    sim::Pc pc;
    pc.put_file(FILE_NAME, Eida{}.bytes());
    Result empty = read(pc);
    EXPECT_EQ(empty.n, 0);
    EXPECT_EQ(empty.scan, -1);
    EXPECT_EQ(empty.stat, 0);
    EXPECT_EQ(empty.mouse, 0);
    EXPECT_EQ(empty.rest, 0);
    EXPECT_EQ(empty.first, 0);
    pc.put_file(FILE_NAME, full_file().bytes());
    Result full = read(pc);
    EXPECT_EQ(full.n, 4);
    EXPECT_EQ(full.scan, 0x26);
    EXPECT_EQ(full.stat, 0x7820);
    EXPECT_EQ(full.mouse, 1);
    EXPECT_EQ(full.first, 0x1E61);
}

// A list longer than the caller holds: its head, the whole n, and nothing
// written past the head; a file that ends inside the rest is still seen.
TEST(GetEiVerCut, ReadsTheHeadOfALongListAndItsWholeLength) {
    sim::Pc pc;
    Eida e = full_file();
    e.tna = list_section(1, 0, words_from(0x1000, 300));
    std::string whole = e.bytes();
    size_t list_end = whole.find(std::string("\x2B\x11", 2)) + 2;  // after its last word, 0x112B
    struct Case {
        size_t keep;  // bytes of the file
        int result;
    };
    for (Case c : {Case{whole.size(), 300}, Case{list_end - 200, -up::ERR_SHORT_READ}}) {
        pc.put_file(FILE_NAME, whole.substr(0, c.keep));
        std::vector<uint16_t> keys = in_dos(pc, [] {
            std::vector<uint16_t> k(141, 0xAAAA);
            int16_t scan, mouse, rest;
            uint16_t stat;
            k[140] = uint16_t(up::GetEiVerCut(FILE_NAME, k.data(), 140, scan, stat, mouse, rest));
            return k;
        });
        EXPECT_EQ(int16_t(keys[140]), c.result) << c.keep;
        if (c.result > 0) {
            EXPECT_EQ(keys[0], 0x1000);
            EXPECT_EQ(keys[139], 0x1000 + 139);
        }
        EXPECT_EQ(std::count(keys.begin(), keys.begin() + 140, 0xAAAA), 0);
    }
}

TEST(GetNBeleg, ReadsRecordsUpToTheEndRecordOr140) {
    sim::Pc pc;
    Eida e;
    e.nbeleg = nbeleg_section(1, {{0, 0, {1, 2, 3}}, {0x3B, 0x0400, {}}, {0x10, 0x8A03, {0x1071}}});
    pc.put_file(FILE_NAME, e.bytes());
    NBeleg back = read_nbeleg(pc, FILE_NAME);
    ASSERT_EQ(back.result, 3) << "a record of scan code 0 and shift word 0 with keys is no end record";
    EXPECT_EQ(back.records[0].keys, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_TRUE(back.records[1].keys.empty());
    EXPECT_EQ(back.records[2].stat, 0x8A03);

    std::vector<Record> many;
    for (int i = 0; i < 150; ++i) many.push_back({uint16_t(i + 1), 0, {uint16_t(i)}});
    e.nbeleg = nbeleg_section(1, many);
    pc.put_file(FILE_NAME, e.bytes());
    EXPECT_EQ(read_nbeleg(pc, FILE_NAME).result, 140);

    g_arrays_left = 1;
    EXPECT_EQ(read_nbeleg(pc, FILE_NAME).result, up::NBELEG_NO_MEMORY);
    g_arrays_left = 1000;
}

// Every reader given every truncation of a valid file, and random bytes:
// results from the documented set, and nothing read or written out of bounds
// (the sanitizer build watches the arrays).
TEST(Readers, SurviveTruncatedFilesAndNoise) {
    sim::Pc pc;
    std::string whole = full_file().bytes();
    std::vector<std::string> inputs;
    for (size_t n = 0; n < whole.size(); ++n) inputs.push_back(whole.substr(0, n));
    for (uint32_t seed = 1; seed <= 40; ++seed) inputs.push_back(noise(seed, 8 + seed * 13));
    int index = 0;
    for (const std::string& bytes : inputs) {
        pc.put_file(FILE_NAME, bytes);
        bool truncated = index++ < int(whole.size());
        in_dos(pc, [&] {
            uint8_t scans[300];
            uint16_t stats[300], keys[1024], info[8];
            int16_t scan, mouse, rest;
            uint16_t stat;
            uint16_t* arrays[140] = {};
            int lens[140];
            int f = up::GetFilterDa(FILE_NAME, scans, stats, 300);
            int v = up::GetEiVer(FILE_NAME, keys, 1024, scan, stat, mouse, rest);
            int b = up::GetNBeleg(FILE_NAME, scans, stats, arrays, lens, host_alloc);
            int d = up::GetDatInfo(FILE_NAME, info);
            EXPECT_TRUE(f <= 300 && v <= 1024 && b <= 140);
            EXPECT_TRUE(d == 0 || d == up::EIDA_BAD_END || d < 0);
            if (truncated) {
                EXPECT_EQ(d, -38) << bytes.size();
            }
            return 0;
        });
    }
    g_arrays.clear();
}
