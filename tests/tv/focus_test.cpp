// Focus moves, the broadcasts that announce them, and modal execution.
#include <vector>

#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

struct Heard {
    ushort command;
    void* info;
    bool operator==(const Heard&) const = default;
};

bool isFocusBroadcast(const TEvent& e) {
    return e.what == evBroadcast && (e.message.command == cmReceivedFocus || e.message.command == cmReleasedFocus);
}

// A view that notes the focus broadcasts about the views of its own dialog.
// (Those about the dialog itself or the desktop reach it as well; the
// OuterBroadcasts test below looks at them.)
class Ear : public TView {
public:
    explicit Ear(std::vector<Heard>& log) : TView(TRect(0, 0, 1, 1)), log(log) { eventMask |= evBroadcast; }
    void handleEvent(TEvent& e) override {
        if (isFocusBroadcast(e) && static_cast<TView*>(e.message.infoPtr)->owner == owner)
            log.push_back({e.message.command, e.message.infoPtr});
    }
    std::vector<Heard>& log;
};

constexpr ushort cmAsk = 200;

// A dialog that shows a message box on cmAsk, the way a field reports a full buffer.
class AskingDialog : public TDialog {
public:
    AskingDialog() : TDialog(TRect(10, 3, 60, 15), "Focus") {}
    void handleEvent(TEvent& e) override {
        TDialog::handleEvent(e);
        if (e.what == evCommand && e.message.command == cmAsk) {
            clearEvent(e);
            messageBox("Full", mfInformation | mfOKButton);
        }
    }
};

class FocusTest : public KitTest {
protected:
    FocusTest() {
        dialog = new AskingDialog;
        a = new TInputLine(TRect(3, 2, 20, 3), 10);
        b = new TInputLine(TRect(3, 4, 20, 3 + 2), 10);
        label = new TLabel(TRect(22, 4, 30, 5), "~B~ field", b);
        dialog->insert(new Ear(log));
        dialog->insert(a);
        dialog->insert(label);
        dialog->insert(b);
        dialog->insert(new TButton(TRect(3, 8, 15, 10), "O~K~", cmOK, bfNormal));
    }
    ~FocusTest() override { destroy(dialog); }
    TApplication app;
    std::vector<Heard> log;
    AskingDialog* dialog;
    TInputLine* a;
    TInputLine* b;
    TLabel* label;
};

TEST_F(FocusTest, TabReleasesTheOldViewBeforeTheNewOneReceives) {
    script.key(kbTab).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    std::vector<Heard> expected = {
        {cmReceivedFocus, a},  // the dialog opens with its first field
        {cmReleasedFocus, a},
        {cmReceivedFocus, b},
        {cmReleasedFocus, b},  // and the dialog closes
    };
    EXPECT_EQ(log, expected);
}

TEST_F(FocusTest, AMessageBoxOverTheDialogTakesAndGivesBackTheFocus) {
    script.key(kbTab).command(cmAsk).key(kbEnter).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    std::vector<Heard> expected = {
        {cmReceivedFocus, a}, {cmReleasedFocus, a}, {cmReceivedFocus, b},
        {cmReleasedFocus, b},  // the box opens on the application
        {cmReceivedFocus, b},  // and closes
        {cmReleasedFocus, b},
    };
    EXPECT_EQ(log, expected);
}

// A field hears the focus broadcasts of every level. Those about the desktop
// and its dialog come first: on release while the field still has the focus,
// on receipt before it has it. So the field is focused for exactly one
// receipt, the one naming it, which is what a key field relies on to install
// its hook once, and releases naming it come once per loss of the focus.
TEST_F(FocusTest, OuterBroadcastsReachTheFieldsAndComeFirst) {
    struct FullEar : TInputLine {
        explicit FullEar(std::vector<Heard>& log) : TInputLine(TRect(3, 6, 20, 7), 10), log(log) {
            eventMask |= evBroadcast;
        }
        void handleEvent(TEvent& e) override {
            if (isFocusBroadcast(e)) {
                log.push_back({e.message.command, e.message.infoPtr});
                focusedThen.push_back((state & sfFocused) != 0);
            }
            TInputLine::handleEvent(e);
        }
        std::vector<Heard>& log;
        std::vector<bool> focusedThen;
    };
    std::vector<Heard> full;
    auto* field = new FullEar(full);
    dialog->insert(field);
    field->select();
    script.then([&] { full.clear(); field->focusedThen.clear(); }).command(cmAsk).key(kbEnter).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    TView* desk = TProgram::deskTop;
    ASSERT_GE(full.size(), 6u);
    std::vector<Heard> opening(full.begin(), full.begin() + 3);
    EXPECT_EQ(opening, (std::vector<Heard>{{cmReleasedFocus, desk}, {cmReleasedFocus, dialog}, {cmReleasedFocus, field}}));
    std::vector<Heard> closing(full.end() - 5, full.end() - 2);
    EXPECT_EQ(closing, (std::vector<Heard>{{cmReceivedFocus, desk}, {cmReceivedFocus, dialog}, {cmReceivedFocus, field}}));
    int releasesOfField = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i].command == cmReceivedFocus)
            EXPECT_EQ(field->focusedThen[i], full[i].info == field) << "broadcast " << i;
        else if (full[i].info == field)
            ++releasesOfField;
    }
    EXPECT_EQ(releasesOfField, 2) << "the box opens, the dialog closes";
}

TEST_F(FocusTest, ALabelLightsWhileItsLinkHasTheFocusAndItsHotKeyMovesTheFocus) {
    bool litAfterTab = false, litAfterShiftTab = true;
    TView* focusedAtEnd = nullptr;
    script.key(kbTab)
        .then([&] { litAfterTab = label->light; })
        .key(kbShiftTab)
        .then([&] { litAfterShiftTab = label->light; })
        .key(kbAltB)
        .then([&] { focusedAtEnd = dialog->current; })
        .command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_TRUE(litAfterTab);
    EXPECT_FALSE(litAfterShiftTab);
    EXPECT_EQ(focusedAtEnd, b);
}

TEST_F(FocusTest, AFieldThatRefusesToLetGoKeepsTheFocus) {
    struct Stubborn : TInputLine {
        Stubborn() : TInputLine(TRect(3, 6, 20, 7), 10) { options |= ofValidate; }
        bool valid(ushort c) override { return c != cmReleasedFocus; }
    };
    auto* stubborn = new Stubborn;
    TDialog* d = new TDialog(TRect(0, 0, 40, 10), "V");
    d->insert(stubborn);
    d->insert(new TInputLine(TRect(3, 2, 20, 3), 10));
    TView* focused = nullptr;
    script.key(kbTab).then([&] { focused = d->current; }).command(cmCancel);
    TProgram::deskTop->execView(d);
    EXPECT_EQ(focused, stubborn);
    destroy(d);
}

TEST_F(FocusTest, RemovingAFocusedDialogReleasesItsField) {
    TProgram::deskTop->insert(dialog);
    ASSERT_EQ(log.size(), 1u);  // inserted into the focused desktop: its first field receives
    TProgram::deskTop->remove(dialog);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.back(), (Heard{cmReleasedFocus, a}));
}

TEST_F(FocusTest, ADialogKeptOnTheDesktopHandsTheFocusToADialogRunOverIt) {
    // The list dialog stays inserted and runs several times; the capture
    // dialog runs over it in between.
    TProgram::deskTop->insert(dialog);
    auto* over = new TDialog(TRect(30, 8, 70, 18), "Over");
    std::vector<Heard> overLog;
    auto* overField = new TInputLine(TRect(2, 2, 20, 3), 10);
    over->insert(new Ear(overLog));
    over->insert(overField);
    script.command(cmYes).then([&] { TProgram::deskTop->execView(over); }).command(cmCancel).command(cmCancel);
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmYes);
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmCancel);
    TProgram::deskTop->remove(dialog);
    std::vector<Heard> expected = {
        {cmReceivedFocus, a},  // inserted into the desktop
        {cmReleasedFocus, a},  // the second dialog runs over it
        {cmReceivedFocus, a},  // and ends
        {cmReleasedFocus, a},  // removed from the desktop
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(overLog, (std::vector<Heard>{{cmReceivedFocus, overField}, {cmReleasedFocus, overField}}));
    destroy(over);
}

TEST_F(FocusTest, AFieldSelectedBetweenTwoRunsHasTheFocusInTheNextRun) {
    // A dialog that refuses its fields' contents points the user at one field and runs again.
    TView* focusedFirst = nullptr;
    TView* focusedSecond = nullptr;
    script.then([&] { focusedFirst = dialog->current; }).command(cmOK);
    script.then([&] { focusedSecond = (b->state & sfFocused) ? b : nullptr; }).command(cmOK);
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmOK);
    b->focus();
    EXPECT_EQ(TProgram::deskTop->execView(dialog), cmOK);
    EXPECT_EQ(focusedFirst, a);
    EXPECT_EQ(focusedSecond, b);
}

TEST(Group, InsertionOrderIsTabOrderAndInsertBeforeChoosesBoth) {
    TGroup g(TRect(0, 0, 40, 10));
    auto* first = new TView(TRect(0, 0, 5, 1));
    auto* second = new TView(TRect(0, 1, 5, 2));
    auto* between = new TView(TRect(0, 2, 5, 3));
    auto* back = new TView(TRect(0, 3, 5, 4));
    g.insert(first);
    g.insert(second);
    g.insertBefore(between, first);  // in front of `first`, after it in Tab order
    g.insertBefore(back, nullptr);   // at the back, first in Tab order
    EXPECT_EQ(g.subViews(), (std::vector<TView*>{back, first, between, second}));
    EXPECT_EQ(g.frontToBack(), (std::vector<TView*>{second, between, first, back}));
}

// ---------------------------------------------------------------- modal runs

class Picky : public TDialog {
public:
    Picky() : TDialog(TRect(0, 0, 30, 8), "Picky") {}
    bool valid(ushort c) override {
        if (c == cmOK) ++okAsked;
        return c != cmOK || okAsked > 1 ? TDialog::valid(c) : false;
    }
    int okAsked = 0;
};

class ModalTest : public KitTest {
protected:
    TApplication app;
};

TEST_F(ModalTest, TheRunEndsWithTheCommandThatEndedIt) {
    struct Case {
        ushort command;
        ushort key;
        ushort expected;
    };
    for (Case c : {Case{cmOK, 0, cmOK}, Case{cmYes, 0, cmYes}, Case{cmNo, 0, cmNo}, Case{0, kbEsc, cmCancel}}) {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "D");
        if (c.command) script.command(c.command);
        else script.key(c.key);
        EXPECT_EQ(TProgram::deskTop->execView(d), c.expected);
        EXPECT_EQ(d->owner, nullptr) << "the run inserts and removes the dialog";
        destroy(d);
    }
}

TEST_F(ModalTest, ValidCanRefuseTheEnd) {
    auto* d = new Picky;
    bool stillRunning = false;
    script.command(cmOK).then([&] { stillRunning = (d->state & sfModal) != 0; }).command(cmOK);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmOK);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(d->okAsked, 2);
    destroy(d);
}

TEST_F(ModalTest, CancelEndsEvenWhenTheFieldsAreInvalid) {
    auto* d = new Picky;
    script.key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel);
    EXPECT_EQ(d->okAsked, 0);
    destroy(d);
}

TEST_F(ModalTest, TheCommandSetIsRestoredAfterTheRun) {
    constexpr ushort cmSave = 120;
    auto* d = new TDialog(TRect(0, 0, 30, 8), "D");
    script.then([] { TView::disableCommand(cmSave); }).command(cmCancel);
    TProgram::deskTop->execView(d);
    EXPECT_TRUE(TView::commandEnabled(cmSave));
    destroy(d);
}

TEST_F(ModalTest, ExecuteDialogExchangesDataOnlyWhenNotCancelled) {
    struct Case {
        ushort key;
        const char* expected;
    };
    for (Case c : {Case{kbEnter, "typed"}, Case{kbEsc, "start"}}) {
        auto* d = new TDialog(TRect(0, 0, 40, 8), "D");
        d->insert(new TInputLine(TRect(2, 2, 20, 3), 10));
        d->insert(new TButton(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        char rec[10] = "start";
        script.text("typed").key(c.key);
        TProgram::application->executeDialog(d, rec);
        EXPECT_STREQ(rec, c.expected);
    }
}

TEST_F(ModalTest, EnterPressesTheFocusedButtonWhenThereIsNoDefaultButton) {
    auto* d = new TDialog(TRect(0, 0, 40, 8), "D");
    d->insert(new TInputLine(TRect(2, 2, 20, 3), 10));
    d->insert(new TButton(TRect(2, 4, 12, 6), "~Y~es", cmYes, bfNormal));
    d->insert(new TButton(TRect(14, 4, 24, 6), "~N~o", cmNo, bfNormal));
    // Enter in the field does nothing (no default button); on the second button it presses that one.
    script.key(kbEnter).key(kbTab).key(kbTab).key(kbEnter);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmNo);
    destroy(d);
}

TEST_F(ModalTest, HotKeysOfButtonsWorkWithAltAlwaysAndAsLettersOnlyWhenTheFieldDoesNotTakeThem) {
    auto* d = new TDialog(TRect(0, 0, 40, 8), "D");
    auto* field = new TInputLine(TRect(2, 2, 20, 3), 10);
    d->insert(field);
    d->insert(new TButton(TRect(2, 4, 12, 6), "~N~o", cmNo, bfNormal));
    script.text("n").key(kbAltN);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmNo);
    EXPECT_STREQ(field->data, "n");
    destroy(d);
}

}  // namespace
