// The help compiler, the help file and the help window.
#include <cstring>

#include "tests/tv/kit_fixture.h"
#include "tv/helpcompiler.h"

using namespace tv;
using tvtest::KitTest;

namespace {

const char* kSource =
    "; demo help\n"
    ".topic Contents=1000\n"
    "The program edits {settings files:Files} and {users:1050}.\n"
    "\n"
    " A literal line\n"
    ".topic Files=1040\n"
    "A settings file holds the keys of one user. Back to the {contents:Contents}.\n"
    ".topic 1050\n"
    "Users log in.\n";

std::string compiled() {
    std::string out, error;
    EXPECT_TRUE(compileHelp(kSource, out, error)) << error;
    return out;
}

THelpFile* fileOf(const std::string& bytes) { return new THelpFile(*new memstream(bytes.data(), bytes.size())); }

TEST(HelpCompiler, BuildsTopicsParagraphsAndReferences) {
    THelpFile* file = fileOf(compiled());
    ASSERT_TRUE(file->isValid());
    EXPECT_EQ(file->topicCount(), 3);
    THelpTopic* t = file->getTopic(1000);
    ASSERT_EQ(t->paragraphs.size(), 3u);
    EXPECT_EQ(t->paragraphs[0].text, "The program edits settings files and users.");
    EXPECT_TRUE(t->paragraphs[0].wrap);
    EXPECT_EQ(t->paragraphs[1].text, "");
    EXPECT_EQ(t->paragraphs[2].text, " A literal line");
    EXPECT_FALSE(t->paragraphs[2].wrap);
    ASSERT_EQ(t->getNumCrossRefs(), 2);
    EXPECT_EQ(t->crossRefs[0].ref, 1040);
    EXPECT_EQ(t->crossRefs[0].offset, 18);
    EXPECT_EQ(t->crossRefs[0].length, 14);
    EXPECT_EQ(t->crossRefs[1].ref, 1050);
    delete t;
    destroy(file);
}

TEST(HelpCompiler, OneTopicCanAnswerSeveralContexts) {
    std::string out, error;
    ASSERT_TRUE(compileHelp(".topic Intro=1005, About=1020\nThe program.\n.topic 7\nSee {about:About}.\n", out, error))
        << error;
    THelpFile* file = fileOf(out);
    ASSERT_TRUE(file->isValid());
    EXPECT_EQ(file->topicCount(), 3);
    for (ushort ctx : {1005, 1020}) {
        THelpTopic* t = file->getTopic(ctx);
        ASSERT_EQ(t->paragraphs.size(), 1u) << ctx;
        EXPECT_EQ(t->paragraphs[0].text, "The program.") << ctx;
        delete t;
    }
    THelpTopic* t = file->getTopic(7);
    ASSERT_EQ(t->getNumCrossRefs(), 1);
    EXPECT_EQ(t->crossRefs[0].ref, 1020);
    delete t;
    destroy(file);
}

TEST(HelpCompiler, ReportsMistakesWithTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"text first\n", "line 1: text before the first .topic"},
        {".topic A=1\nsee {b:Missing}\n", "line 2: no topic named Missing"},
        {".topic A=1\n.topic B=1\n", "line 2: topic number 1 is used twice"},
        {".topic A=1, B=1\n", "line 1: topic number 1 is used twice"},
        {".topic A=1, A=2\n", "line 1: topic name A is used twice"},
        {".topic A=1,\n", "line 1: a topic needs a number: .topic NAME=NUMBER"},
        {".topic A\n", "line 1: a topic needs a number: .topic NAME=NUMBER"},
        {".topic A=1\nsee {open\n", "line 2: a cross reference has no closing brace"},
        {"", "line 0: the source has no topic"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(compileHelp(c.source, out, error)) << c.source;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HelpFile, AnUnknownContextOrABrokenFileGivesTheNoHelpTopic) {
    std::string bytes = compiled();
    for (std::string b : {bytes, std::string("MZ not help"), bytes.substr(0, 20), std::string()}) {
        THelpFile* file = fileOf(b);
        THelpTopic* t = file->getTopic(b == bytes ? 4242 : 1000);
        ASSERT_EQ(t->paragraphs.size(), 1u);
        EXPECT_EQ(t->paragraphs[0].text, THelpFile::invalidContext);
        delete t;
        destroy(file);
    }
}

TEST(HelpTopic, WrapsWithoutBreakingAReference) {
    THelpTopic t;
    t.paragraphs.push_back({true, "aaaa bbbb cccc dddd"});
    t.crossRefs.push_back({0, 5, 9, 7});  // "bbbb cccc"
    ASSERT_EQ(t.numLines(12), 3);
    EXPECT_EQ(t.getLine(0, 12), "aaaa");
    EXPECT_EQ(t.getLine(1, 12), "bbbb cccc");
    EXPECT_EQ(t.getLine(2, 12), "dddd");
    TPoint loc;
    uchar len;
    ushort ref;
    t.getCrossRef(0, loc, len, ref, 12);
    EXPECT_EQ(loc, (TPoint{0, 1}));
    EXPECT_EQ(len, 9);
    EXPECT_EQ(ref, 7);
}

class HelpWindowTest : public KitTest {
protected:
    TApplication app;
};

TEST_F(HelpWindowTest, TabSelectsAReferenceEnterFollowsItEscCloses) {
    auto* w = new THelpWindow(fileOf(compiled()), 1000);
    THelpViewer* viewer = nullptr;
    for (TView* v : w->subViews())
        if (auto* hv = dynamic_cast<THelpViewer*>(v)) viewer = hv;
    ASSERT_NE(viewer, nullptr);
    int selectedAfterTab = 0;
    std::string firstLine;
    script.key(kbTab)
        .then([&] { selectedAfterTab = viewer->selected; })
        .key(kbEnter)
        .then([&] { firstLine = viewer->topic->getLine(0, viewer->size.x); })
        .key(kbEsc);
    EXPECT_EQ(TProgram::application->execView(w), cmCancel);
    EXPECT_EQ(selectedAfterTab, 2);
    EXPECT_EQ(firstLine, "Users log in.");
    destroy(w);
}

TEST_F(HelpWindowTest, TheCloseIconEndsTheWindow) {
    auto* w = new THelpWindow(fileOf(compiled()), 1000);
    // 50 x 18, centred on the 80 x 25 screen: the icon is at columns 17 to 19 of row 3.
    script.click(18, 3);
    EXPECT_EQ(TProgram::application->execView(w), cmCancel);
    EXPECT_TRUE(script.empty());
    destroy(w);
}

TEST_F(HelpWindowTest, AClickOnAReferenceFollowsIt) {
    auto* w = new THelpWindow(fileOf(compiled()), 1040);
    TProgram::application->insert(w);  // centred: so its place is known
    THelpViewer* viewer = nullptr;
    for (TView* v : w->subViews())
        if (auto* hv = dynamic_cast<THelpViewer*>(v)) viewer = hv;
    ASSERT_NE(viewer, nullptr);
    TPoint loc;
    uchar len;
    ushort ref;
    viewer->topic->getCrossRef(0, loc, len, ref, viewer->size.x);
    TPoint at = viewer->makeGlobal(loc);
    script.click(at.x, at.y).key(kbEsc);
    TProgram::application->execView(w);
    EXPECT_EQ(viewer->topic->getNumCrossRefs(), 2) << "now at the contents";
    TProgram::application->remove(w);
    destroy(w);
}

}  // namespace
