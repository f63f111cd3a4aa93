/*
 * Cuts script lines into words and texts. The functions that return views hand back parts of the
 * caller's text, which must outlive them; lower and in_quotes build new strings.
 */
#include "app/lib/script_words.h"

#include <cctype>

namespace app {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Splits off the first word.
std::string_view first_word(std::string_view& s) {
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    std::string_view w = s.substr(0, end);
    // What is left is trimmed too: "  run  A B" gives "run" and leaves "A B", and a blank text
    // gives two empty views.
    s = trim(s.substr(end));
    return w;
}

// Commands without free text may end in a comment: " # ...".
std::string_view without_comment(std::string_view s) {
    // A '#' counts after a blank, so the search starts at 1: "a#b" stays whole, "F4 # x" becomes
    // "F4".
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == '#' && std::isspace(static_cast<unsigned char>(s[i - 1]))) return trim(s.substr(0, i));
    return s;
}

// "TEXT" in double quotes keeps its blanks.
std::string_view unquoted(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

std::string in_quotes(std::string_view s) {
    std::string r(1, '"');
    r.append(s);
    r += '"';
    return r;
}

}  // namespace app
