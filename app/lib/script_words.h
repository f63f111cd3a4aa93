// The words of a scenario script line, shared by qmpc's and qmdosbox's runners.
#pragma once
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

}  // namespace app
