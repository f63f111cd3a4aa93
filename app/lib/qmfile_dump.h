// qmfile dump: any of the system's data files as readable text.
#pragma once
#include <optional>
#include <ostream>
#include <string>

namespace qmfile {

enum class Kind { Settings, Users, Texts, CodeTable, Options };

std::optional<Kind> kind_from_name(const std::string& word);  // "settings", "users", ...
// What a file is, by its name and then by its content; nothing when unclear.
std::optional<Kind> guess_kind(const std::string& file_name, const std::string& bytes);

// Writes the dump to `out`; returns an empty string, or what is wrong with the
// file (the dump then stops there).
std::string dump(Kind kind, const std::string& bytes, std::ostream& out);

}  // namespace qmfile
