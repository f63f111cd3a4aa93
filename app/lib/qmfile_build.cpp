#include "app/lib/qmfile_build.h"

#include <cctype>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "app/lib/qmfile_keys.h"
#include "up/eidaform.h"

namespace qmfile {

namespace {

// The dump's lines, read in the order the dump writes its sections.
class Lines {
public:
    explicit Lines(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
        }
    }
    bool at_end() const { return next_ >= lines_.size(); }
    const std::string& peek() const { return lines_[next_]; }
    int number() const { return int(next_) + 1; }  // of the line peek() shows
    std::string take() { return at_end() ? std::string() : lines_[next_++]; }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Every hex number of `digits` digits and an 'h' that stands alone as a word.
std::vector<uint16_t> hex_words(const std::string& s, size_t digits) {
    std::vector<uint16_t> found;
    for (size_t i = 0; i + digits < s.size(); ++i) {
        if (i > 0 && s[i - 1] != ' ' && s[i - 1] != '(') continue;
        unsigned v = 0;
        size_t k = 0;
        for (; k < digits && hex_digit(s[i + k]) >= 0; ++k) v = v * 16 + unsigned(hex_digit(s[i + k]));
        bool ends = i + digits + 1 == s.size() || s[i + digits + 1] == ' ';
        if (k == digits && s[i + digits] == 'h' && ends) found.push_back(uint16_t(v));
    }
    return found;
}

// The first decimal number after `after`.
bool number_after(const std::string& s, const std::string& after, long& value) {
    size_t at = s.find(after);
    if (at == std::string::npos) return false;
    at += after.size();
    if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return false;
    value = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && value < 100000) value = value * 10 + (s[at++] - '0');
    return true;
}

// The hex word of a note "(NAME XXXXh)", or `otherwise`.
uint16_t hex_note(const std::string& s, const std::string& name, uint16_t otherwise) {
    size_t at = s.find("(" + name + " ");
    if (at == std::string::npos) return otherwise;
    std::vector<uint16_t> w = hex_words(s.substr(at + name.size() + 2, 5) + " ", 4);
    return w.empty() ? otherwise : w[0];
}

// "(flag N)", or 1: the value the system writes.
bool flag_note(const std::string& s, uint16_t& flag) {
    long n = 1;
    if (number_after(s, "(flag ", n) && n > 0xFFFF) return false;
    flag = uint16_t(n);
    return true;
}

bool is_code(const std::string& token) {
    if (token.size() != 5 || token[4] != 'h') return false;
    for (int i = 0; i < 4; ++i)
        if (hex_digit(token[i]) < 0) return false;
    return true;
}

uint16_t code_of(const std::string& token) {
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) v = v * 16 + unsigned(hex_digit(token[i]));
    return uint16_t(v);
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> t;
    std::istringstream in(line);
    for (std::string w; in >> w;) t.push_back(w);
    return t;
}

// A key word by its name: "q", "Ctrl+L", "F12", or a character in quotes ('q').
std::optional<uint16_t> named_word(const std::string& token) {
    if (token.size() == 3 && token.front() == '\'' && token.back() == '\'') return key_word_by_name(token.substr(1, 1));
    return key_word_by_name(token);
}

// How many of the tokens from `at` on are the name of `code` written beside
// it (its name, or the label earlier dumps wrote, perhaps of several words).
size_t label_tokens(uint16_t code, const std::vector<std::string>& t, size_t at) {
    if (at < t.size() && t[at] == key_word_name(code) && !t[at].empty()) return 1;
    std::vector<std::string> legacy = tokens(legacy_key_word_label(code));
    if (legacy.empty() || at + legacy.size() > t.size()) return 0;
    for (size_t k = 0; k < legacy.size(); ++k)
        if (t[at + k] != legacy[k]) return 0;
    return legacy.size();
}

// The key words of one line: codes (1E61h), each perhaps followed by its
// name, and names alone; every other word is an error.
std::string line_key_words(const std::string& line, std::vector<uint16_t>& words) {
    std::vector<std::string> t = tokens(line);
    for (size_t i = 0; i < t.size();) {
        if (is_code(t[i])) {
            uint16_t code = code_of(t[i]);
            words.push_back(code);
            i += 1 + label_tokens(code, t, i + 1);
        } else if (std::optional<uint16_t> w = named_word(t[i])) {
            words.push_back(*w);
            ++i;
        } else {
            return "\"" + t[i] + "\" is neither a key word (1E61h) nor a key name (qmfile keys lists them)";
        }
    }
    return words.empty() ? "key words (1E61h, or names such as q, Ctrl+L, F12) expected" : "";
}

// The section lines in the order the file holds the sections.
constexpr const char* SECTIONS[] = {"filter list: ",       "lock hot key: ", "mouse: ",        "after-login keys: ",
                                    "macro keys: ",        "reassignments: ", "menu block A: ", "menu block B: "};
constexpr int SECTION_COUNT = int(std::size(SECTIONS));

std::string section_name(int i) {
    std::string p = SECTIONS[i];
    return "\"" + p.substr(0, p.size() - 2) + ":\"";
}

bool is_indented(const std::string& line) { return starts_with(line, "    ") && !starts_with(line, "    end of list"); }

class Builder {
public:
    explicit Builder(const std::string& text) : lines_(text) {}

    TextsResult run() {
        header();
        if (ok()) filter();
        if (ok()) hotkey();
        if (ok()) mouse();
        if (ok()) key_list(3);
        if (ok()) key_list(4);
        if (ok()) reassignments();
        if (ok()) menu_block(6);
        if (ok()) menu_block(7);
        if (ok()) file_.append(reinterpret_cast<const char*>(up::END_MARK), up::END_MARK_SIZE);
        if (ok()) after_end_mark();
        if (ok() && !lines_.at_end()) fail(lines_.number(), "more after the last menu block: \"" + lines_.peek() + "\"");
        if (ok() && size_ >= 0 && size_t(size_) != file_.size())
            fail(1, "the first line says " + std::to_string(size_) + " bytes, the sections below make " +
                        std::to_string(file_.size()) + " (correct the number, or leave \", N bytes\" out)");
        if (!ok()) file_.clear();
        return TextsResult{file_, errors_};
    }

private:
    bool ok() const { return errors_.empty(); }
    void fail(int line, const std::string& why) {
        if (ok()) errors_.push_back("line " + std::to_string(line) + ": " + why);
    }
    void word(uint16_t w) {
        file_ += char(w & 0xFF);
        file_ += char(w >> 8);
    }

    // "settings file" and perhaps ", N bytes", checked against what is built.
    void header() {
        std::string head = lines_.take();
        if (!starts_with(head, "settings file")) return fail(1, "not a settings file dump: it starts with \"settings file, \"");
        long n = 0;
        if (number_after(head, "settings file, ", n)) size_ = n;
        else if (head != "settings file") fail(1, "\"settings file, N bytes\" or \"settings file\" expected");
    }

    // The line of section `index`; returns what follows its name. A line of a
    // later section means this one is missing.
    bool expect(int index, std::string& rest, int& line) {
        line = lines_.number();
        if (lines_.at_end()) return fail(line, "the dump ends where the " + section_name(index) + " line belongs"), false;
        std::string l = lines_.take();
        if (!starts_with(l, SECTIONS[index])) {
            for (int later = index + 1; later < SECTION_COUNT; ++later)
                if (starts_with(l, SECTIONS[later]))
                    return fail(line, "the " + section_name(index) + " line is missing before this " +
                                          section_name(later) + " line"), false;
            return fail(line, section_name(index) + " line expected, not \"" + l + "\""), false;
        }
        rest = l.substr(std::string(SECTIONS[index]).size());
        return true;
    }

    // "absent", "replace (mode 1)", "add (mode 2)"; returns false on a bad mode.
    bool mode(const std::string& rest, int line, uint16_t& m) {
        long n = 0;
        if (starts_with(rest, "absent")) m = up::NICHT;
        else if (number_after(rest, "(mode ", n) && n <= 0xFFFF) m = uint16_t(n);
        else return fail(line, "a mode (absent, replace (mode 1), add (mode 2)) expected: \"" + rest + "\""), false;
        return true;
    }

    // After a list's last line, a further indented line is one too many.
    bool no_more_lines(long count, const char* what) {
        if (!lines_.at_end() && is_indented(lines_.peek()))
            return fail(lines_.number(), std::string("more ") + what + " than the count says (" + std::to_string(count) + ")"), false;
        return true;
    }

    // `count` entry lines of one scan code and shift word each.
    bool entries(long count, std::vector<uint16_t>& scans, std::vector<uint16_t>& stats) {
        for (long i = 0; i < count; ++i) {
            int line = lines_.number();
            if (lines_.at_end() || !is_indented(lines_.peek()))
                return fail(line, "entry " + std::to_string(i + 1) + " of " + std::to_string(count) + " is missing"), false;
            std::string l = lines_.take();
            std::vector<uint16_t> scan = hex_words(l, 2), stat = hex_words(l, 4);
            if (scan.empty() || stat.empty()) return fail(line, "a scan code (1Eh) and a shift word (0802h) expected"), false;
            scans.push_back(scan[0]);
            stats.push_back(stat[0]);
        }
        return no_more_lines(count, "entries");
    }

    // Lines of key words until `count` are read; a line that goes beyond the
    // count is refused, and so is a further line of key words.
    void key_words(long count) {
        long got = 0;
        while (got < count && ok()) {
            int line = lines_.number();
            if (lines_.at_end() || !is_indented(lines_.peek()))
                return fail(line, "key word " + std::to_string(got + 1) + " of " + std::to_string(count) +
                                        " is missing (key-word lines start with four spaces)");
            std::vector<uint16_t> words;
            if (std::string e = line_key_words(lines_.take(), words); !e.empty()) return fail(line, e);
            got += long(words.size());
            if (got > count)
                return fail(line, "more key words than the count says (" + std::to_string(count) + ")");
            for (uint16_t w : words) word(w);
        }
        if (ok()) no_more_lines(count, "key words");
    }

    // A section's first line and its mode word; true when more follows (the mode is not absent).
    bool section(int index, std::string& rest, int& line) {
        uint16_t m = 0;
        if (!expect(index, rest, line) || !mode(rest, line, m)) return false;
        word(m);
        return m != up::NICHT;
    }

    void filter() {
        std::string rest;
        int line = 0;
        if (!section(0, rest, line)) return;
        long n = 0;
        if (!number_after(rest, ", ", n) || n > 0x7FFF) return fail(line, "the number of entries is missing");
        std::vector<uint16_t> scans, stats;
        if (!entries(n, scans, stats)) return;
        word(uint16_t(n));
        for (uint16_t s : scans) file_ += char(s);
        for (uint16_t s : stats) word(s);
    }

    void hotkey() {
        std::string rest;
        int line = 0;
        if (!expect(1, rest, line)) return;
        if (rest == "absent") return word(0);
        uint16_t flag = 1;
        if (!flag_note(rest, flag)) return fail(line, "a flag is a number up to 65535");
        word(flag);
        if (starts_with(rest, "present, none set")) return word(0xFFFF), word(hex_note(rest, "shift word", 0));
        std::vector<uint16_t> scan = hex_words(rest, 2), stat = hex_words(rest, 4);
        if (scan.empty() || stat.empty()) return fail(line, "a scan code and a shift word expected");
        word(hex_note(rest, "scan word", scan[0]));
        word(stat[0]);
    }

    void mouse() {
        std::string rest;
        int line = 0;
        if (!expect(2, rest, line)) return;
        if (rest == "absent") return word(0);
        long v = 0;
        uint16_t flag = 1;
        if (!number_after(" " + rest, " ", v) || v > 0xFFFF) return fail(line, "a number expected: \"" + rest + "\"");
        if (!flag_note(rest, flag)) return fail(line, "a flag is a number up to 65535");
        word(flag);
        word(uint16_t(v));
    }

    void key_list(int index) {
        std::string rest;
        int line = 0;
        if (!section(index, rest, line)) return;
        long n = 0, tail = 0;
        if (!number_after(rest, ", ", n) || !number_after(rest, "held-back tail ", tail) || tail > 0xFFFF || n > 0x7FFF)
            return fail(line, "the count of key words and the held-back tail are missing");
        word(uint16_t(tail));
        word(uint16_t(n));
        key_words(n);
    }

    void reassignments() {
        std::string rest;
        int line = 0;
        if (!section(5, rest, line)) return;
        while (ok()) {
            line = lines_.number();
            if (lines_.at_end()) return fail(line, "the dump ends before the end of the reassignment list");
            std::string l = lines_.take();
            if (starts_with(l, "    end of list")) return word(0), word(0), word(0);
            std::vector<uint16_t> scan = hex_words(l, 2), stat = hex_words(l, 4);
            long n = 0;
            if (scan.empty() || stat.empty() || !number_after(l, "): ", n) || n > 0x7FFF)
                return fail(line, "a reassignment (1Eh A  0802h (...): N key words) expected");
            word(hex_note(l, "scan word", scan[0]));
            word(stat[0]);
            word(uint16_t(n));
            key_words(n);
        }
    }

    // "set" or "not set", perhaps ", \"PATH\"" and a length word other than
    // 80; notes are read outside the quotes only.
    void menu_block(int index) {
        std::string rest;
        int line = 0;
        if (!expect(index, rest, line)) return;
        bool set = starts_with(rest, "set");
        if (!set && !starts_with(rest, "not set")) return fail(line, "\"set\" or \"not set\" expected");
        std::string path, notes = rest;
        size_t quote = rest.find('"');
        if (quote != std::string::npos) {
            size_t after = 0;
            if (!unquote(rest, quote, path, after, line)) return;
            notes = rest.substr(0, quote) + rest.substr(after);
        }
        long len = up::MENU_PATH_LEN;
        if (number_after(notes, "(length word ", len) && len > 0xFFFF) return fail(line, "a length word is at most 65535");
        uint16_t flag = 1;
        if (!flag_note(notes, flag)) return fail(line, "a flag is a number up to 65535");
        if (path.size() > size_t(len)) return fail(line, "the path is longer than its block");
        word(set ? flag : 0);
        word(uint16_t(len));
        path.resize(size_t(len), '\0');
        file_ += path;
    }

    // Bytes the system never reads, kept so that the file comes back whole.
    void after_end_mark() {
        if (lines_.at_end() || !starts_with(lines_.peek(), "after the end mark: ")) return;
        int line = lines_.number();
        std::string l = lines_.take(), bytes;
        long n = 0;
        size_t quote = l.find('"'), after = 0;
        if (!number_after(l, "after the end mark: ", n) || quote == std::string::npos)
            return fail(line, "the bytes after the end mark are not in the line");
        if (!unquote(l, quote, bytes, after, line)) return;
        if (long(bytes.size()) != n) return fail(line, "the line says " + std::to_string(n) + " bytes, the quotes hold " + std::to_string(bytes.size()));
        file_ += bytes;
    }

    // A text in double quotes with \" and \xHH, as the dump writes it;
    // `after` is the index behind the closing quote.
    bool unquote(const std::string& s, size_t quote, std::string& out, size_t& after, int line) {
        for (size_t i = quote + 1; i < s.size();) {
            if (s[i] == '"') {
                after = i + 1;
                return true;
            }
            i = unescape_one(s, i, out);
        }
        fail(line, "the closing quote is missing");
        return false;
    }

    Lines lines_;
    std::string file_;
    std::vector<std::string> errors_;
    long size_ = -1;  // the byte count of the first line; -1 when it gives none
};

}  // namespace

TextsResult build_settings(const std::string& dump_text) { return Builder(dump_text).run(); }

}  // namespace qmfile
