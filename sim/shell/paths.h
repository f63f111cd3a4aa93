// Path names as the shell handles them: the current directory, full names,
// and the files a name with wildcards stands for.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::shell {

std::string upper(std::string_view s);
// "C:\" or "C:\QM\SUB".
std::string current_directory();
// The canonical full name DOS would use: drive, absolute, upper case, 8.3.
std::string full_path(std::string_view path);
bool is_directory(std::string_view path);
bool is_file(std::string_view path);
bool has_wildcards(std::string_view s);
// The directory part with its trailing backslash or colon ("" when none).
std::string directory_part(std::string_view path);
// `dir` + `name` with one backslash between them.
std::string join(std::string_view dir, std::string_view name);

struct Match {
    std::string name;  // "FILE.TXT"
    uint8_t attr;
    uint32_t size;
    uint16_t date, time;
};
// Every entry matching `pattern` (find first/next with `attr`), collected before
// the caller changes the directory.
std::vector<Match> find_all(std::string_view pattern, uint16_t attr);

}  // namespace sim::shell
