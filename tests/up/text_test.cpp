// The text file: GetText and Ausgabe.
#include <gtest/gtest.h>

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
