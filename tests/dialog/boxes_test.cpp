// The message, question and about boxes: layout, cut texts, results, and
// what the about box shows.
#include <cstring>
#include <vector>

#include "dialog/boxes.h"
#include "dialog/commands.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

struct Control {
    enum Kind { Text, Button } kind;
    tv::TRect bounds;
    std::string text;
    tv::ushort command = 0;
};

// The controls after the frame, in insertion order.
std::vector<Control> controlsOf(tv::TDialog* d) {
    std::vector<Control> out;
    for (tv::TView* v : d->subViews()) {
        if (auto* b = dynamic_cast<tv::TButton*>(v)) {
            out.push_back({Control::Button, b->getBounds(), b->title, b->command});
            EXPECT_EQ(b->flags, tv::bfNormal);
        } else if (auto* s = dynamic_cast<tv::TStaticText*>(v)) {
            char t[256];
            s->getText(t, sizeof t);
            out.push_back({Control::Text, s->getBounds(), t});
        }
    }
    return out;
}

void expectControls(tv::TDialog* d, const std::vector<Control>& expected) {
    std::vector<Control> got = controlsOf(d);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_TRUE(got[i].bounds == expected[i].bounds);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].command, expected[i].command);
    }
}

TEST_F(ShellTest, TheBoxesHaveTheirBoundsTitlesAndControls) {
    using tv::TRect;
    pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {210, "Notice"}, {212, "About it"}}));
    start();
    inProgram([] {
        struct Case {
            tv::TDialog* box;
            TRect bounds;
            const char* title;
            std::vector<Control> controls;
        };
        const Case cases[] = {
            {dialog::NewFehlerBox("Message"), TRect(14, 5, 65, 14), "Notice",
             {{Control::Text, TRect(5, 2, 46, 5), "Message"}, {Control::Button, TRect(17, 6, 33, 8), "~O~K", tv::cmOK}}},
            {dialog::NewJaNeBox("Question", "~Y~es", "~N~o"), TRect(10, 5, 69, 14), "Notice",
             {{Control::Text, TRect(5, 2, 54, 5), "Question"},
              {Control::Button, TRect(9, 6, 25, 8), "~Y~es", tv::cmYes},
              {Control::Button, TRect(34, 6, 50, 8), "~N~o", tv::cmNo}}},
            {dialog::NewAboutBox(), TRect(19, 3, 59, 18), "About it",
             {{Control::Button, TRect(13, 11, 27, 13), "~O~K", tv::cmOK}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            EXPECT_TRUE(c.box->getBounds() == c.bounds);
            EXPECT_STREQ(c.box->title, c.title);
            EXPECT_EQ(c.box->helpCtx, 1020);
            expectControls(c.box, c.controls);
            tv::destroy(c.box);
        }
    });
}

TEST_F(ShellTest, LongMessagesAndButtonTextsAreCut) {
    std::string longText(100, 'm');
    for (int i = 0; i < 100; i += 10) longText[size_t(i)] = char('0' + i / 10);
    start();
    inProgram([&] {
        tv::TDialog* d = dialog::NewJaNeBox(longText.c_str(), "A button text of 30 characters", "No");
        std::vector<Control> got = controlsOf(d);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].text, longText.substr(0, 79));
        EXPECT_EQ(got[1].text, std::string("A button text of 30 characters").substr(0, 15));
        tv::destroy(d);
        char buf[dialog::BOX_TEXT_SIZE];
        dialog::CopyCut(buf, nullptr, sizeof buf);
        EXPECT_STREQ(buf, "");
    });
    // On the screen: the last characters shown are the 79th and no more.
    inProgram([&] { TQmDial::FehlerBox(longText.c_str()); });
    EXPECT_TRUE(shows(longText.substr(70, 9) + " "));
    EXPECT_FALSE(shows(longText.substr(70, 10)));
    keys("Enter");
}

TEST_F(ShellTest, TheQuestionBoxAnswersOneOnlyForTheFirstButton) {
    struct Case {
        const char* keys;
        int answer;
    };
    const Case cases[] = {{"Enter", 1}, {"Space", 1}, {"Tab Enter", 0}, {"Esc", 0}, {"alt+n", 0}, {"alt+y", 1}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        int answer = -1;
        inProgram([&] { answer = TQmDial::JaNeBox("Replace it?", "~Y~es", "~N~o"); });
        EXPECT_TRUE(shows("Replace it?"));
        EXPECT_EQ(answer, -1) << "still open";
        std::string ks = c.keys;
        for (size_t at = 0, next; at < ks.size(); at = next + 1) {
            next = ks.find(' ', at);
            if (next == std::string::npos) next = ks.size();
            keys(ks.substr(at, next - at).c_str());
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(shows("Replace it?"));
    }
}

TEST_F(ShellTest, TheMessageBoxClosesWithOk) {
    pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}}));
    start();
    for (const char* k : {"Enter", "Esc", "alt+o"}) {
        inProgram([] { TQmDial::FehlerBox("Something happened"); });
        EXPECT_TRUE(shows("Something happened")) << k;
        keys(k);
        EXPECT_FALSE(shows("Something happened")) << k;
    }
}

TEST_F(ShellTest, TheAboutBoxShowsOnlyItsTitleAndOk) {
    pc.put_file(TEXT_FILE, text_file({{137, "~O~K"}, {212, "About Quillomark"}}));
    start();
    keys("alt+i");
    // The box covers columns 19 to 58 and rows 4 to 18 of the screen.
    EXPECT_NE(row(4).substr(19, 40).find("About Quillomark"), std::string::npos);
    std::string inside;
    for (int y = 5; y < 18; ++y)
        for (char c : row(y).substr(20, 38))
            if (c != ' ' && c != '\xDC' && c != '\xDF') inside += c;  // the button's shadow
    EXPECT_EQ(inside, "OK");
    keys("Enter");
    EXPECT_FALSE(shows("About Quillomark"));
}

TEST_F(ShellTest, HelpBoxGivesItsWindowTheContextForTheNextF1) {
    start();
    struct Case {
        tv::ushort topic, windowCtx;
        const char* shown;
    };
    const Case cases[] = {
        {1010, 1001, "Menu Keyboard"},
        {1020, 1010, "Messages and questions"},
        {1030, 1010, "Getting started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        inProgram([&] { TQmDial::HelpBox(c.topic); });
        EXPECT_TRUE(shows(c.shown));
        inProgram([&] { EXPECT_EQ(tv::TProgram::application->getHelpCtx(), c.windowCtx); });
        keys("Esc");
        EXPECT_FALSE(shows(c.shown));
    }
}

}  // namespace
}  // namespace shelltest
