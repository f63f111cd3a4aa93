// Menus: Alt hot keys open a submenu, items and shortcuts send their
// commands; and the application's choice to ignore the right mouse button.
#include "tests/tv/kit_fixture.h"
#include "tests/tv/shell_app.h"

using namespace tv;
using namespace tvtest;

namespace {

// Runs a ShellApp, or a variant with another menu bar, on scripted keys and clicks and compares
// the commands it collected with those expected. Events are queued first, ending in something that
// stops the run, and only then is run called. ShellApp records commands from 100 up, so the
// closing cmQuit does not appear in the lists. Screen text is read by actions queued between two
// keys, while the menu is still open. The mouse button tests run a modal dialog instead and look
// at its result.
class MenuTest : public KitTest {
protected:
    // Runs the application on `keys`, then quits; returns the commands it saw.
    std::vector<ushort> commandsAfter(std::vector<ushort> keys) {
        for (ushort k : keys) script.key(k);
        script.command(cmQuit);
        // The same application serves all cases of a test, so the commands of the run before must
        // go.
        app.commands.clear();
        app.run();
        return app.commands;
    }
    ShellApp app;
};

TEST_F(MenuTest, HotKeysItemsAndShortcutsReachTheirCommands) {
    struct Case {
        const char* name;
        std::vector<ushort> keys;
        std::vector<ushort> commands;
    };
    // Opening a menu highlights its first item. In the second case Down goes from New file to Open
    // file, and the next Down passes the separator to Users. In the third, Up wraps to Exit and
    // the next Up passes the separator to Users.
    const Case cases[] = {
        {"Alt+D and Enter: the first item", {kbAltD, kbEnter}, {cmNewFile}},
        {"Down skips the separator", {kbAltD, kbDown, kbDown, kbEnter}, {cmUsers}},
        {"Up wraps to the last item", {kbAltD, kbUp, kbUp, kbEnter}, {cmUsers}},
        {"an item's letter", {kbAltD, 'o'}, {cmOpenFile}},
        {"Right goes to the next submenu", {kbAltD, kbRight, kbEnter}, {cmOptions}},
        {"Alt+O", {kbAltO, kbDown, kbEnter}, {cmAbout}},
        {"F10, then Enter opens, Enter chooses", {kbF10, kbEnter, kbEnter}, {cmNewFile}},
        {"Esc leaves without a command", {kbAltD, kbEsc}, {}},
        {"shortcut F2", {kbF2}, {cmNewFile}},
        {"shortcut F4", {kbF4}, {cmUsers}},
        {"shortcut Alt+A", {kbAltA}, {cmOptions}},
        {"a key no item has", {kbF9}, {}},
        {"a shortcut while the menu is open", {kbAltD, kbF4}, {cmUsers}},
        {"another title's Alt key while the menu is open", {kbAltD, kbAltO, kbEnter}, {cmOptions}},
    };
    for (const Case& c : cases) EXPECT_EQ(commandsAfter(c.keys), c.commands) << c.name;
}

// Titles whose texts mark another letter, or none: the submenu's own Alt
// key opens it all the same.
class OwnKeyApp : public ShellApp {
public:
    // TProgInit is a virtual base, so the most derived class initializes it: this choice of
    // initMenuBar counts and the one in ShellApp's constructor is ignored.
    OwnKeyApp() : TProgInit(&ShellApp::initStatusLine, &OwnKeyApp::initMenuBar, &TApplication::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("Data", kbAltD) + *new TMenuItem("~N~ew file", cmNewFile, kbF2) +
                                   *new TSubMenu("~E~xtras", kbAltO) + *new TMenuItem("~A~bout", cmAbout, kbNoKey));
    }
};

// Built on KitTest rather than MenuTest, whose fixture would already hold a second application.
TEST_F(KitTest, ASubmenuOpensByItsOwnAltKey) {
    OwnKeyApp own;
    struct Case {
        std::vector<ushort> keys;
        std::vector<ushort> commands;
    };
    const Case cases[] = {
        {{kbAltD, kbEnter}, {cmNewFile}},
        {{kbAltO, kbEnter}, {cmAbout}},
        {{kbAltD, kbAltO, kbEnter}, {cmAbout}},
    };
    for (const Case& c : cases) {
        for (ushort k : c.keys) script.key(k);
        script.command(cmQuit);
        own.commands.clear();
        own.run();
        EXPECT_EQ(own.commands, c.commands);
    }
}

TEST_F(MenuTest, TheExitItemEndsTheProgram) {
    // No cmQuit is queued: if Exit did not end the run, the script would run dry and throw.
    script.key(kbAltD).key(kbEnd).key(kbEnter);
    app.run();
    EXPECT_TRUE(script.empty());
}

TEST_F(MenuTest, ADisabledItemSendsNothing) {
    TView::disableCommand(cmUsers);
    EXPECT_EQ(commandsAfter({kbF4}), std::vector<ushort>{});
    // Enter on the disabled item leaves the menu open, so Esc closes it before cmQuit arrives.
    EXPECT_EQ(commandsAfter({kbAltD, kbDown, kbDown, kbEnter, kbEsc}), std::vector<ushort>{});
}

TEST_F(MenuTest, TheStatusLineShowsTheHintOfTheHighlightedItem) {
    std::string hint;
    script.key(kbAltD).key(kbDown).key(kbDown).then([&] {
        // The action runs before Esc is handed out, with Users still highlighted; idle lets the
        // status line pick up that item's help context before the row is read.
        TProgram::application->idle();
        hint = row(24);
    });
    script.key(kbEsc).command(cmQuit);
    app.run();
    EXPECT_NE(hint.find("Edit the users"), std::string::npos) << hint;
}

TEST_F(MenuTest, TheOpenSubmenuIsDrawnBelowItsTitle) {
    std::string line1, line2;
    script.key(kbAltD).then([&] {
        line1 = row(1);
        line2 = row(2);
    });
    script.key(kbEsc).command(cmQuit);
    app.run();
    EXPECT_NE(line2.find("New file"), std::string::npos) << line2;
    EXPECT_NE(line2.find("F2"), std::string::npos) << line2;
    EXPECT_EQ(line1[0], '\xDA') << "the box starts at column 0 under the first title";
}

TEST_F(MenuTest, MouseClicksOpenATitleAndChooseAnItem) {
    // "Data" starts at column 1; its box has "New file" on row 2 and "Open file" on row 3.
    script.click(2, 0).click(5, 3).command(cmQuit);
    app.run();
    EXPECT_EQ(app.commands, std::vector<ushort>{cmOpenFile});
}

// ---------------------------------------------------------------- mouse buttons

TEST(RightButton, IsIgnoredWhereTheApplicationSaysSo) {
    struct Case {
        bool leftOnly;
        ushort expected;
    };
    for (Case c : {Case{true, cmCancel}, Case{false, cmOK}}) {
        sim::Pc pc;
        tvtest::Script script;
        // There is no fixture here, so the source is set by hand, and reset at the end of each
        // pass before script goes out of scope.
        TProgram::setEventSource(&script);
        ShellApp app(c.leftOnly);
        auto* d = new TDialog(TRect(0, 0, 40, 10), "M");
        d->insert(new TButton(TRect(2, 2, 14, 4), "O~K~", cmOK, bfNormal));
        // The button's face is at screen row 3 (desktop row 1 + 2), columns 2 to 12.
        script.click(5, 3, mbRightButton).key(kbEsc);
        // With leftOnly set, getEvent empties the right press, the button never sees it and Esc
        // gives cmCancel. Otherwise the press gives cmOK and Esc stays unread in the script.
        EXPECT_EQ(TProgram::deskTop->execView(d), c.expected) << (c.leftOnly ? "left only" : "any button");
        destroy(d);
        TProgram::setEventSource(nullptr);
    }
}

TEST_F(MenuTest, ALeftClickPressesAButton) {
    auto* d = new TDialog(TRect(0, 0, 40, 10), "M");
    d->insert(new TButton(TRect(2, 2, 14, 4), "O~K~", cmOK, bfNormal));
    script.click(5, 3);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmOK);
    destroy(d);
}

}  // namespace
