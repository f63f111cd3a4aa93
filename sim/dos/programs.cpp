/*
 * Keeps the table of runnable programs under upper-case names, and writes and parses the marker
 * files that stand for them on disk. exec_program reads such a file, extracts the name and looks
 * it up here.
 */
#include "sim/dos/programs.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {
const char TAG[] = "QMPROGRAM:";

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void ProgramRegistry::add(Program p) {
    // Upper-casing here matches find, so lookups ignore case; adding the same name again replaces
    // the earlier entry.
    p.name = upper(p.name);
    programs_[p.name] = std::move(p);
}

void ProgramRegistry::add(const std::string& name, const pc::ProgramImage& image) {
    add(Program{name, image.main, image.code_size, image.data_size});
}

const Program* ProgramRegistry::find(const std::string& name) const {
    auto it = programs_.find(upper(name));
    return it == programs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProgramRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& kv : programs_) out.push_back(kv.first);
    return out;
}

ProgramRegistry& programs() {
    static ProgramRegistry registry;
    return registry;
}

std::string program_file_bytes(const std::string& name) {
    std::string bytes = "MZ";
    bytes.append(30, '\0');
    bytes += TAG;
    bytes += upper(name);
    bytes += '\n';
    return bytes;
}

std::string program_name_in_file(const std::string& bytes) {
    auto at = bytes.find(TAG);
    if (bytes.rfind("MZ", 0) != 0 || at == std::string::npos) return {};
    // sizeof counts the terminating zero, hence the minus one. In a file from program_file_bytes
    // the tag starts at 32 and the name at 42.
    auto start = at + sizeof(TAG) - 1;
    auto end = bytes.find('\n', start);
    // A name without its newline, as in a truncated read, is refused.
    if (end == std::string::npos) return {};
    return bytes.substr(start, end - start);
}

}  // namespace sim
