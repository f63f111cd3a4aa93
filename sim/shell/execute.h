// Running command lines: from the prompt, from batch files, and the command
// part of IF and CALL.
#pragma once
#include <string>
#include <string_view>

namespace sim::shell {

// Runs one line: %-replacement (batch lines), '@', labels, echo of batch
// lines, redirection, then the command.
void execute_line(std::string_view line, bool from_batch);
// Runs a command whose redirections have already been applied.
void run_command(std::string_view line, bool call = false);
// Finds a program the way DOS does it: the name with .COM, .EXE or .BAT (or
// the extension given), in the current directory, then along PATH. "" when none.
std::string search_program(std::string_view word);
// The prompt as PROMPT (or "$P$G") describes it.
std::string prompt_text();

}  // namespace sim::shell
