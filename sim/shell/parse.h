// Taking a command line apart: redirections, the command word, arguments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sim::shell {

struct Redirection {
    std::string output;  // file for standard output, "" for none
    bool append = false;
    std::string input;   // file for standard input, "" for none
};

// Removes "> file", ">> file" and "< file" from `line` (outside double quotes)
// and records them. False when a redirection names no file.
bool take_redirections(std::string& line, Redirection& r);

// The commands of a pipeline "A | B | C", split at each '|' outside double
// quotes; one command when there is no pipe.
std::vector<std::string> split_pipeline(std::string_view line);

struct CommandWord {
    std::string word;  // as typed, e.g. "CD" or "QM\TOOL"
    std::string tail;  // the rest of the line, with its leading separator
};
// Splits off the command word. A built-in name directly followed by '.', '\'
// or '/' ("CD..", "ECHO.", "DIR/W") is split there when `is_builtin` says so.
CommandWord split_command(std::string_view line, bool (*is_builtin)(std::string_view upper_name));

// Arguments of a built-in: split at blanks, commas, semicolons and '=';
// each "/X" switch becomes an argument of its own.
std::vector<std::string> split_arguments(std::string_view tail);

std::string_view trim(std::string_view s);
bool is_separator(char c);

}  // namespace sim::shell
