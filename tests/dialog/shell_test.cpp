// The configuration program's start, end, options file, menu, status line,
// command dispatch, help, palette and the user command's file part.
#include <cstring>
#include <vector>

#include "dialog/commands.h"
#include "dialog/inputsperrta.h"
#include "dialog/program_start.h"
#include "dialog/qm_dialo.h"
#include "tests/dialog/shell_fixture.h"

namespace shelltest {
namespace {

using dialog::TQmDial;

TQmDial* app() { return static_cast<TQmDial*>(tv::TProgram::application); }

std::string options(uint16_t tkrit, const std::string& win, const std::string& table) {
    std::string f(34, '\0');
    f[0] = char(tkrit & 0xFF), f[1] = char(tkrit >> 8);
    f.replace(2, std::min<size_t>(win.size(), 12), win.substr(0, 12));
    f.replace(14, std::min<size_t>(table.size(), 20), table.substr(0, 20));
    return f;
}

// ---- start and end

TEST(ProgramStart, EndsWithTheExitCodeOfTheFirstThingMissing) {
    std::map<int, std::string> longTexts;
    for (int n = 100; n <= 240; ++n) longTexts[n] = std::string(79, 'x');
    struct Case {
        const char* what;
        std::function<void(Shell&)> setup;
        int code;
    };
    const Case cases[] = {
        {"no text file", [](Shell& s) { s.removeFile(TEXT_FILE); }, 196},
        {"text 240 missing", [](Shell& s) { s.pc.put_file(TEXT_FILE, text_file({}, 239)); }, 195},
        {"texts too long", [&](Shell& s) { s.pc.put_file(TEXT_FILE, text_file(longTexts)); }, 194},
        {"empty code table name", [](Shell& s) { s.pc.put_file(OPTIONS_FILE, options(0x18, "WIN", "")); }, 191},
        {"no code table", [](Shell& s) { s.removeFile(CODE_FILE); }, 192},
        {"short code table", [](Shell& s) { s.pc.put_file(CODE_FILE, std::string(655, '\0')); }, 193},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell s;
        c.setup(s);
        bool hadOptions = s.pc.exists(OPTIONS_FILE);
        EXPECT_EQ(s.runToEnd(), c.code);
        EXPECT_EQ(s.pc.exists(OPTIONS_FILE), hadOptions) << "no options written after a failed start";
    }
}

TEST_F(ShellTest, AltXEndsWithZeroAndWritesTheDefaultOptions) {
    start();
    EXPECT_TRUE(shows("Text 114  Text 120  Text 125  Text 128"));
    keys("alt+x");
    ASSERT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x0018, "WIN", "CODE.DAT"));
}

TEST_F(ShellTest, ATwoByteOptionsFileSetsOnlyTheKeyCriteria) {
    pc.put_file(OPTIONS_FILE, std::string("\x3F\x00", 2));
    start();
    inProgram([] {
        dialog::DialogData& d = dialog::data();
        EXPECT_EQ(d.TKrit, 0x3F);
        EXPECT_STREQ(d.szWin, "WIN");
        EXPECT_STREQ(d.byCoTaNam, "CODE.DAT");
        EXPECT_EQ(d.mask, 0x7000);
        EXPECT_STREQ(d.szEiDaNam, "");
        EXPECT_STREQ(d.OptiDatNam, OPTIONS_FILE);
    });
    quit();
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x3F, "WIN", "CODE.DAT"));
}

TEST_F(ShellTest, AFullOptionsFileNamesTheCodeTableAndTheWindowsProgram) {
    pc.put_file("C:\\QM\\KEYS.DAT", std::string(656, '\0'));
    // A name field without its zero keeps all but its last byte.
    pc.put_file(OPTIONS_FILE, options(0x21, "ABCDEFGHIJKL", "KEYS.DAT"));
    start();
    inProgram([] {
        dialog::DialogData& d = dialog::data();
        EXPECT_EQ(d.TKrit, 0x21);
        EXPECT_STREQ(d.szWin, "ABCDEFGHIJK");
        EXPECT_STREQ(d.byCoTaNam, "KEYS.DAT");
        EXPECT_STREQ(d.CodeTabNam, "C:\\QM\\KEYS.DAT");
        EXPECT_STREQ(d.strOutNam, TEXT_FILE);
        EXPECT_STREQ(d.HelpFilNam, HELP_FILE);
    });
    quit();
    EXPECT_EQ(pc.file(OPTIONS_FILE), options(0x21, "ABCDEFGHIJK", "KEYS.DAT"));
}

TEST_F(ShellTest, TextsAreLoadedWithTheirLineBreaks) {
    pc.put_file(TEXT_FILE, text_file({{101, "A\\nB"}}));
    start();
    inProgram([] { EXPECT_STREQ(dialog::text(101), "A \nB"); });
    // The message box: static text at (5, 2) of a box at (14, 5) of the desktop.
    inProgram([] { TQmDial::FehlerBox(dialog::text(101)); });
    EXPECT_EQ(row(8).substr(19, 3), "A  ");
    EXPECT_EQ(row(9).substr(19, 2), "B ");
    keys("Enter");
    EXPECT_FALSE(shows("Text 210"));
}

TEST(ProgramHelp, TheHelpFileHasATopicForEveryHelpContextItOpens) {
    std::string bytes = program_help();
    auto* file = new tv::THelpFile(*new tv::memstream(bytes.data(), bytes.size()));
    ASSERT_TRUE(file->isValid());
    for (tv::ushort ctx : {1001, 1005, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100, 1110, 1120}) {
        tv::THelpTopic* t = file->getTopic(ctx);
        ASSERT_FALSE(t->paragraphs.empty()) << ctx;
        EXPECT_NE(t->paragraphs[0].text, tv::THelpFile::invalidContext) << ctx;
        delete t;
    }
    tv::destroy(file);
}

// ---- the application object

TEST_F(ShellTest, TheApplicationHasItsHelpContextPoolAndPalette) {
    start();
    inProgram([] {
        EXPECT_EQ(app()->helpCtx, 1005);
        EXPECT_EQ(tv::TVMemMgr::safetyPoolSize(), 6144u);
        int saved = tv::TProgram::appPalette;
        for (int mode : {tv::apColor, tv::apBlackWhite, tv::apMonochrome}) {
            SCOPED_TRACE(mode);
            tv::TProgram::appPalette = mode;
            const tv::TPalette& p = app()->getPalette();
            ASSERT_EQ(p.length(), 71);
            for (int i = 1; i <= 63; ++i) EXPECT_EQ(p[i], tv::appPalette(mode)[i]) << i;
            for (int i = 1; i <= 8; ++i) EXPECT_EQ(p[63 + i], tv::helpColours(mode)[i]) << i;
            EXPECT_EQ(&p, &app()->getPalette()) << "built once";
        }
        tv::TProgram::appPalette = saved;
    });
}

TEST_F(ShellTest, TheMenuBarHasTheItemsTextsKeysAndHints) {
    using namespace tv;
    using namespace dialog;
    struct Item {
        int txt;
        ushort cmd, key, hc;
        int hint;  // 0: none; -1: a separator
    };
    struct Sub {
        int txt;
        ushort key;
        std::vector<Item> items;
    };
    const Item sep{0, 0, 0, 0, -1};
    const std::vector<Sub> expected = {
        {114, kbAltD, {{115, cmOpenNEiDa, kbF2, 1040, 214}, {116, cmOpenOEiDa, kbF3, 1040, 215}, sep,
                       {117, cmListUser, kbF4, 1050, 216}, sep, {118, cmEMakro, kbF5, 1060, 217}, sep,
                       {119, cmQuit, kbAltX, 0, 232}}},
        {120, kbAltB, {{121, cmDateiInfo, kbF6, 1070, 218}, sep, {122, cmTastSperr, kbF7, 1080, 219},
                       {123, cmNeuBeleg, kbAltF7, 1090, 220}, sep, {124, cmVerriegel, kbF9, 1100, 221}}},
        {125, kbAltO, {{126, cmAOption, kbAltA, 1110, 223}, {127, cmTOption, kbAltT, 1120, 231}}},
        {128, kbAltH, {{129, cmHilfe1020, kbF1, 1020, 213}, {130, cmHilfe1010, kbAltS, 1010, 0},
                       {131, cmHilfe1030, kbAltG, 1030, 226}, sep, {132, cmAbout, kbAltI, 0, 0}}},
    };
    start();
    inProgram([&] {
        TMenuItem* s = TProgram::menuBar->menu->items;
        for (const Sub& sub : expected) {
            ASSERT_NE(s, nullptr);
            SCOPED_TRACE(sub.txt);
            EXPECT_STREQ(s->name, text(sub.txt));
            EXPECT_EQ(s->keyCode, sub.key);
            ASSERT_NE(s->subMenu, nullptr);
            TMenuItem* i = s->subMenu->items;
            for (const Item& e : sub.items) {
                ASSERT_NE(i, nullptr);
                if (e.hint < 0) {
                    EXPECT_TRUE(i->isSeparator());
                } else {
                    SCOPED_TRACE(e.txt);
                    EXPECT_STREQ(i->name, text(e.txt));
                    EXPECT_EQ(i->command, e.cmd);
                    EXPECT_EQ(i->keyCode, e.key);
                    EXPECT_EQ(i->helpCtx, e.hc);
                    if (e.hint) EXPECT_STREQ(i->param, text(e.hint));
                    else EXPECT_EQ(i->param, nullptr);
                }
                i = i->next;
            }
            EXPECT_EQ(i, nullptr);
            s = s->next;
        }
        EXPECT_EQ(s, nullptr);
    });
}

TEST_F(ShellTest, EveryMenuCommandIsEnabledAndReachesItsDialog) {
    using namespace dialog;
    start();
    inProgram([] {
        for (tv::ushort c : {cmOpenNEiDa, cmOpenOEiDa, cmListUser, cmEMakro, cmDateiInfo, cmTastSperr, cmNeuBeleg,
                             cmVerriegel, cmAOption, cmTOption, cmHilfe1010, cmHilfe1020, cmHilfe1030, cmAbout,
                             tv::cmQuit, tv::cmHelp})
            EXPECT_TRUE(tv::TView::commandEnabled(c)) << c;
    });
    // With no settings file chosen, the file information says so.
    keys("F6");
    EXPECT_TRUE(shows("Text 169"));
    keys("Enter");
    EXPECT_FALSE(shows("Text 169"));
    // The user command finds or makes the user file and lists its users.
    keys("F4");
    EXPECT_TRUE(shows("Text 146"));
    keys("Esc");
    EXPECT_FALSE(shows("Text 146"));
}

TEST_F(ShellTest, TheStatusLineFollowsTheHelpContext) {
    pc.put_file(TEXT_FILE, text_file({{104, "Press the keys"}, {133, "~Alt-X~ Quit"}, {134, "~F1~ Help"}}));
    start();
    EXPECT_EQ(statusText(), " Alt-X Quit  F1 Help");
    keys("alt+h");
    EXPECT_EQ(statusText(), " F1 Help");
    keys("Esc");
    keys("F1");
    EXPECT_EQ(statusText(), "") << "a help window of context 1001 offers only F10";
    keys("Esc");
    // A key-capture field: no keys, only the hint.
    inProgram([] {
        auto* d = new tv::TDialog(tv::TRect(2, 2, 60, 12), "Capture");
        auto* field = new dialog::InputSperrTa(tv::TRect(2, 2, 40, 3), 10);
        field->helpCtx = dialog::hcFilterKeys;
        d->insert(field);
        tv::TProgram::deskTop->execView(d);
        tv::destroy(d);
    });
    EXPECT_EQ(statusText(), "Press the keys");
    command(tv::cmCancel);
    EXPECT_EQ(statusText(), " Alt-X Quit  F1 Help");
}

// ---- events

TEST_F(ShellTest, OnlyTheLeftMouseButtonReachesTheProgram) {
    start();
    for (tv::uchar buttons : {tv::mbRightButton, tv::uchar(0x04), tv::uchar(tv::mbLeftButton | tv::mbRightButton)}) {
        mouseDown(3, 0, buttons);
        EXPECT_FALSE(shows("Text 115")) << int(buttons);
    }
    mouseDown(3, 0, tv::mbLeftButton);
    EXPECT_TRUE(shows("Text 115"));
    keys("Esc");
}

TEST_F(ShellTest, F1OpensOneHelpWindowAtTheFocusedContext) {
    start();
    keys("F1");
    EXPECT_EQ(helpWindows(), 1);
    EXPECT_TRUE(shows("Quillomark configuration"));  // topic 1005
    inProgram([] { EXPECT_EQ(tv::TProgram::application->getHelpCtx(), 1001); });
    keys("F1");
    EXPECT_EQ(helpWindows(), 1);
    command(tv::cmHelp);  // as if F1 came from the status line
    EXPECT_EQ(helpWindows(), 1);
    keys("Esc");
    EXPECT_EQ(helpWindows(), 0);
    // From an open menu: the item's help context.
    keys("alt+d");
    keys("F1");
    EXPECT_TRUE(shows("Settings files"));  // topic 1040
    keys("Esc");
    keys("Esc");
    EXPECT_EQ(helpWindows(), 0);
}

// The flag that keeps a second F1 window away belongs to the run: a program
// that ended with its F1 window open leaves none behind for the next run.
TEST(ProgramHelp, F1WorksInARunAfterOneThatEndedInItsHelpWindow) {
    {
        Shell first;
        first.start();
        first.keys("F1");
        ASSERT_EQ(first.helpWindows(), 1);
        first.started = false;  // the machine goes with the program still in the window
    }
    Shell second;
    second.start();
    second.keys("F1");
    EXPECT_EQ(second.helpWindows(), 1);
    second.keys("Esc");
}

TEST_F(ShellTest, TheHelpMenuOpensItsTopicsAndF1LeadsToTheContents) {
    start();
    keys("alt+g");
    EXPECT_EQ(helpWindows(), 1);
    EXPECT_TRUE(shows("Getting started"));
    inProgram([] { EXPECT_EQ(tv::TProgram::application->getHelpCtx(), 1010); });
    keys("F1");  // context 1010 offers F1: the contents, in a second window
    EXPECT_EQ(helpWindows(), 2);
    EXPECT_TRUE(shows("Menu Keyboard"));
    inProgram([] { EXPECT_EQ(tv::TProgram::application->getHelpCtx(), 1001); });
    keys("F1");
    EXPECT_EQ(helpWindows(), 2);
    keys("Esc");
    keys("Esc");
    EXPECT_EQ(helpWindows(), 0);
    keys("alt+s");
    EXPECT_TRUE(shows("Menu Keyboard"));
    keys("Esc");
    command(dialog::cmHilfe1020);
    EXPECT_TRUE(shows("Quillomark configuration")) << "help on the program: the overview that F1 shows";
    keys("Esc");
    EXPECT_EQ(helpWindows(), 0);
}

// The first line of the topic in the help window on top; empty without one.
std::string helpTopicShown() {
    std::string title;
    for (tv::TView* v : tv::TProgram::application->subViews())
        if (auto* w = dynamic_cast<tv::THelpWindow*>(v))
            for (tv::TView* in : w->subViews())
                if (auto* viewer = dynamic_cast<tv::THelpViewer*>(in))
                    if (title.empty() && viewer->topic && !viewer->topic->paragraphs.empty())
                        title = viewer->topic->paragraphs[0].text;
    return title;
}

TEST_F(ShellTest, EveryMenuItemHasTheHelpOfWhatItOpens) {
    struct Menu {
        const char* key;
        std::vector<const char*> topics;  // F1 on each item, top to bottom
    };
    const char* program = "Quillomark configuration";
    const Menu menus[] = {
        {"alt+d", {"Settings files", "Settings files", "Users", "Macro files", program}},
        {"alt+b", {"File information", "Locked keys", "Reassigned keys", "Keyboard lock"}},
        {"alt+o", {"General options", "Key criteria"}},
        {"alt+h", {program, "Contents", "Getting started", program}},
    };
    start();
    for (const Menu& m : menus)
        for (size_t i = 0; i < m.topics.size(); ++i) {
            SCOPED_TRACE(testing::Message() << m.key << " item " << i);
            keys(m.key);
            for (size_t j = 0; j < i; ++j) keys("Down");
            keys("F1");
            std::string shown;
            inProgram([&shown] { shown = helpTopicShown(); });
            EXPECT_EQ(shown, m.topics[i]);
            keys("Esc");
            keys("Esc");
            EXPECT_EQ(helpWindows(), 0);
        }
    // What the items of the Help menu open.
    const char* opened[] = {program, "Contents", "Getting started"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        keys("alt+h");
        for (int j = 0; j < i; ++j) keys("Down");
        keys("Enter");
        std::string shown;
        inProgram([&shown] { shown = helpTopicShown(); });
        EXPECT_EQ(shown, opened[i]);
        keys("Esc");
        EXPECT_EQ(helpWindows(), 0);
    }
}

TEST_F(ShellTest, WithoutTheHelpFileTheWindowSaysThereIsNoHelp) {
    removeFile(HELP_FILE);
    start();
    inProgram([] { EXPECT_STREQ(dialog::data().HelpFilNam, HELP_FILE); });  // resolved beside the text file
    keys("F1");
    EXPECT_EQ(helpWindows(), 1);
    EXPECT_TRUE(shows(std::string(tv::THelpFile::invalidContext).substr(0, 20)));
    keys("Esc");
}

TEST_F(ShellTest, OutOfMemoryShowsText135) {
    start();
    inProgram([] { app()->outOfMemory(); });
    EXPECT_TRUE(shows("Text 135"));
    keys("Enter");
    EXPECT_FALSE(shows("Text 135"));
}

// ---- the user command's file part

TEST_F(ShellTest, TheUserFileIsCreatedEmptyBesideTheTextFile) {
    start();
    int result = -1;
    inProgram([&] { result = dialog::LocateUserFile(dialog::data()); });
    EXPECT_EQ(result, 0);
    inProgram([] { EXPECT_STREQ(dialog::data().strUDaNam, USER_FILE); });
    EXPECT_EQ(pc.file(USER_FILE), "");
}

TEST_F(ShellTest, AUserFileAlongThePathIsTakenAsItIs) {
    pc.put_file("C:\\@QM$USER.DAT", "users");
    start();
    int result = -1;
    inProgram([&] { result = dialog::LocateUserFile(dialog::data()); });
    EXPECT_EQ(result, 0);
    inProgram([] { EXPECT_STREQ(dialog::data().strUDaNam, "C:\\@QM$USER.DAT"); });
    EXPECT_FALSE(pc.exists(USER_FILE));
    EXPECT_EQ(pc.file("C:\\@QM$USER.DAT"), "users");
}

TEST_F(ShellTest, TheUserCommandReportsAMissingTextFileOrAFailedCreate) {
    pc.put_file(TEXT_FILE, text_file({{101, "No program directory"}, {102, "Not created"}}));
    start();
    pc.dos().faults.read_only = true;
    command(dialog::cmListUser);
    EXPECT_TRUE(shows("Not created"));
    keys("Enter");
    EXPECT_FALSE(pc.exists(USER_FILE));
    pc.dos().faults.read_only = false;
    removeFile(TEXT_FILE);
    command(dialog::cmListUser);
    EXPECT_TRUE(shows("No program directory"));
    keys("Enter");
    EXPECT_FALSE(pc.exists(USER_FILE));
}

}  // namespace
}  // namespace shelltest
