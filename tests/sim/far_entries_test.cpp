// Far entries as the CPU finds them: an address looked up before a routine
// was added there finds it afterwards, neighbours sharing a memo slot keep
// their own routines, and the routines of a program that ended are gone.
#include <gtest/gtest.h>

#include "pc/cpu.h"
#include "sim/harness.h"

using namespace sim;

namespace {

int g_calls_first = 0, g_calls_second = 0;
void first(pc::Regs&) { ++g_calls_first; }
void second(pc::Regs&) { ++g_calls_second; }

TEST(FarEntries, AnAddressLookedUpBeforeItsRoutineExistedFindsItAfterwards) {
    Pc pc;
    Machine& m = pc.machine();
    constexpr pc::FarPtr AT{0x0010, 0x7000};
    constexpr pc::FarPtr SAME_SLOT{0x0050, 0x7000};  // 64 bytes on
    EXPECT_EQ(m.find_entry(AT), nullptr);
    m.add_entry(AT, &first, nullptr);
    ASSERT_NE(m.find_entry(AT), nullptr);
    EXPECT_EQ(m.find_entry(AT)->fn, &first);
    EXPECT_EQ(m.find_entry(SAME_SLOT), nullptr) << "not the neighbour's routine";
    m.add_entry(SAME_SLOT, &second, nullptr);
    ASSERT_NE(m.find_entry(SAME_SLOT), nullptr);
    EXPECT_EQ(m.find_entry(SAME_SLOT)->fn, &second);
    EXPECT_EQ(m.find_entry(AT)->fn, &first);
}

TEST(FarEntries, TheRoutinesOfAProgramThatEndedAreGone) {
    Pc pc;
    Machine& m = pc.machine();
    static pc::FarPtr made{};
    g_calls_first = 0;
    pc.add_program("MAKER", [] {
        made = pc::make_entry(&first);
        pc::Regs r{};
        Machine::current().call_entry(made, r);  // found once while it runs
        return 0;
    });
    EXPECT_EQ(pc.run("MAKER"), 0);
    EXPECT_EQ(g_calls_first, 1);
    EXPECT_EQ(m.find_entry(made), nullptr);
    int strays = m.stray_calls;
    pc::Regs r{};
    m.call_entry(made, r);
    EXPECT_EQ(g_calls_first, 1);
    EXPECT_EQ(m.stray_calls, strays + 1);
}

}  // namespace
