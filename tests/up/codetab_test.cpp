// The scan-code table file.
#include <gtest/gtest.h>

#include "up/getcodet.h"
#include "up_test.h"

using namespace uptest;

namespace {

std::string table_file(size_t size) {
    std::string f(size, '\0');
    for (size_t i = 0; i < size; ++i) f[i] = char(i * 7 + 1);
    return f;
}

struct Load {
    int result;
    up::CodeTable table;
    std::string name;
};

Load load(sim::Pc& pc, const std::string& name) {
    return in_dos(pc, [&] {
        Load l{};
        memset(&l.table, 0xEE, sizeof l.table);
        char buf[20], full[80] = "";
        strcpy(buf, name.c_str());
        l.result = up::GetCodeTab(buf, l.table, full);
        l.name = full;
        return l;
    });
}

}  // namespace

TEST(GetCodeTab, LoadsTheFirst656Bytes) {
    struct Case {
        size_t size;
        int result;
        size_t loaded;  // bytes of the file now in the table
    } cases[] = {{656, 0, 656}, {700, 0, 656}, {655, 93, 655}, {256, 93, 256}, {255, 93, 0}, {0, 93, 0}};
    for (const Case& c : cases) {
        sim::Pc pc;
        std::string f = table_file(c.size);
        pc.put_file("C:\\CODE.DAT", f);
        Load l = load(pc, "code.dat");
        EXPECT_EQ(l.result, c.result) << c.size;
        EXPECT_EQ(l.name, "C:\\CODE.DAT");
        std::string got(reinterpret_cast<const char*>(&l.table), sizeof l.table);
        for (size_t i = 0; i < c.loaded; ++i) {
            bool slot_end = i >= 256 && (i - 256) % 10 == 9;
            ASSERT_EQ(got[i], slot_end ? '\0' : f[i]) << c.size << " at " << i;
        }
    }
}

TEST(GetCodeTab, NameAndOpenFailures) {
    sim::Pc pc;
    EXPECT_EQ(load(pc, "code.dat").result, 91) << "neither the file nor the text file on the search path";
    pc.put_file("C:\\@QM$OUT1.DAT", "");
    EXPECT_EQ(load(pc, "code.dat").result, 92) << "named beside the text file, but not there";
}
