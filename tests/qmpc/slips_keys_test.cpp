// Terminal input and script words that small slips went through unseen:
// Home and End in their CSI and SS3 forms, the comment and quote rules of a
// script line.
#include <gtest/gtest.h>

#include "app/lib/qmpc_keys.h"
#include "app/lib/script_words.h"

namespace {

using app::TerminalDecoder;
using app::TerminalKey;
using Bytes = std::vector<uint8_t>;

Bytes scan_codes(std::string_view input) {
    TerminalDecoder d;
    std::vector<TerminalKey> keys = d.feed(input);
    std::vector<TerminalKey> rest = d.flush();
    keys.insert(keys.end(), rest.begin(), rest.end());
    Bytes all;
    for (const auto& k : keys) all.insert(all.end(), k.bytes.begin(), k.bytes.end());
    return all;
}

TEST(TerminalKeysSlips, HomeAndEndInEveryFormTheTerminalSends) {
    const Bytes home{0xE0, 0x47, 0xE0, 0xC7}, end{0xE0, 0x4F, 0xE0, 0xCF};
    struct Case {
        const char* input;
        Bytes scan_codes;
    } cases[] = {
        {"\x1b[H", home}, {"\x1bOH", home}, {"\x1b[1~", home}, {"\x1b[7~", home},
        {"\x1b[F", end},  {"\x1bOF", end},  {"\x1b[4~", end},  {"\x1b[8~", end},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_codes(c.input), c.scan_codes) << c.input + 1;
}

// A comment starts at a '#' after a blank; a '#' inside a word is the word's.
TEST(ScriptWordsSlips, CommentsStartAtABlankAndQuotesNeedBothEnds) {
    struct Comment {
        const char* line;
        const char* kept;
    } comments[] = {
        {"key shift+3 # the pound sign", "key shift+3"},
        {"key a#b", "key a#b"},
        {"errorlevel 2\t# tab before", "errorlevel 2"},
    };
    for (const Comment& c : comments) EXPECT_EQ(app::without_comment(c.line), c.kept) << c.line;
    struct Quote {
        const char* text;
        const char* unquoted;
    } quotes[] = {
        {"\"a  b\"", "a  b"}, {"\"\"", ""}, {"\"open", "\"open"}, {"close\"", "close\""}, {"\"", "\""}, {"plain", "plain"},
    };
    for (const Quote& q : quotes) EXPECT_EQ(app::unquoted(q.text), q.unquoted) << q.text;
}

}  // namespace
