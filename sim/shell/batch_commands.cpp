// IF, GOTO, CALL, SHIFT.
#include "sim/shell/batch.h"
#include "sim/shell/builtins.h"
#include "sim/shell/execute.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

// Takes the next blank-separated word off the front of `text`.
std::string next_word(std::string_view& text) {
    // Blanks in front are dropped, but `text` keeps those after the word. At the end of the text
    // the word is empty.
    text = trim(text);
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    std::string w(text.substr(0, end));
    text.remove_prefix(end);
    return w;
}

bool parse_number(const std::string& s, int& value) {
    // Five digits at most keep the value within 99999, so the sum below cannot overflow; a sign is
    // refused.
    if (s.empty() || s.size() > 5) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "a==b rest": compares a with b and leaves `rest` in `text`.
bool parse_comparison(std::string_view& text, bool& equal) {
    // The left side is all the text before the first "==", blanks included, while the right side
    // is one word. One side may be empty, as when %1 expands to nothing, but not both. Case
    // matters in the comparison.
    auto eq = text.find("==");
    if (eq == std::string_view::npos) return false;
    std::string_view left = trim(text.substr(0, eq));
    text.remove_prefix(eq + 2);
    std::string right = next_word(text);
    if (left.empty() && right.empty()) return false;
    equal = left == right;
    return true;
}

// "IF EXIST DIR\NUL": the device NUL is in every directory there is.
bool names_directory(const std::string& name) {
    std::string u = upper(name);
    if (u.size() < 4 || u.substr(u.size() - 4) != "\\NUL") return false;
    // Cuts off NUL but keeps the backslash: "C:\GAMES\NUL" is looked up as "C:\GAMES\".
    return is_directory(u.substr(0, u.size() - 3));
}

}  // namespace

void cmd_if(std::string_view tail) {
    std::string_view text = trim(tail);
    // Kept because next_word eats the front of the text: if the word is no keyword, the comparison
    // has to be parsed again from here.
    std::string_view before = text;
    std::string word = upper(next_word(text));
    bool negate = word == "NOT";
    if (negate) {
        before = trim(text);
        word = upper(next_word(text));
    }
    bool holds = false;
    if (word == "ERRORLEVEL") {
        int n = 0;
        if (!parse_number(next_word(text), n)) return error_line("Syntax error");
        // True for the given number and all above it: with an errorlevel of 3, tests for 1, 2 and
        // 3 hold, so batch files test the highest number first.
        holds = state().errorlevel >= n;
    } else if (word == "EXIST") {
        std::string name = next_word(text);
        if (name.empty()) return error_line("Syntax error");
        holds = !find_all(name, 0).empty() || names_directory(name);
    } else {
        text = before;
        if (!parse_comparison(text, holds)) return error_line("Syntax error");
    }
    // A missing command is an error even when the condition is false.
    if (trim(text).empty()) return error_line("Syntax error");
    if (holds != negate) run_command(text);
}

void cmd_goto(std::string_view tail) {
    std::string_view text = trim(tail);
    // Words after the first are ignored.
    batch_goto(next_word(text));
}

void cmd_call(std::string_view tail) { run_command(tail, true); }

void cmd_shift(std::string_view) { batch_shift(); }

}  // namespace sim::shell
