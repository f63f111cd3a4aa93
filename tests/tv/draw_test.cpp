// Colours looked up through the owner chain, and what reaches video memory.
#include "pc/bios.h"
#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

// An application whose palette has the help colours after the 63 standard ones.
class HelpColourApp : public TApplication {
public:
    const TPalette& getPalette() const override {
        static const TPalette colour(tv::appPalette(apColor), helpColours(apColor));
        return colour;
    }
};

class DrawTest : public KitTest {};

TEST_F(DrawTest, ColoursAreMappedUpTheOwnerChain) {
    TApplication app;
    auto* d = new TDialog(TRect(0, 0, 40, 10), "C");
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    d->insert(line);
    TProgram::deskTop->insert(d);
    // Input line colour 1 -> dialog entry 19 -> application entry 50.
    EXPECT_EQ(line->mapColor(1), uchar(cpAppColor[50 - 1]));
    EXPECT_EQ(line->mapColor(5), TView::errorAttr) << "beyond the line's palette";
    EXPECT_EQ(line->mapColor(0), TView::errorAttr);
    destroy(d);
}

TEST_F(DrawTest, HelpWindowColoursNeedTheLongerApplicationPalette) {
    struct Case {
        bool helpColours;
        uchar expected;
    };
    for (Case c : {Case{true, uchar(cHelpColor[5])}, Case{false, TView::errorAttr}}) {
        TApplication* app = c.helpColours ? new HelpColourApp : new TApplication;
        memstream* none = new memstream;
        auto* w = new THelpWindow(new THelpFile(*none), 1);
        TProgram::deskTop->insert(w);
        THelpViewer* viewer = nullptr;
        for (TView* v : w->subViews())
            if (auto* hv = dynamic_cast<THelpViewer*>(v)) viewer = hv;
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->mapColor(1), c.expected);  // text: window entry 6 -> application entry 69
        destroy(w);
        destroy(app);
    }
}

TEST_F(DrawTest, ADialogIsDrawnWithFrameTitleShadowAndCursor) {
    TApplication app;
    ASSERT_EQ(TScreen::screenMode, 3);
    auto* d = new TDialog(TRect(10, 5, 40, 12), "Title");
    auto* line = new TInputLine(TRect(3, 2, 20, 3), 10);
    d->insert(line);
    d->insert(new TButton(TRect(3, 4, 13, 6), "O~K~", cmOK, bfNormal));
    std::string top, field, below;
    uint8_t frameAttr = 0, shadowAttr = 0;
    sim::ScreenCursor cur{};
    script.text("abc").then([&] {
        top = row(6);
        field = row(8);
        below = row(13);
        frameAttr = attrAt(10, 6);
        shadowAttr = attrAt(40, 8);
        cur = sim::screen_cursor(pc.machine());
    });
    script.command(cmCancel);
    TProgram::deskTop->execView(d);
    destroy(d);

    std::string frame = "\xC9\xCD[\xFE]" + std::string(6, '\xCD') + " Title " + std::string(11, '\xCD') + "\xBB";
    EXPECT_EQ(top.substr(10, 30), frame);
    EXPECT_EQ(field.substr(14, 4), "abc ");
    EXPECT_EQ(frameAttr, uchar(cpAppColor[33 - 1])) << "active dialog frame";
    EXPECT_EQ(shadowAttr, TView::shadowAttr);
    EXPECT_EQ(below.substr(12, 30), std::string(30, '\xB0')) << "the shadow keeps the characters under it";
    EXPECT_TRUE(cur.visible);
    EXPECT_EQ(cur.row, 8);
    EXPECT_EQ(cur.col, 17);
}

TEST_F(DrawTest, TheCursorHidesWhenAViewInFrontCoversIt) {
    TApplication app;
    auto* back = new TWindow(TRect(0, 0, 40, 10), "Back", 1);
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    back->insert(line);
    TProgram::deskTop->insert(back);
    TScreen::flush();
    EXPECT_TRUE(sim::screen_cursor(pc.machine()).visible);
    auto* front = new TWindow(TRect(0, 0, 30, 8), "Front", 2);
    front->options &= ushort(~ofSelectable);  // in front, but the focus stays behind
    TProgram::deskTop->insert(front);
    TScreen::flush();
    EXPECT_EQ(TProgram::deskTop->current, back);
    EXPECT_FALSE(sim::screen_cursor(pc.machine()).visible);
    destroy(front);
    destroy(back);
}

TEST_F(DrawTest, OnlyChangedCellsAreWrittenAgain) {
    TApplication app;
    TScreen::flush();
    // Something else writes to the screen; an unchanged view tree does not repaint it.
    pc.machine().mem.write8(0xB8000 + 2 * (10 * 80 + 10), 'Z');
    TProgram::deskTop->drawView();
    TScreen::flush();
    EXPECT_EQ(row(10)[10], 'Z');
    TScreen::repaintAll();
    EXPECT_EQ(row(10)[10], '\xB0');
}

TEST_F(DrawTest, TheScreenIsClearedWhenTheApplicationEnds) {
    {
        TApplication app;
        TScreen::flush();
        EXPECT_EQ(row(12)[5], '\xB0');
    }
    EXPECT_EQ(pc.machine().mem.read8(0xB8000 + 2 * (12 * 80 + 5)), ' ');
    EXPECT_EQ(sim::screen_cursor(pc.machine()).row, 0);
}

}  // namespace

namespace {

// The screen kind chooses the application palette: colour for mode 3,
// black-and-white for mode 2, monochrome (no shadows, video at B000h) for mode 7.
TEST(ScreenKinds, EachVideoModeDrawsWithItsPalette) {
    struct Case {
        uint8_t mode;
        int palette;
        const char* table;
        uint32_t video;
        bool shadows;
    };
    const Case cases[] = {
        {3, apColor, cpAppColor, 0xB8000, true},
        {2, apBlackWhite, cpAppBlackWhite, 0xB8000, true},
        {7, apMonochrome, cpAppMonochrome, 0xB0000, false},
    };
    for (const Case& c : cases) {
        sim::Pc vm;
        pc::bios_set_mode(c.mode);
        TApplication app;
        EXPECT_EQ(TProgram::appPalette, c.palette) << int(c.mode);
        EXPECT_EQ(TView::shadowSize.x != 0, c.shadows) << int(c.mode);
        TScreen::flush();
        // A desktop cell: the background's colour 1 is application entry 1.
        EXPECT_EQ(vm.machine().mem.read8(c.video + 2 * (12 * 80 + 5)), 0xB0) << int(c.mode);
        EXPECT_EQ(vm.machine().mem.read8(c.video + 2 * (12 * 80 + 5) + 1), uchar(c.table[0])) << int(c.mode);
        // A menu-bar cell: entry 2.
        EXPECT_EQ(vm.machine().mem.read8(c.video + 2 * 40 + 1), uchar(c.table[1])) << int(c.mode);
    }
}

}  // namespace
