#include "app/lib/qmfile_codetab.h"

#include <cstring>
#include <optional>
#include <sstream>

#include "up/getcodet.h"

namespace qmfile {

namespace {

std::optional<int> parse_int(const std::string& s, int base, int max) {
    if (s.empty()) return std::nullopt;
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used, base);
    } catch (...) {
        return std::nullopt;
    }
    if (used != s.size() || v < 0 || v > max) return std::nullopt;
    return v;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The quoted text that starts at `s`; \" and \xHH are escapes.
std::optional<std::string> quoted(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size() && s[i + 1] == '"') {
            out += '"';
            ++i;
        } else if (s[i] == '\\' && i + 4 < s.size() && s[i + 1] == 'x' && hex_digit(s[i + 2]) >= 0 &&
                   hex_digit(s[i + 3]) >= 0) {
            out += char(hex_digit(s[i + 2]) * 16 + hex_digit(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string rest_of(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    size_t a = rest.find_first_not_of(" \t"), b = rest.find_last_not_of(" \t");
    return a == std::string::npos ? "" : rest.substr(a, b - a + 1);
}

}  // namespace

CodeTableResult compile_code_table(const std::string& source) {
    CodeTableResult result;
    up::CodeTable table;
    std::memset(&table, 0, sizeof table);
    std::istringstream in(source);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string what, at;
        words >> what;
        if (what.empty() || what[0] == '#') continue;
        words >> at;
        auto error = [&](const std::string& why) {
            result.errors.push_back("line " + std::to_string(line) + ": " + why);
        };
        if (what == "key") {
            auto scan = parse_int(at, 16, up::CODE_KEYS - 1);
            std::string rest = rest_of(words);
            if (!scan) {
                error("a key line names a make code 00 to 7F in hex");
                continue;
            }
            std::istringstream parts(rest);
            std::string first, slot_word, extra;
            parts >> first >> slot_word >> extra;
            if (first == "slot") {
                auto slot = parse_int(slot_word, 10, up::CODE_SLOTS - 1);
                if (!slot || !extra.empty()) error("a slot is 0 to 39");
                else table.CodeTab[*scan] = uint16_t(up::CODE_NAMED + *slot);
                continue;
            }
            auto ch = quoted(rest);
            if (!ch || ch->size() != 1 || ch->front() == 0) error("a key shows one character in quotes, or a slot");
            else table.CodeTab[*scan] = uint8_t(ch->front());
        } else if (what == "name") {
            auto slot = parse_int(at, 10, up::CODE_SLOTS - 1);
            auto text = quoted(rest_of(words));
            if (!slot) error("a slot is 0 to 39");
            else if (!text || text->size() >= size_t(up::CODE_SLOT_LEN)) error("a name has at most 9 characters in quotes");
            else text->copy(table.TaBez[*slot], text->size());
        } else {
            error("a line is a key or a name");
        }
    }
    result.file.assign(reinterpret_cast<const char*>(&table), sizeof table);
    return result;
}

}  // namespace qmfile
