// List boxes: the focused item, the range and the scroll bar move together.
#include <string>

#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

// Drives a list box of twenty items, with its scroll bar and dialog, and checks that the focus,
// the top row, the range and the bar's values agree after keys, mouse events and direct calls.
// Some tests call the list directly; the others queue events on script and run the dialog modally
// with execView. Such a queue has to end in cmCancel, because the script throws once it runs dry.
// State that matters while the dialog is open is captured by an action queued just before that
// cmCancel.
class ListTest : public KitTest {
protected:
    ListTest() {
        dialog = new TDialog(TRect(0, 0, 40, 12), "L");
        bar = new TScrollBar(TRect(31, 2, 32, 7));
        // The lower edge is exclusive, so 7 - 2 = 5 rows. The expected top items depend on this:
        // with item 7 focused at the bottom, the top is 7 - 5 + 1 = 3.
        list = new TListBox(TRect(2, 2, 31, 7), 1, bar);  // five rows
        dialog->insert(list);
        dialog->insert(bar);
        auto* items = new TCollection(10, 5);
        for (int i = 0; i < 20; ++i) items->insert(newStr(("item " + std::to_string(i)).c_str()));
        list->newList(items);
    }
    ~ListTest() override { destroy(dialog); }

    struct State {
        int focused, top, range, value, max;
        bool operator==(const State&) const = default;
    };
    State now() const { return {list->focused, list->topItem, list->range, bar->value, bar->maxVal}; }
    // Runs the keys in the dialog and returns the state at the end.
    State after(std::vector<ushort> keys) {
        for (ushort k : keys) script.key(k);
        State s{};
        // The action runs as cmCancel is fetched: the keys before it have been handled and the
        // dialog is still open.
        script.then([&] { s = now(); }).command(cmCancel);
        TProgram::deskTop->execView(dialog);
        return s;
    }

    TApplication app;
    TDialog* dialog;
    TScrollBar* bar;
    TListBox* list;
};

TEST_F(ListTest, KeysMoveTheFocusAndTheScrollBarFollows) {
    struct Case {
        std::vector<ushort> keys;
        State expected;
    };
    const Case cases[] = {
        {{kbDown, kbDown}, {2, 0, 20, 2, 19}},
        {{kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbDown}, {7, 3, 20, 7, 19}},
        {{kbPgDn}, {5, 1, 20, 5, 19}},
        {{kbCtrlPgDn}, {19, 15, 20, 19, 19}},
        {{kbCtrlPgDn, kbHome}, {15, 15, 20, 15, 19}},
        {{kbCtrlPgDn, kbCtrlPgUp}, {0, 0, 20, 0, 19}},
        {{kbUp}, {0, 0, 20, 0, 19}},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases. Without this reset the second case would start at item
        // 2 and its seven Downs would end at 9, not 7.
        list->focusItem(0);
        EXPECT_EQ(after(c.keys), c.expected);
    }
}

TEST_F(ListTest, MovingTheScrollBarMovesTheFocus) {
    bar->setValue(12);
    EXPECT_EQ(now(), (State{12, 8, 20, 12, 19}));
}

TEST_F(ListTest, ShrinkingTheRangePullsTheFocusBack) {
    list->focusItem(15);
    list->list()->atFree(19);
    list->setRange(list->range - 1);
    EXPECT_EQ(list->focused, 15);
    // Going from the highest index down keeps the lower items in place; 0 to 2 are left, so the
    // focus at 15 has to fall back to 2.
    for (int i = 18; i >= 3; --i) list->list()->atFree(i);
    list->setRange(3);
    EXPECT_EQ(now().focused, 2);
    EXPECT_EQ(now().max, 2);
    EXPECT_EQ(now().value, 2);
    list->setRange(0);
    EXPECT_EQ(now(), (State{0, 0, 0, 0, 0}));
}

TEST_F(ListTest, AnItemAddedAtTheEndCanBeFocused) {
    list->list()->insert(newStr("new"));
    // Inserting into the collection does not go through the list, so the range is raised by hand
    // before index 20 is focused.
    list->setRange(list->range + 1);
    list->focusItem(list->range - 1);
    EXPECT_EQ(now(), (State{20, 16, 21, 20, 20}));
    char text[64];
    list->getText(text, 20, 63);
    EXPECT_STREQ(text, "new");
}

TEST_F(ListTest, SpaceAndDoubleClickSelectTheItem) {
    struct Listener : TView {
        Listener() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
        void handleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == cmListItemSelected) ++selected;
        }
        int selected = 0;
    };
    auto* l = new Listener;
    dialog->insert(l);
    TPoint row1{5, 4};  // second row of the list: dialog at desktop row 1, list at (2, 2)
    script.key(kbDown).key(' ');
    // This single click must not count: only the space bar and the double click add to selected,
    // which makes 2.
    script.mouse(evMouseDown, row1.x, row1.y, mbLeftButton).mouse(evMouseUp, row1.x, row1.y, mbLeftButton);
    script.mouse(evMouseDown, row1.x, row1.y, mbLeftButton, meDoubleClick).mouse(evMouseUp, row1.x, row1.y, mbLeftButton);
    int focused = -1;
    script.then([&] { focused = list->focused; }).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_EQ(l->selected, 2);
    EXPECT_EQ(focused, 1);
}

TEST_F(ListTest, TheScrollBarIsShownOnlyWhileTheListIsActive) {
    EXPECT_FALSE(bar->state & sfVisible);
    bool shown = false;
    script.then([&] { shown = bar->state & sfVisible; }).command(cmCancel);
    TProgram::deskTop->execView(dialog);
    EXPECT_TRUE(shown);
}

TEST_F(ListTest, TheRecordHoldsTheListAndTheFocusedItem) {
    list->focusItem(4);
    EXPECT_EQ(list->dataSize(), sizeof(TListBoxRec));
    TListBoxRec rec;
    list->getData(&rec);
    EXPECT_EQ(rec.items, list->list());
    EXPECT_EQ(rec.selection, 4);
    rec.selection = 9;
    list->setData(&rec);
    EXPECT_EQ(list->focused, 9);
    EXPECT_EQ(list->list()->getCount(), 20) << "setting the same list keeps it";
}

}  // namespace
