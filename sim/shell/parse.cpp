/*
 * Cuts typed text into redirections, pipeline commands, a command word with its tail, and
 * arguments. The functions keep nothing between calls. Redirections and pipes respect double
 * quotes; the command word and the arguments are split without regard to them. One separator test
 * serves both of those, so a change to it alters how command words end as well as how arguments
 * divide.
 */
#include "sim/shell/parse.h"

#include "sim/shell/paths.h"

namespace sim::shell {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

// The result points into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

namespace {

// Reads the file name after a redirection sign at `at`; returns where it ends.
size_t file_name_after(const std::string& line, size_t at, std::string& name) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '<' && line[at] != '>' &&
           line[at] != '|')
        ++at;
    name = line.substr(start, at - start);
    return at;
}

}  // namespace

bool take_redirections(std::string& line, Redirection& r) {
    std::string kept;
    bool quoted = false;
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted || (c != '>' && c != '<')) {
            kept += c;
            ++i;
            continue;
        }
        // In "DIR >>LOG /W" both signs are skipped, "LOG" becomes the output and "DIR  /W" is
        // kept.
        bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
        std::string name;
        i = file_name_after(line, i + (append ? 2 : 1), name);
        // `line` is still whole here, but `r` may already hold an earlier redirection.
        if (name.empty()) return false;
        if (c == '<') {
            // A later redirection of the same kind replaces the earlier one.
            r.input = name;
        } else {
            r.output = name;
            r.append = append;
        }
    }
    line = kept;
    return true;
}

std::vector<std::string> split_pipeline(std::string_view line) {
    // Starts with one empty command, so an empty line gives one entry and "A|" gives "A" and "".
    std::vector<std::string> commands(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == '|' && !quoted) commands.emplace_back();
        else commands.back() += c;
    }
    return commands;
}

CommandWord split_command(std::string_view line, bool (*is_builtin)(std::string_view)) {
    line = trim(line);
    size_t end = 0;
    while (end < line.size() && !is_separator(line[end]) && line[end] != '/' && line[end] != '+') ++end;
    std::string word(line.substr(0, end));
    // "CD.." or "ECHO." : a built-in name glued to its argument.
    for (size_t cut = 1; cut < word.size(); ++cut) {
        char next = word[cut];
        // "CD.." is cut at 2 into "CD" and "..", while "QM\TOOL" stays whole unless "QM" is a
        // built-in. The tail comes from `line`, so the text after the word is kept too.
        if ((next == '.' || next == '\\') && is_builtin(upper(word.substr(0, cut)))) {
            return CommandWord{word.substr(0, cut), std::string(line.substr(cut))};
        }
    }
    return CommandWord{word, std::string(line.substr(end))};
}

std::vector<std::string> split_arguments(std::string_view tail) {
    std::vector<std::string> args;
    std::string cur;
    auto flush = [&] {
        // Runs of separators add no empty arguments.
        if (!cur.empty()) args.push_back(cur);
        cur.clear();
    };
    for (char c : tail) {
        if (is_separator(c)) {
            flush();
        } else if (c == '/') {
            // A slash ends the argument before it and starts its own: "A.TXT/W/P" gives "A.TXT",
            // "/W" and "/P".
            flush();
            cur += c;
        } else {
            cur += c;
        }
    }
    flush();
    return args;
}

}  // namespace sim::shell
