/*
 * Turns the readable source into a file of fixed-size records, where a text's number is its
 * record's index. One pass over the lines stores the texts and collects the directives. Limits and
 * requirements are checked only after the last line, so a directive may stand before or after the
 * texts it covers. Errors are gathered instead of stopping at the first, and the file is built
 * only when there are none.
 */
#include "app/lib/qmfile_texts.h"

#include <map>
#include <optional>
#include <sstream>

#include "app/lib/qmfile_keys.h"
#include "up/gettext.h"

namespace qmfile {

namespace {

// Both ends belong to the range, and range() lets through only first <= last.
struct Range {
    int first, last;
};

struct Limit {
    Range range;
    size_t max;
    bool cells;
    int line;
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::optional<int> number(const std::string& s) {
    // At most four digits get through, so std::stoi can neither throw nor overflow. "0012" is read
    // as 12, but "00012" is refused.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int n = std::stoi(s);
    if (n > up::TEXT_NUMBER_MAX) return std::nullopt;
    return n;
}

std::optional<Range> range(const std::string& s) {
    size_t dash = s.find('-');
    // Without a dash, substr(0, npos) is the whole string: "7" gives 7 to 7 and "3 - 9" gives 3 to
    // 9, while "9-3" and "3-" are refused.
    auto a = number(trim(s.substr(0, dash)));
    auto b = dash == std::string::npos ? a : number(trim(s.substr(dash + 1)));
    if (!a || !b || *b < *a) return std::nullopt;
    return Range{*a, *b};
}


// The text between the quotes; nothing but blanks may follow the closing one.
std::optional<std::string> quoted_text(const std::string& s, std::string& why) {
    if (s.empty() || s[0] != '"') {
        why = "the text must stand in double quotes";
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 1; i < s.size();) {
        unsigned char c = uint8_t(s[i]);
        if (c == '"') {
            if (!trim(s.substr(i + 1)).empty()) {
                why = "nothing may follow the closing quote";
                return std::nullopt;
            }
            return text;
        }
        // Only the source character at i is tested, not what unescape_one adds to text, so \xHH
        // can bring in bytes outside this range.
        if (c < 0x20 || c > 0x7E) {
            why = "write characters other than printable ASCII as \\xHH";
            return std::nullopt;
        }
        // The call returns the index to go on from, which is why the loop has no step of its own.
        i = unescape_one(s, i, text);
    }
    why = "the closing quote is missing";
    return std::nullopt;
}

// The widest line on the screen: hot-key marks take no cell; "\n" becomes a
// blank at the end of its line.
size_t cells(const std::string& text) {
    size_t widest = 0, line = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The mark is two characters, a backslash and an n. "~A~b\ncd" gives 3 for the first line
        // (A, b and the blank) and 2 for the second, so 3 in all.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            widest = std::max(widest, line + 1);
            line = 0;
            ++i;
        } else if (text[i] != '~') {
            ++line;
        }
    }
    return std::max(widest, line);
}

void put_record(std::string& file, int n, const std::string& text) {
    // The zeroed record leaves zeros after the text. The copy relies on compile_texts having
    // checked the length.
    up::OutDat r{};
    r.iTxtLan = int16_t(text.size());
    text.copy(r.Text, text.size());
    file.replace(size_t(n) * sizeof r, sizeof r, reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace

TextsResult compile_texts(const std::string& source) {
    TextsResult result;
    std::map<int, std::string> texts;
    std::map<int, int> defined_at;
    std::vector<Limit> limits;
    std::vector<std::pair<Range, int>> required;
    std::istringstream in(source);
    std::string raw;
    auto error = [&](int line, const std::string& what) {
        result.errors.push_back("line " + std::to_string(line) + ": " + what);
    };
    for (int line = 1; std::getline(in, raw); ++line) {
        // getline leaves the \r of a CR LF line end in place and trim() does not remove it;
        // quoted_text would then find it after the closing quote.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#') continue;
        if (s[0] == '%') {
            std::istringstream words(s);
            std::string directive, what, max;
            words >> directive >> what >> max;
            if (directive == "%require") {
                // Starts again from s, not from the words, so blanks are allowed: "%require 3 - 5,
                // 9" gives 3 to 5 and 9 to 9.
                std::istringstream parts(s.substr(directive.size()));
                for (std::string part; std::getline(parts, part, ',');) {
                    if (auto r = range(trim(part))) required.push_back({*r, line});
                    else error(line, "bad range \"" + trim(part) + "\"");
                }
            } else if (directive == "%room" || directive == "%width") {
                // Here blanks split the words, so the range must have none: "%room 5 - 9 20" gives
                // what "5" and max "-", and is refused.
                auto r = range(what);
                auto m = number(max);
                if (!r || !m) error(line, directive + " needs a range of text numbers and a size");
                else limits.push_back({*r, size_t(*m), directive == "%width", line});
            } else {
                error(line, "unknown directive " + directive);
            }
            continue;
        }
        size_t gap = s.find_first_of(" \t");
        auto n = number(s.substr(0, gap));
        if (!n) {
            error(line, "a text line starts with its number, 0 to 728");
            continue;
        }
        std::string why;
        auto text = quoted_text(gap == std::string::npos ? "" : trim(s.substr(gap)), why);
        if (!text) {
            error(line, why);
            continue;
        }
        // A line refused here stores no text, so a %require naming its number reports it as
        // missing too.
        if (text->size() > size_t(up::TEXT_LEN_MAX)) {
            error(line, "text " + std::to_string(*n) + " has " + std::to_string(text->size()) + " characters; a record holds 79");
            continue;
        }
        if (defined_at.count(*n)) {
            error(line, "text " + std::to_string(*n) + " was given already in line " + std::to_string(defined_at[*n]));
            continue;
        }
        texts[*n] = *text;
        defined_at[*n] = line;
    }
    for (const Limit& l : limits) {
        // Visits only the texts that were given; a gap in the range is no error unless %require
        // names it.
        for (auto it = texts.lower_bound(l.range.first); it != texts.end() && it->first <= l.range.last; ++it) {
            size_t size = l.cells ? cells(it->second) : it->second.size();
            if (size > l.max)
                error(defined_at[it->first], "text " + std::to_string(it->first) + " is " + std::to_string(size) +
                                                 (l.cells ? " cells wide" : " characters long") + "; its room (line " +
                                                 std::to_string(l.line) + ") is " + std::to_string(l.max));
        }
    }
    for (const auto& [r, line] : required)
        for (int n = r.first; n <= r.last; ++n)
            if (!texts.count(n)) error(line, "text " + std::to_string(n) + " is missing");
    if (texts.empty()) result.errors.push_back("no texts");
    if (!result.errors.empty()) return result;
    // The highest number sets the size, and numbers without a text stay all-zero records: texts 0
    // and 3 alone give four records.
    result.file.assign(size_t(texts.rbegin()->first + 1) * sizeof(up::OutDat), '\0');
    for (const auto& [n, text] : texts) put_record(result.file, n, text);
    return result;
}

}  // namespace qmfile
