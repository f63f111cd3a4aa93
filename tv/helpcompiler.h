// Turns a readable help source into a help file (layout in tv/help.h).
//
// Source:
//   ; a comment line
//   .topic NAME=NUMBER       starts a topic (".topic NUMBER" without a name);
//                            ".topic A=1, B=2" gives one topic two contexts
//   text lines               consecutive lines form one paragraph that wraps
//    an indented line        is shown as it is
//   (blank line)             ends a paragraph and shows as an empty line
//   {text:TARGET}            a cross reference to a topic name or number;
//   {text}                   one to the topic named text; "{{" is a brace
#pragma once
#include <string>

namespace tv {

// Returns true and the file's bytes in `out`, or false and a message naming
// the source line in `error`.
bool compileHelp(const std::string& source, std::string& out, std::string& error);

}  // namespace tv
