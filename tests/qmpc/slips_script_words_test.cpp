// The comment and quote rules of a script line, where small slips went
// through unseen.
#include <gtest/gtest.h>

#include "app/lib/script_words.h"

namespace {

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
