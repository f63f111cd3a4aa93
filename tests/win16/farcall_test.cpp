// Far Pascal calls: arguments by position in source order, RETF n, and the
// diagnostic for a callee that removes the wrong number of bytes.
#include <gtest/gtest.h>

#include "pc/cpu.h"
#include "sim/harness.h"
#include "win16/module.h"
#include "win16/session.h"

namespace {

using namespace win16;

struct Seen {
    uint16_t a = 0;
    uint32_t b = 0;
    pc::FarPtr c{};
} g_seen;

void three_args(pc::Regs& r) {  // LONG FAR PASCAL F(WORD a, LONG b, LPSTR c)
    PascalFrame f(r, 10);
    g_seen.a = f.word();
    g_seen.b = f.dword();
    g_seen.c = f.far_ptr();
    f.ret(0x12345678);
}

void removes_too_little(pc::Regs& r) {
    PascalFrame f(r, 2);  // declared with one word, called with two
    f.ret(1);
}

TEST(FarPascalCall, ArgumentsArriveInSourceOrderAndTheStackIsBalanced) {
    sim::Pc pc;
    sim::Machine& m = pc.machine();
    pc::FarPtr sp = m.stack();
    uint32_t result = call_pascal(pc::make_entry(&three_args),
                                  {word_arg(0x1111), long_arg(0x22223333), far_arg(pc::FarPtr{0x4444, 0x5555})});
    EXPECT_EQ(result, 0x12345678u);
    EXPECT_EQ(g_seen.a, 0x1111);
    EXPECT_EQ(g_seen.b, 0x22223333u);
    EXPECT_EQ(g_seen.c.off, 0x4444);
    EXPECT_EQ(g_seen.c.seg, 0x5555);
    EXPECT_TRUE(m.stack() == sp);
    EXPECT_EQ(session(m).diagnostics().unbalanced_pascal_calls, 0);
}

TEST(FarPascalCall, ACalleeRemovingTheWrongSizeIsCountedAndSpIsSetRight) {
    sim::Pc pc;
    sim::Machine& m = pc.machine();
    pc::FarPtr sp = m.stack();
    call_pascal(pc::make_entry(&removes_too_little), {word_arg(1), word_arg(2)});
    EXPECT_EQ(session(m).diagnostics().unbalanced_pascal_calls, 1);
    EXPECT_TRUE(m.stack() == sp);
}

TEST(FarPascalCall, AnAddressWithNoRoutineIsAStrayCallGivingZero) {
    sim::Pc pc;
    sim::Machine& m = pc.machine();
    int before = m.stray_calls;
    EXPECT_EQ(call_pascal(pc::FarPtr{0x1234, 0x0C00}, {word_arg(1)}), 0u);
    EXPECT_EQ(m.stray_calls, before + 1);
    EXPECT_EQ(session(m).diagnostics().unbalanced_pascal_calls, 0);
}

}  // namespace
