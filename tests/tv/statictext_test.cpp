// Static text: lines break at line feeds and wrap at the view's width.
#include "tests/tv/kit_fixture.h"

using namespace tv;
using tvtest::KitTest;

namespace {

class StaticTextTest : public KitTest {
protected:
    TApplication app;
};

TEST_F(StaticTextTest, LinesBreakAtLineFeedsAndWrapAtTheWidth) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;  // three rows, as many columns as the view is wide
    };
    const Case cases[] = {
        {"A \nB", 6, {"A     ", "B     ", "      "}},
        {"one two three", 8, {"one two ", "three   ", "        "}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij  "}},
        {"a\n\nb", 4, {"a   ", "    ", "b   "}},
        {"\x03mid", 7, {"  mid  ", "       ", "       "}},
        {"1\n2\n3\n4", 3, {"1  ", "2  ", "3  "}},  // lines beyond the view are not shown
    };
    for (const Case& c : cases) {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "T");
        d->insert(new TStaticText(TRect(2, 2, 2 + c.width, 5), c.text));
        std::vector<std::string> shown;
        script.then([&] {
            for (int y = 0; y < 3; ++y) shown.push_back(row(3 + y).substr(2, size_t(c.width)));  // desktop row 1 + 2
        });
        script.command(cmCancel);
        TProgram::deskTop->execView(d);
        destroy(d);
        EXPECT_EQ(shown, c.rows) << c.text;
    }
}

}  // namespace
