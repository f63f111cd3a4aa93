// Batch files: the frames of the batch files being run, their lines, and the
// replacement of %0-%9 and %NAME% in those lines.
#pragma once
#include <string>
#include <string_view>

namespace sim::shell {

// Starts the batch file `path`; `name_and_args` is the command as typed.
// A batch file started from a batch file replaces it unless `call` is set.
void start_batch(const std::string& path, std::string_view name_and_args, bool call);
// The next line of the innermost batch file; false when that file has ended
// (its frame is gone then).
bool next_batch_line(std::string& line);
void end_innermost_batch();
bool in_batch();
std::string expand_batch_line(std::string_view line);
// Continues the innermost batch file after the line ":label".
void batch_goto(std::string_view label);
void batch_shift();

// Reads the line starting at file offset `position` and moves `position` past
// it. Returns 0, 1 at the end of the file, or a DOS error.
int read_line_at(const char* path, uint32_t& position, std::string& line);

}  // namespace sim::shell
