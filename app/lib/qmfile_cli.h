// qmfile: the data files of the system for administrators and scripts.
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qmfile {

struct Io {
    std::ostream& out;
    std::ostream& err;
    // Reads one secret line (the password), shown with `prompt` and without
    // echo on a terminal; nothing at the end of the input.
    std::function<std::optional<std::string>(const std::string& prompt)> read_secret;
    bool terminal = false;  // the secret comes from a person: ask twice
};

constexpr int EXIT_OK = 0;
constexpr int EXIT_BAD_FILE = 1;  // a file is missing, damaged or cannot be written
constexpr int EXIT_USAGE = 2;     // bad command or argument

// `args` without the program name; `version` is what --version prints.
int run(const std::vector<std::string>& args, Io& io, const char* version = "");

}  // namespace qmfile
