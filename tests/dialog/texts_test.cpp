// Loading texts 100 to 240, with line breaks, into the text pool; and the
// key list's collection of strings.
#include <cstring>

#include "dialog/listcollection.h"
#include "tests/dialog/dialog_fixture.h"

using namespace dialogtest;

namespace {

// Carries results out of the simulated run: load's lambda fills it by reference, and the tests
// read it once the run is over. Both vectors stay empty unless result is 0, so check result before
// indexing them.
struct Loaded {
    int result = -1;
    std::vector<std::string> texts;  // 100 to 240 when loaded
    std::vector<int> offsets;
};

Loaded load(const std::string& file) {
    sim::Pc pc;
    pc.put_file(TEXT_FILE, file);
    Loaded l;
    pc.add_program(
        "TEXTS",
        [&] {
            dialog::DialogData& d = dialog::data();
            std::strcpy(d.strOutNam, TEXT_FILE);
            l.result = dialog::LoadTexts(d);
            if (l.result == 0)
                for (int n = 100; n <= 240; ++n) {
                    // Texts are copied into strings while the program is still running, since pc
                    // ends with load.
                    l.texts.push_back(dialog::text(n));
                    // pTex starts at text 100, so text 240 is pTex[140].
                    l.offsets.push_back(d.pTex[n - 100]);
                }
            return 0;
        },
        uint16_t(sizeof(dialog::DialogData)));
    EXPECT_EQ(pc.run("TEXTS"), 0);
    return l;
}

TEST(LoadTexts, LoadsTexts100To240BackToBack) {
    Loaded l = load(text_file({{99, "not this"}, {100, "First"}, {240, "Last"}}));
    ASSERT_EQ(l.result, 0);
    // Both ends count: 240 - 100 + 1 = 141.
    ASSERT_EQ(l.texts.size(), 141u);
    EXPECT_EQ(l.texts[0], "First");
    EXPECT_EQ(l.texts[3], "Text 103");
    EXPECT_EQ(l.texts[140], "Last");
    EXPECT_EQ(l.offsets[0], 0);
    // "First" takes 5 characters and its closing zero, so text 101 begins at 6.
    EXPECT_EQ(l.offsets[1], 6);
}

TEST(LoadTexts, BackslashNBecomesASpaceAndALineFeed) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In the file the first input is the four characters A, backslash, n, B. With two backslashes
    // before an n, only the second one pairs with it; a backslash followed by anything else, or by
    // nothing, stays.
    const Case cases[] = {
        {"A\\nB", "A \nB"},       {"\\n", " \n"},         {"\\\\n", "\\ \n"},
        {"a\\", "a\\"},           {"\\x", "\\x"},         {"n\\nn\\n", "n \nn \n"},
    };
    std::map<int, std::string> texts;
    for (int i = 0; i < 6; ++i) texts[100 + i] = cases[i].in;
    Loaded l = load(text_file(texts));
    ASSERT_EQ(l.result, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.texts[size_t(i)], cases[i].out) << cases[i].in;
}

TEST(LoadTexts, TheRecordLengthEndsTheText) {
    std::string f = text_file();
    std::string rec = text_record("Hello world");
    // This is the low byte of the length word; the high byte is already 0, as "Hello world" has 11
    // characters.
    rec[0] = 5;  // the length word says 5
    // Records are 90 bytes long and lie in number order from text 0, so this replaces text 101,
    // which is texts[1].
    f.replace(101 * 90, 90, rec);
    Loaded l = load(f);
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.texts[1], "Hello");
}

TEST(LoadTexts, AMissingText240Ends195) {
    EXPECT_EQ(load(text_file({}, 239)).result, dialog::TEXT_MISSING);
    EXPECT_EQ(load("").result, dialog::TEXT_MISSING);
}

TEST(LoadTexts, ATextBegunWithinTheFirst5920BytesFits) {
    // Texts 100 to 239 take 5920 bytes with their zeros; one byte more is too much.
    auto texts = [](int extra) {
        std::map<int, std::string> t;
        // With their zeros, 40 texts take 43 bytes and 100 take 42: 1720 + 4200 = 5920.
        for (int n = 100; n < 240; ++n) t[n] = std::string(n < 140 ? 42 : 41, 'x');
        t[139] += std::string(size_t(extra), 'y');
        // Text 240 itself runs past 5920, which shows that the limit applies to where a text
        // begins, not to where it ends.
        t[240] = std::string(79, 'z');
        return text_file(t);
    };
    Loaded fits = load(texts(0));
    ASSERT_EQ(fits.result, 0);
    EXPECT_EQ(fits.offsets[140], 5920);
    EXPECT_EQ(fits.texts[140], std::string(79, 'z'));
    EXPECT_EQ(load(texts(1)).result, dialog::TEXTS_TOO_LONG);
}

TEST(ListCollection, OwnsItsStringsAndStreamsThemAsStrings) {
    tv::memstream s;
    {
        // The inner block destroys c before the stream is read, so back cannot lean on strings
        // that c owned.
        dialog::ListCollection c(10, 5);
        for (const char* t : {"b key", "a key", "b key"}) c.insert(tv::newStr(t));
        EXPECT_STREQ(static_cast<const char*>(c.at(0)), "b key") << "unsorted, duplicates kept";
        c.write(s);
    }
    s.seekg(0);
    // Built with other sizes than c, so the count and the order must come from the stream.
    dialog::ListCollection back(1, 1);
    back.read(s);
    ASSERT_EQ(back.getCount(), 3);
    EXPECT_STREQ(static_cast<const char*>(back.at(1)), "a key");
    EXPECT_STREQ(static_cast<const char*>(back.at(2)), "b key");
}

}  // namespace
