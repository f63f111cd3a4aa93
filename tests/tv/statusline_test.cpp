// The status line follows the help context of the focused view.
#include "tests/tv/kit_fixture.h"
#include "tests/tv/shell_app.h"

using namespace tv;
using namespace tvtest;

namespace {

// A dialog that notes the commands that reach it.
class NotingDialog : public TDialog {
public:
    NotingDialog() : TDialog(TRect(10, 4, 60, 14), "Files") { helpCtx = hcFiles; }
    void handleEvent(TEvent& e) override {
        if (e.what == evCommand && e.message.command == cmHelp) ++helpAsked;
        TDialog::handleEvent(e);
    }
    int helpAsked = 0;
};

class StatusLineTest : public KitTest {
protected:
    StatusLineTest() {
        dialog = new NotingDialog;
        capture = new KeyNotingLine(TRect(3, 2, 20, 3), 10, keys);
        capture->helpCtx = hcCapture;
        name = new KeyNotingLine(TRect(3, 4, 20, 5), 10, keys);
        dialog->insert(capture);
        dialog->insert(name);
    }
    ~StatusLineTest() override { destroy(dialog); }
    // The bottom row after an idle moment.
    std::string statusRow() {
        TProgram::application->idle();
        std::string r = row(24);
        return r.substr(0, r.find_last_not_of(' ') + 1);
    }

    ShellApp app;
    NotingDialog* dialog;
    KeyNotingLine* capture;
    KeyNotingLine* name;
    std::vector<ushort> keys;
};

TEST_F(StatusLineTest, TheApplicationsContextShowsItsItems) {
    EXPECT_EQ(statusRow(), " Alt-X Quit  F1 Help");
    script.key(kbAltX);
    TProgram::application->run();  // Alt+X from the status line ends the run
    EXPECT_TRUE(script.empty());
}

TEST_F(StatusLineTest, ACaptureFieldGetsF1AndSeesOnlyTheHint) {
    std::string onCapture, onName;
    script.then([&] { onCapture = statusRow(); })
        .key(kbF1)
        .key(kbF10)
        .key(kbTab)
        .then([&] { onName = statusRow(); })
        .key(kbF1)
        .command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_EQ(onCapture, "Press the key to capture");
    EXPECT_EQ(onName, " F1 Help \xB3 Choose a settings file");
    // F1 and F10 reached the capture field as keys; on the name field F1 became cmHelp.
    EXPECT_EQ(keys, (std::vector<ushort>{kbF1, kbF10, kbTab}));
    EXPECT_EQ(dialog->helpAsked, 1);
}

TEST_F(StatusLineTest, TheKeysFollowAFocusChangeWithoutAnIdleMoment) {
    // Tab and F1 arrive together: F1 is judged by the field focused after the Tab.
    script.key(kbTab).key(kbF1).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_EQ(dialog->helpAsked, 1);
    EXPECT_EQ(keys, (std::vector<ushort>{kbTab}));
}

TEST_F(StatusLineTest, ADisabledCommandDoesNotFire) {
    TView::disableCommand(cmHelp);
    std::string shown;
    script.key(kbTab).then([&] { shown = statusRow(); }).key(kbF1).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_EQ(dialog->helpAsked, 0);
    EXPECT_EQ(keys, (std::vector<ushort>{kbTab, kbF1}));
    EXPECT_EQ(shown, " F1 Help \xB3 Choose a settings file");
}

TEST_F(StatusLineTest, AClickOnAnItemSendsItsCommand) {
    script.click(3, 24);  // on "Alt-X Quit"
    TProgram::application->run();
    EXPECT_TRUE(script.empty());
}

}  // namespace
