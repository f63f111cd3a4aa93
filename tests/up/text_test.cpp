// The text file: GetText and Ausgabe.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "up/ausgabe.h"
#include "up/gettext.h"
#include "up_test.h"

using namespace uptest;

namespace {

const char* const TEXTS = "C:\\QM\\@QM$OUT1.DAT";

std::string record(const std::string& text, int16_t n) {
    std::string r(90, '\0');
    r[0] = char(n & 0xFF);
    r[1] = char((n >> 8) & 0xFF);
    r.replace(2, std::min<size_t>(text.size(), 80), text.substr(0, 80));
    return r;
}

std::string record(const std::string& text) { return record(text, int16_t(text.size())); }

std::string ten_texts() {
    std::string f;
    for (int i = 0; i < 10; ++i) f += record("text " + std::to_string(i));
    return f;
}

struct Got {
    int result;
    up::OutDat record;
};

Got get(sim::Pc& pc, int n) {
    return in_dos(pc, [&] {
        Got g{};
        memset(&g.record, 0x77, sizeof g.record);
        g.result = up::GetText(TEXTS, n, &g.record);
        return g;
    });
}

}  // namespace

TEST(GetText, ReadsRecordsByNumber) {
    sim::Pc pc;
    pc.put_file(TEXTS, ten_texts());
    struct Case {
        int n;
        int result;
    } cases[] = {{0, 0}, {9, 0}, {10, 600}, {-1, 600}, {729, 600}, {5000, 600}};
    for (const Case& c : cases) {
        Got g = get(pc, c.n);
        EXPECT_EQ(g.result, c.result) << c.n;
        if (c.result == 0) {
            EXPECT_EQ(std::string(g.record.Text, size_t(g.record.iTxtLan)), "text " + std::to_string(c.n));
        }
    }
    sim::Pc none;
    EXPECT_EQ(get(none, 0).result, 600);
}

TEST(GetText, LengthWordsAreKeptWithinTheRecord) {
    struct Case {
        std::string file;
        int16_t length;
    } cases[] = {
        {record(std::string(80, 'x'), 80), 79},
        {record("abc", 30000), 79},
        {record("abc", -5), 0},
        {record("abcdef", 6).substr(0, 5), 3},  // a short last record: only the characters read
        {record("abcdef", 6).substr(0, 1), 0},
    };
    for (const Case& c : cases) {
        sim::Pc pc;
        pc.put_file(TEXTS, c.file);
        Got g = get(pc, 0);
        EXPECT_EQ(g.result, 0);
        EXPECT_EQ(g.record.iTxtLan, c.length);
    }
}

TEST(Ausgabe, PrintsTheTextAfterTwoLineBreaksAndATab) {
    sim::Pc pc;
    pc.put_file(TEXTS, record("") + record("Hello\\nworld") + record(std::string(80, 'y'), 200));
    struct Case {
        int n;
        int result;
        std::string out;
    } cases[] = {
        {0, 0, "\r\n\r\n\t"},
        {1, 0, "\r\n\r\n\tHello\\nworld"},
        {2, 0, "\r\n\r\n\t" + std::string(79, 'y')},
        {3, 10, ""},
    };
    for (const Case& c : cases) {
        pc.dos().captured_output.clear();
        EXPECT_EQ(in_dos(pc, [&] { return up::Ausgabe(TEXTS, c.n); }), c.result);
        EXPECT_EQ(pc.dos().captured_output, c.out) << c.n;
    }
}

namespace {

struct Range {
    int result = -1;
    std::vector<int> numbers;            // in the order handed over
    std::vector<up::OutDat> records;
};

// GetTexts over [first, first + count); the sink stops with `stop_with`
// when it is handed record `stop_at`.
Range get_range(sim::Pc& pc, int first, int count, int stop_at = -1, int stop_with = 0) {
    return in_dos(pc, [&] {
        struct Ctx {
            Range r;
            int stop_at, stop_with;
        } ctx{{}, stop_at, stop_with};
        auto sink = [](void* c, int n, up::OutDat& t) {
            Ctx& x = *static_cast<Ctx*>(c);
            x.r.numbers.push_back(n);
            x.r.records.push_back(t);
            return n == x.stop_at ? x.stop_with : 0;
        };
        ctx.r.result = up::GetTexts(TEXTS, first, count, sink, &ctx);
        return ctx.r;
    });
}

}  // namespace

// Every record of a file read in one pass equals GetText's copy of it,
// whatever the lengths, up to a short last record.
TEST(GetTexts, GivesWhatGetTextGivesForEveryRecord) {
    std::string f;
    for (int i = 0; i < 23; ++i) f += record(std::string(size_t(i * 7 % 80), char('a' + i)), int16_t(i * 11 - 40));
    f += record("the end").substr(0, 6);
    sim::Pc pc;
    pc.put_file(TEXTS, f);
    Range all = get_range(pc, 0, 24);
    ASSERT_EQ(all.result, 0);
    ASSERT_EQ(all.numbers.size(), 24u);
    for (int n = 0; n < 24; ++n) {
        Got g = get(pc, n);
        ASSERT_EQ(g.result, 0) << n;
        EXPECT_EQ(all.numbers[size_t(n)], n);
        EXPECT_EQ(std::memcmp(&all.records[size_t(n)], &g.record, sizeof g.record), 0) << n;
    }
    Range middle = get_range(pc, 7, 3);
    EXPECT_EQ(middle.result, 0);
    EXPECT_EQ(middle.numbers, (std::vector<int>{7, 8, 9}));
}

TEST(GetTexts, EndsAtTheFirstRecordItCannotGiveOrWhereTheSinkSays) {
    sim::Pc pc;
    pc.put_file(TEXTS, ten_texts());
    struct Case {
        int first, count, stop_at, stop_with;
        int result;
        int handed;  // records handed over
    } cases[] = {
        {0, 10, -1, 0, 0, 10},  {4, 0, -1, 0, 0, 0},      {3, 9, -1, 0, 600, 7},  {10, 1, -1, 0, 600, 0},
        {-1, 2, -1, 0, 600, 0}, {0, 10, 6, 194, 194, 7},  {729, 1, -1, 0, 600, 0},
    };
    for (const Case& c : cases) {
        Range r = get_range(pc, c.first, c.count, c.stop_at, c.stop_with);
        EXPECT_EQ(r.result, c.result) << c.first << "+" << c.count;
        EXPECT_EQ(int(r.numbers.size()), c.handed) << c.first << "+" << c.count;
    }
    sim::Pc none;
    EXPECT_EQ(get_range(none, 0, 3).result, 600);
    EXPECT_TRUE(get_range(none, 0, 3).numbers.empty());
}
