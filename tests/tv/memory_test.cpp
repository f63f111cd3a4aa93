// The safety pool and what the application does when memory runs short.
#include <new>

#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

// Exercises the safety pool and the new handler with an application that counts its outOfMemory
// calls. The handler exists only while an application does, so the fixture creates one first.
// Calling the handler by hand stands for a failed allocation: lowMemory turns true, validView
// refuses views with a report, and idle ends that state.
class CountingApp : public TApplication {
public:
    void outOfMemory() override { ++reports; }
    int reports = 0;
};

class MemoryTest : public KitTest {
protected:
    CountingApp app;
};

TEST_F(MemoryTest, APoolOfTheSizeAsked) {
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 4096u);
    TVMemMgr::resizeSafetyPool(6144);
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 6144u);
    EXPECT_FALSE(lowMemory());
}

TEST_F(MemoryTest, AFailedAllocationUsesThePoolAndViewsAreRefusedUntilItIsBack) {
    TVMemMgr::resizeSafetyPool(6144);
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    handler();  // what operator new does when the heap is exhausted
    EXPECT_TRUE(lowMemory());
    EXPECT_EQ(app.validView(new TDialog(TRect(0, 0, 20, 6), "X")), nullptr);
    EXPECT_EQ(app.reports, 1);
    app.idle();
    EXPECT_FALSE(lowMemory());
    TView* ok = app.validView(new TDialog(TRect(0, 0, 20, 6), "X"));
    EXPECT_NE(ok, nullptr);
    destroy(ok);
}

TEST_F(MemoryTest, AnInvalidViewIsRefusedWithoutAReport) {
    struct Invalid : TView {
        Invalid() : TView(TRect(0, 0, 1, 1)) {}
        // Refuses only cmValid, the command validView asks with, so the refusal comes from the
        // view itself while memory is plentiful.
        bool valid(ushort c) override { return c != cmValid; }
    };
    EXPECT_EQ(app.validView(new Invalid), nullptr);
    EXPECT_EQ(app.reports, 0);
}

TEST(MemoryManager, TheHandlerIsOnlyThereWhileAnApplicationRuns) {
    std::new_handler before = std::get_new_handler();
    {
        // Declared before app so that it is destroyed after it.
        sim::Pc pc;
        TApplication app;
        EXPECT_NE(std::get_new_handler(), before);
    }
    EXPECT_EQ(std::get_new_handler(), before);
}

}  // namespace
