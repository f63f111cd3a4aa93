// The words of a scenario script line, shared by qmpc's and qmdosbox's runners.
#pragma once
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace app {

std::string_view trim(std::string_view s);
std::string lower(std::string_view s);
// Splits off the first word.
std::string_view first_word(std::string_view& s);
// Commands without free text may end in a comment: " # ...".
std::string_view without_comment(std::string_view s);
// "TEXT" in double quotes keeps its blanks.
std::string_view unquoted(std::string_view s);
// TEXT in double quotes, for messages.
std::string in_quotes(std::string_view s);

// Runs `run_line` on every line of `in`; stops at the first that fails and
// writes "NAME:LINE: why" to `err`. Returns 0 when all held, else 1.
template <class RunLine>
int run_lines(std::istream& in, const std::string& name, std::ostream& err, RunLine run_line) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string why = run_line(line);
        if (!why.empty()) {
            err << name << ":" << number << ": " << why << '\n';
            return 1;
        }
    }
    return 0;
}

// Runs the script file `script` (- for standard input) with `runner`
// (run_script(in, name, err)); 2 and a message naming `program` when it
// cannot be read.
template <class Runner>
int run_script_file(Runner& runner, const std::string& script, const char* program, std::istream& in, std::ostream& err) {
    if (script == "-") return runner.run_script(in, "-", err);
    std::ifstream file(script);
    if (!file) {
        err << program << ": cannot read " << script << '\n';
        return 2;
    }
    return runner.run_script(file, script, err);
}

}  // namespace app
