#include "app/lib/qmfile_build.h"

#include <cctype>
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

class Builder {
public:
    explicit Builder(const std::string& text) : lines_(text) {}

    TextsResult run() {
        std::string head = lines_.take();
        if (!starts_with(head, "settings file, ")) fail(1, "not a settings file dump: it starts with \"settings file, \"");
        if (ok()) filter();
        if (ok()) hotkey();
        if (ok()) mouse();
        if (ok()) key_list("after-login keys: ");
        if (ok()) key_list("macro keys: ");
        if (ok()) reassignments();
        if (ok()) menu_block("menu block A: ");
        if (ok()) menu_block("menu block B: ");
        if (ok()) file_.append(reinterpret_cast<const char*>(up::END_MARK), up::END_MARK_SIZE);
        if (ok() && !lines_.at_end()) {
            if (starts_with(lines_.peek(), "after the end mark: "))
                fail(lines_.number(), "bytes after the end mark are not in the dump and cannot be built again");
            else
                fail(lines_.number(), "more after the last menu block: \"" + lines_.peek() + "\"");
        }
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

    // The line that must come next, starting with `prefix`; returns what follows it.
    bool expect(const std::string& prefix, std::string& rest, int& line) {
        line = lines_.number();
        if (lines_.at_end()) return fail(line, "the dump ends where \"" + prefix + "\" belongs"), false;
        std::string l = lines_.take();
        if (!starts_with(l, prefix)) return fail(line, "\"" + prefix + "...\" expected, not \"" + l + "\""), false;
        rest = l.substr(prefix.size());
        return true;
    }

    // "absent", "replace (mode 1)", "add (mode 2)"; returns false on a bad mode.
    bool mode(const std::string& rest, int line, uint16_t& m) {
        long n = 0;
        if (starts_with(rest, "absent")) m = up::NICHT;
        else if (number_after(rest, "(mode ", n)) m = uint16_t(n);
        else return fail(line, "a mode (absent, replace (mode 1), add (mode 2)) expected: \"" + rest + "\""), false;
        return true;
    }

    // `count` entry lines of one scan code and shift word each.
    bool entries(long count, std::vector<uint16_t>& scans, std::vector<uint16_t>& stats) {
        for (long i = 0; i < count; ++i) {
            int line = lines_.number();
            if (lines_.at_end()) return fail(line, "the dump ends before entry " + std::to_string(i + 1)), false;
            std::string l = lines_.take();
            std::vector<uint16_t> scan = hex_words(l, 2), stat = hex_words(l, 4);
            if (scan.empty() || stat.empty()) return fail(line, "a scan code (1Eh) and a shift word (0802h) expected"), false;
            scans.push_back(scan[0]);
            stats.push_back(stat[0]);
        }
        if (!lines_.at_end() && starts_with(lines_.peek(), "    "))
            return fail(lines_.number(), "more entries than the count says (" + std::to_string(count) + ")"), false;
        return true;
    }

    // Lines of key words ("1E61h 'a'  3062h 'b'") until `count` are read.
    void key_words(long count) {
        long got = 0;
        while (got < count && ok()) {
            int line = lines_.number();
            if (lines_.at_end()) return fail(line, "the dump ends before key word " + std::to_string(got + 1));
            std::vector<uint16_t> words = hex_words(lines_.take(), 4);
            if (words.empty()) return fail(line, "key words (1E61h) expected");
            for (uint16_t w : words) word(w);
            got += long(words.size());
        }
        if (got > count) fail(lines_.number() - 1, "more key words than the count says");
    }

    // A section's first line and its mode word; true when more follows (the mode is not absent).
    bool section(const std::string& prefix, std::string& rest, int& line) {
        uint16_t m = 0;
        if (!expect(prefix, rest, line) || !mode(rest, line, m)) return false;
        word(m);
        return m != up::NICHT;
    }

    void filter() {
        std::string rest;
        int line = 0;
        if (!section("filter list: ", rest, line)) return;
        long n = 0;
        if (!number_after(rest, ", ", n)) return fail(line, "the number of entries is missing");
        std::vector<uint16_t> scans, stats;
        if (!entries(n, scans, stats)) return;
        word(uint16_t(n));
        for (uint16_t s : scans) file_ += char(s);
        for (uint16_t s : stats) word(s);
    }

    void hotkey() {
        std::string rest;
        int line = 0;
        if (!expect("lock hot key: ", rest, line)) return;
        if (rest == "absent") return word(0);
        word(1);
        if (rest == "present, none set") return word(0xFFFF), word(0);
        std::vector<uint16_t> scan = hex_words(rest, 2), stat = hex_words(rest, 4);
        if (scan.empty() || stat.empty()) return fail(line, "a scan code and a shift word expected");
        word(scan[0]);
        word(stat[0]);
    }

    void mouse() {
        std::string rest;
        int line = 0;
        if (!expect("mouse: ", rest, line)) return;
        if (rest == "absent") return word(0);
        long v = 0;
        if (!number_after(" " + rest, " ", v) || v > 0xFFFF) return fail(line, "a number expected: \"" + rest + "\"");
        word(1);
        word(uint16_t(v));
    }

    void key_list(const std::string& prefix) {
        std::string rest;
        int line = 0;
        if (!section(prefix, rest, line)) return;
        long n = 0, tail = 0;
        if (!number_after(rest, ", ", n) || !number_after(rest, "held-back tail ", tail) || tail > 0xFFFF)
            return fail(line, "the count of key words and the held-back tail are missing");
        word(uint16_t(tail));
        word(uint16_t(n));
        key_words(n);
    }

    void reassignments() {
        std::string rest;
        int line = 0;
        if (!section("reassignments: ", rest, line)) return;
        while (ok()) {
            line = lines_.number();
            if (lines_.at_end()) return fail(line, "the dump ends before the end of the reassignment list");
            std::string l = lines_.take();
            if (starts_with(l, "    end of list")) return word(0), word(0), word(0);
            std::vector<uint16_t> scans, stats;
            std::vector<uint16_t> scan = hex_words(l, 2), stat = hex_words(l, 4);
            long n = 0;
            if (scan.empty() || stat.empty() || !number_after(l, "): ", n))
                return fail(line, "a reassignment (1Eh A  0802h (...): N key words) expected");
            word(scan[0]);
            word(stat[0]);
            word(uint16_t(n));
            key_words(n);
        }
    }

    // "set" or "not set", perhaps ", \"PATH\"" and a length word other than 80.
    void menu_block(const std::string& prefix) {
        std::string rest;
        int line = 0;
        if (!expect(prefix, rest, line)) return;
        bool set = starts_with(rest, "set");
        if (!set && !starts_with(rest, "not set")) return fail(line, "\"set\" or \"not set\" expected");
        std::string path;
        size_t quote = rest.find('"');
        if (quote != std::string::npos && !unquote(rest, quote, path, line)) return;
        long len = up::MENU_PATH_LEN;
        number_after(rest, "(length word ", len);
        if (path.size() > size_t(len)) return fail(line, "the path is longer than its block");
        word(set ? 1 : 0);
        word(uint16_t(len));
        path.resize(size_t(len), '\0');
        file_ += path;
    }

    // A text in double quotes with \" and \xHH, as the dump writes it.
    bool unquote(const std::string& s, size_t quote, std::string& out, int line) {
        for (size_t i = quote + 1; i < s.size();) {
            if (s[i] == '"') return true;
            i = unescape_one(s, i, out);
        }
        fail(line, "the closing quote is missing");
        return false;
    }

    Lines lines_;
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace

TextsResult build_settings(const std::string& dump_text) { return Builder(dump_text).run(); }

}  // namespace qmfile
