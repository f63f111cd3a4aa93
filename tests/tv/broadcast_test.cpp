// Broadcasts sent to the application or the desktop reach the views inside
// their windows and dialogs.
#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

class BroadcastTest : public KitTest {
protected:
    TApplication app;
};

TEST_F(BroadcastTest, AButtonInAnOpenDialogFollowsItsCommandAtIdleTime) {
    constexpr ushort cmSave = 120;
    auto* d = new TDialog(TRect(0, 0, 40, 8), "D");
    auto* save = new TButton(TRect(2, 2, 14, 4), "~S~ave", cmSave, bfNormal);
    d->insert(save);
    bool disabled = false, enabledAgain = false;
    script.then([&] {
              TView::disableCommand(cmSave);
              TProgram::application->idle();
              disabled = save->getState(sfDisabled);
              TView::enableCommand(cmSave);
              TProgram::application->idle();
              enabledAgain = !save->getState(sfDisabled);
          })
        .command(cmCancel);
    TProgram::deskTop->execView(d);
    destroy(d);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(enabledAgain);
}

TEST_F(BroadcastTest, AltAndAWindowNumberSelectsThatWindow) {
    auto* one = new TWindow(TRect(0, 0, 30, 8), "One", 1);
    auto* two = new TWindow(TRect(5, 3, 35, 11), "Two", 2);
    TProgram::deskTop->insert(one);
    TProgram::deskTop->insert(two);
    ASSERT_EQ(TProgram::deskTop->current, two);
    TView* afterAlt1 = nullptr;
    script.key(kbAlt1).then([&] { afterAlt1 = TProgram::deskTop->current; }).command(cmQuit);
    app.run();
    EXPECT_EQ(afterAlt1, one);
}

}  // namespace
