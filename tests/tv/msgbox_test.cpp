// Message boxes: buttons, the result, the first button focused, long texts.
#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

// Runs messageBox on scripted keys and checks the command it returns, the text it draws and its
// height. The call is modal, so the answering key has to be queued before it. What the box looks
// like is read by an action that runs as that key is fetched, while the box is still open.
class MsgBoxTest : public KitTest {
protected:
    TApplication app;
};

TEST_F(MsgBoxTest, TheResultIsTheCommandOfTheButtonPressed) {
    struct Case {
        ushort options;
        std::vector<ushort> keys;
        ushort expected;
    };
    // Without a Tab, Enter presses the first button, so Yes; one Tab moves on to the second, No or
    // Cancel.
    const Case cases[] = {
        {mfError | mfOKButton, {kbEnter}, cmOK},
        {mfConfirmation | mfYesButton | mfNoButton, {kbEnter}, cmYes},
        {mfConfirmation | mfYesButton | mfNoButton, {kbTab, kbEnter}, cmNo},
        {mfConfirmation | mfYesButton | mfNoButton, {'n'}, cmNo},
        {mfConfirmation | mfYesNoCancel, {kbEsc}, cmCancel},
        {mfWarning | mfOKCancel, {kbTab, ' '}, cmCancel},
    };
    for (const Case& c : cases) {
        for (ushort k : c.keys) script.key(k);
        EXPECT_EQ(messageBox("Question?", c.options), c.expected);
    }
}

TEST_F(MsgBoxTest, TheBoxShowsItsKindAndText) {
    std::vector<std::string> rows;
    script.then([&] {
        for (int y = 0; y < 25; ++y) rows.push_back(row(y));
    });
    script.key(kbEnter);
    messageBox("First line \nsecond line", mfInformation | mfOKButton);
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    EXPECT_NE(all.find(" Information "), std::string::npos) << all;
    EXPECT_NE(all.find("First line"), std::string::npos);
    EXPECT_NE(all.find("second line"), std::string::npos);
    EXPECT_NE(all.find(" OK "), std::string::npos);
}

TEST_F(MsgBoxTest, ALongTextMakesTheBoxTaller) {
    int height = 0;
    script.then([&] { height = TProgram::application->current->size.y; }).key(kbEsc);
    // Without a blank to break at, 200 characters still need at least three rows on an 80-column
    // screen.
    std::string text(200, 'x');
    messageBox(text.c_str(), mfError | mfOKButton);
    EXPECT_GT(height, 9);
}

TEST_F(MsgBoxTest, ItRunsOverAModalDialog) {
    auto* d = new TDialog(TRect(0, 0, 40, 10), "Under");
    ushort boxResult = 0;
    // The inner box runs inside the script's getEvent, before Enter has been taken off the queue.
    // It therefore consumes Enter itself and returns cmOK; the outer fetch then goes on with
    // cmCancel, which closes the dialog below.
    script.then([&] { boxResult = messageBox("Over", mfOKButton); }).key(kbEnter).command(cmCancel);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel);
    EXPECT_EQ(boxResult, cmOK);
    destroy(d);
}

}  // namespace
