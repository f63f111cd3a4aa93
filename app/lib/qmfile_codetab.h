// qmfile codetab: a scan-code table file built from its readable source.
//
// Source lines, '#' starts a comment line:
//   key HH "c"      the key of make code HH (hex, 00 to 7F) shows character c
//                   (\xHH for a byte that is not printable ASCII)
//   key HH slot K   the key is shown by the name in slot K (0 to 39)
//   name K "TEXT"   slot K holds TEXT, at most 9 characters
#pragma once
#include <string>
#include <vector>

namespace qmfile {

struct CodeTableResult {
    std::string file;                 // 656 bytes
    std::vector<std::string> errors;  // "line 3: ..."
};

CodeTableResult compile_code_table(const std::string& source);

}  // namespace qmfile
