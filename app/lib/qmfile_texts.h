// qmfile texts: the text file built from its readable source.
//
// Source lines, '#' starts a comment line:
//   NUMBER "TEXT"          text NUMBER (0 to 728); inside the quotes \" is a
//                          quote and \xHH the byte HH, every other backslash
//                          stays as it is (so "\n", the line-break mark, stays
//                          two characters)
//   %room A-B N            texts A to B have at most N characters
//   %width A-B N           texts A to B are at most N cells wide on the screen:
//                          '~' (the hot-key marks) take no cell and "\n" starts
//                          a new line after a blank
//   %require A-B,C,...     these texts must be there
#pragma once
#include <string>
#include <vector>

namespace qmfile {

struct TextsResult {
    std::string file;                 // the binary text file
    std::vector<std::string> errors;  // "line 12: ..."; the file is not to be written when there are any
};

TextsResult compile_texts(const std::string& source);

}  // namespace qmfile
