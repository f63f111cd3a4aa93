// qmfile build: the text qmfile dump writes of a settings file gives the same
// bytes back, for the files the configuration program's writers make and for
// what the merge makes of them; a bad text names its line and writes nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/qmfile_build.h"
#include "app/lib/qmfile_dump.h"
#include "app/lib/qmfile_keys.h"
#include "up/aktueins.h"
#include "up/eidaform.h"
#include "up/eidawrit.h"
#include "up/makeind0.h"
#include "tests/up/up_test.h"

namespace {

// An empty string from dump means success. The check does not stop the test, so the text written
// so far is still returned for the caller's messages.
std::string dumped(const std::string& bytes) {
    std::ostringstream out;
    EXPECT_EQ(qmfile::dump(qmfile::Kind::Settings, bytes, out), "");
    return out.str();
}

// Dumps the bytes, builds the text again and compares. The text goes into each failure message,
// since the build errors name lines in it. Failures are not fatal, so a loop over several files
// goes on to the next one.
void expect_round_trip(const std::string& bytes, const std::string& what) {
    std::string text = dumped(bytes);
    qmfile::TextsResult built = qmfile::build_settings(text);
    EXPECT_TRUE(built.errors.empty()) << what << ": " << (built.errors.empty() ? "" : built.errors[0]) << "\n" << text;
    EXPECT_EQ(built.file, bytes) << what << "\n" << text;
}

// Settings files made by the writers, each section in each mode, and the
// active-settings file the merge makes of them one after the other.
TEST(QmfileBuild, DumpThenBuildGivesTheWritersAndTheMergesBytes) {
    sim::Pc pc;
    // The writers run inside the emulated DOS and work on its drive C:. Their return codes are
    // ORed together, so one failing call makes the result nonzero.
    int written = uptest::in_dos(pc, [&] {
        const uint8_t scans[] = {0x10, 0x1E, 0x48};
        const uint16_t stats[] = {0x0802, 0x4000, 0x0880};
        const uint16_t words[] = {0x1E61, 0x3062, 0x1C0D, 0x0000, 0x4800};
        // The second key sequence has length 0 and the third uses the whole of words, zero word
        // included, so an empty and a longer reassignment are both written.
        const uint16_t* seqs[] = {words, words + 2, words};
        const int lens[] = {2, 0, 5};
        int err = 0;
        char menu[80];  // the menu name MakEinD0 gives back
        err |= up::MakEinD0("C:\\EMPTY.EDA", menu);
        err |= up::MakEinD0("C:\\FULL.EDA", menu);
        err |= up::SetFilter("C:\\FULL.EDA", scans, stats, 3, up::NEU);
        err |= up::SetEiVer("C:\\FULL.EDA", words, 4, 0x26, 0x4028, 1, 1, up::DAZU);
        err |= up::SetMakro("C:\\FULL.EDA", words, 5, 2, up::NEU);
        err |= up::SetNBeleg("C:\\FULL.EDA", scans, stats, seqs, lens, 3, up::DAZU);
        err |= up::MakEinD0("C:\\ADD.EDA", menu);
        err |= up::SetFilter("C:\\ADD.EDA", scans + 1, stats + 1, 2, up::DAZU);
        // A hot-key call with no words at all, in contrast to the four words given to FULL.EDA.
        err |= up::SetEiVer("C:\\ADD.EDA", words, 0, 0, 0, 0, 0, up::NEU);
        err |= up::SetNBeleg("C:\\ADD.EDA", scans, stats, seqs, lens, 1, up::NEU);
        // The two merges take the same files in opposite order, because a replacing section and an
        // adding one give different results depending on which comes first.
        err |= up::AktuEins("C:\\ADAT1.DAT", "C:\\FULL.EDA");
        err |= up::AktuEins("C:\\ADAT1.DAT", "C:\\ADD.EDA");
        err |= up::AktuEins("C:\\ADAT2.DAT", "C:\\ADD.EDA");
        err |= up::AktuEins("C:\\ADAT2.DAT", "C:\\FULL.EDA");
        return err;
    });
    ASSERT_EQ(written, 0);
    // FULL.EDA replaces the list with 3 entries and ADD.EDA then adds 2, giving 5. The added two
    // repeat scan codes already in the list, so the merge keeps duplicates, and the mode stays
    // "replace".
    EXPECT_NE(dumped(*pc.file("C:\\ADAT1.DAT")).find("filter list: replace (mode 1), 5 entries"), std::string::npos)
        << dumped(*pc.file("C:\\ADAT1.DAT"));
    for (const char* name : {"C:\\EMPTY.EDA", "C:\\FULL.EDA", "C:\\ADD.EDA", "C:\\ADAT1.DAT", "C:\\ADAT2.DAT"}) {
        std::optional<std::string> bytes = pc.file(name);
        ASSERT_TRUE(bytes) << name;
        expect_round_trip(*bytes, name);
    }
}

// Menu paths with what looks like an escape, a quote or a byte outside ASCII.
TEST(QmfileBuild, MenuPathsOfAnyBytesComeBackUnchanged) {
    sim::Pc pc;
    ASSERT_EQ(uptest::in_dos(pc, [] {
        char menu[80];
        return up::MakEinD0("C:\\E.EDA", menu);
    }), 0);
    std::string bytes = *pc.file("C:\\E.EDA");
    // Offset of block B's path: 12 bytes for the six zero words of the absent sections, then the
    // whole of block A, then block B's flag and length words.
    const size_t path_b = 12 + up::MENU_BLOCK_SIZE + 4;
    // The first path holds a literal \x41b and a backslash before a quote, the second a cut-off
    // \x4, the third two high bytes and a final backslash. Build must give back these characters
    // and not read them as escapes of its own.
    for (std::string path : {std::string("c:\\x41b\\\"q"), std::string("\\x4"), std::string("\x81\xFF\\")}) {
        std::string patched = bytes;
        // Overwrites as many bytes as the path has, so the file keeps its size and the block its
        // length word.
        patched.replace(path_b, path.size(), path);
        expect_round_trip(patched, path);
    }
}

TEST(QmfileBuild, ABadTextNamesItsLineAndBuildsNothing) {
    sim::Pc pc;
    uptest::in_dos(pc, [] {
        char menu[80];
        return up::MakEinD0("C:\\E.EDA", menu);
    });
    std::string good = dumped(*pc.file("C:\\E.EDA"));
    // The expected error is only the beginning of the message; the rest of the wording may change
    // without breaking the test.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"hello\n", "line 1: not a settings file dump"},
        {good.substr(0, good.find("mouse:")), "line 4: the dump ends where the \"mouse:\" line belongs"},
        {[&] {
             std::string t = good;
             return t.replace(t.find("filter list: absent"), 19, "filter list: sometimes");
         }(),
         "line 2: a mode"},
        {good + "extra\n", "line 10: more after the last menu block"},
        {[&] {
             std::string t = good;
             return t.replace(t.find("filter list: absent"), 19, "filter list: replace (mode 1), 1 entries\n"
                                                                 "    1Eh A  0000h (nothing held)\n"
                                                                 "    30h B  0000h (nothing held)");
         }(),
         "line 4: more entries than the count says (1)"},
    };
    for (const Case& c : cases) {
        qmfile::TextsResult r = qmfile::build_settings(c.text);
        // Exactly one error is expected, even where a damaged line could upset the lines after it.
        // The check is fatal because errors[0] is read next.
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        EXPECT_EQ(r.errors[0].substr(0, c.error.size()), c.error) << r.errors[0];
        EXPECT_TRUE(r.file.empty());
    }
}

}  // namespace

namespace {

// A settings file put together word by word, for what the writers never make.
struct Raw {
    // The bytes so far. The methods append to it and return the object, so a file is written as
    // one chain in file order: section words, menu block A, menu block B, end mark.
    std::string b;
    Raw& w(std::initializer_list<uint16_t> ws) {
        // Words are stored low byte first: 1E61h becomes 61h 1Eh.
        for (uint16_t x : ws) b += char(x & 0xFF), b += char(x >> 8);
        return *this;
    }
    // Writes flag word, length word and the path filled with zeros to len bytes. A path longer
    // than len would be cut, and an embedded zero is kept, which the case with bytes after the
    // terminating zero relies on.
    Raw& menu(uint16_t flag, const std::string& path, uint16_t len = 80) {
        w({flag, len});
        std::string p = path;
        p.resize(len, '\0');
        b += p;
        return *this;
    }
    Raw& end() {
        b += "@QM$";
        return *this;
    }
};

// Every file dump shows comes back from build byte for byte, also with values
// the system never writes.
TEST(QmfileBuild, WhatTheSystemNeverWritesComesBackToo) {
    // Six zero words stand for six absent sections, in the order filter list, hot key, mouse,
    // after-login keys, macro keys, reassignments. Strings with embedded zeros are given an
    // explicit length, since a plain literal would end at the first zero.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a menu path ending in a backslash", Raw().w({0, 0, 0, 0, 0, 0}).menu(1, "C:\\QM\\").menu(1, "C:\\X\\\"").end().b},
        {"bytes after a path's terminating zero", Raw().w({0, 0, 0, 0, 0, 0}).menu(1, std::string("C:\\A.MNU\0junk", 13)).menu(0, std::string(79, '\0') + "z").end().b},
        {"\"(length word \" inside a path", Raw().w({0, 0, 0, 0, 0, 0}).menu(1, "C:\\(length word 70, X", 90).menu(1, "\" (length word 60").end().b},
        {"flags other than 1", Raw().w({0, 7, 0x26, 0x0802, 0x8000, 1, 0, 0, 0}).menu(3, "A").menu(0xFFFF, "").end().b},
        {"a hot key none set with a shift word", Raw().w({0, 2, 0xFFFF, 0x0802, 0, 0, 0, 0}).menu(0, "").menu(0, "").end().b},
        {"scan words with a high byte", Raw().w({0, 1, 0x1226, 0x0802, 0, 0, 0, 1, 0xFF30, 0, 1, 0x1C0D, 0, 0, 0}).menu(0, "").menu(0, "").end().b},
        {"bytes after the end mark", Raw().w({0, 0, 0, 0, 0, 0}).menu(0, "").menu(0, "").end().b + std::string("\0\"x\\", 4)},
        {"key words without a name", Raw().w({0, 0, 0, 0, 1, 0, 4, 0x00E1, 0xFFFF, 0x0041, 0x4CF0, 0}).menu(0, "").menu(0, "").end().b},
    };
    for (const Case& c : cases) expect_round_trip(c.bytes, c.what);
}

// Puts both outcomes into one string, so a table can list either the expected bytes or the
// expected message. The "error: " prefix keeps a message from being taken for file contents.
std::string built_or_error(const std::string& text) {
    qmfile::TextsResult r = qmfile::build_settings(text);
    return r.errors.empty() ? r.file : "error: " + r.errors[0];
}

// The lines that follow the macro key words in a dump. The tests put their own key words between a
// heading and this tail.
const std::string EMPTY_TAIL = "reassignments: absent\nmenu block A: not set\nmenu block B: not set\n";

// Key words as names beside their codes, and build taking names or codes.
TEST(QmfileBuild, KeyWordsByNameOrByCode) {
    // The macro section is mode 1, held-back tail 0, count 5 and then five key words; the zero
    // after them is the absent reassignments section.
    std::string file = Raw().w({0, 0, 0, 0, 1, 0, 5, 0x1071, 0x260C, 0x8600, 0x0F00, 0x1C0D, 0}).menu(0, "").menu(0, "").end().b;
    std::string text = dumped(file);
    // Dump puts four key words on a line, so the fifth starts a new one.
    EXPECT_NE(text.find("    1071h q  260Ch Ctrl+L  8600h F12  0F00h Shift+Tab\n    1C0Dh Enter\n"), std::string::npos) << text;

    std::string head = "settings file\nfilter list: absent\nlock hot key: absent\nmouse: absent\nafter-login keys: absent\n"
                       "macro keys: replace (mode 1), 5 key words, held-back tail 0\n";
    // A name after a code is only a label if it fits that code; otherwise it is a key word of its
    // own. So "1071h Ctrl+L" is two words, while "260Ch L" is one, and each of the three spellings
    // comes to five.
    for (const char* words : {"    q Ctrl+L F12 Shift+Tab Enter", "    1071h Ctrl+L  8600h F12\n    0F00h Enter",
                              "    1071h 'q'  260Ch L  8600h F12 Shift+Tab 1C0Dh Enter"})
        EXPECT_EQ(built_or_error(head + words + "\n" + EMPTY_TAIL), file) << words;
    for (const auto& [name, word] : qmfile::key_word_names())
        EXPECT_EQ(qmfile::key_word_by_name(name), word) << name << ": every name qmfile keys lists builds to its word";
    EXPECT_EQ(built_or_error(head + "    q Ctrl+L F12 Shift+Tab Bananas\n" + EMPTY_TAIL),
              "error: line 7: \"Bananas\" is neither a key word (1E61h) nor a key name (qmfile keys lists them)");
    // 1177h is w, so the q left beside it no longer fits and counts as a separate word: six words
    // against a count of five.
    EXPECT_EQ(built_or_error(head + "    1177h q  Ctrl+L F12 Shift+Tab Enter\n" + EMPTY_TAIL),
              "error: line 7: more key words than the count says (5)")
        << "a code changed and its old name left beside it";
}

// The first line's byte count, a missing section line and key words beyond
// their count are refused, naming the line.
TEST(QmfileBuild, RefusesCountsThatDoNotHold) {
    // Ten words make 20 bytes, two menu blocks of 4 + 80 bytes make 168 and the end mark 4: the
    // 192 bytes in the dump's first line.
    std::string file = Raw().w({0, 0, 0, 0, 1, 0, 2, 0x1E61, 0x3062, 0}).menu(0, "").menu(0, "").end().b;
    std::string text = dumped(file);
    // Works on a fresh copy of the dump, so the edits do not add up. The text to replace must
    // occur in it, because replace throws when find gives npos.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        return t.replace(t.find(from), from.size(), to);
    };
    // Surplus words are reported on the line where they stand (7 or 8), a missing word on the line
    // after the key words, where build finds the next section instead. Leaving the byte count out
    // is the one edit that still builds the file.
    struct Case {
        std::string text;
        std::string result;
    } cases[] = {
        {edited("settings file, 192 bytes", "settings file, 221 bytes"),
         "error: line 1: the first line says 221 bytes, the sections below make 192 (correct the number, or leave \", N bytes\" out)"},
        {edited("settings file, 192 bytes", "settings file"), file},
        {edited("mouse: absent\n", ""), "error: line 4: the \"mouse:\" line is missing before this \"after-login keys:\" line"},
        {edited("    1E61h a  3062h b", "    1E61h a  3062h b  1C0Dh Enter"),
         "error: line 7: more key words than the count says (2)"},
        {edited("    1E61h a  3062h b", "    1E61h a  3062h b\n    1C0Dh Enter"),
         "error: line 8: more key words than the count says (2)"},
        {edited("    1E61h a  3062h b", "    1E61h a"), "error: line 8: key word 2 of 2 is missing (key-word lines start with four spaces)"},
    };
    ASSERT_NE(text.find("settings file, 192 bytes"), std::string::npos) << text;
    for (const Case& c : cases) EXPECT_EQ(built_or_error(c.text), c.result) << c.text;
}

}  // namespace
