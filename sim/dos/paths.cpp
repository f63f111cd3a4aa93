// DOS path names on drive C:, a host folder: 8.3 names, case-insensitive.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

namespace {

// Takes an unsigned char because isalnum is undefined for negative values. Bytes from 0x80 up pass
// unexamined, and lower case passes too.
bool valid_name_char(unsigned char c, bool wildcards_ok) {
    if (std::isalnum(c) || c >= 0x80) return true;
    if (wildcards_ok && (c == '*' || c == '?')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(char(c)) != std::string_view::npos;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts a component to 8.3 the way DOS does: extra characters are dropped.
std::string cut_83(const std::string& name) {
    // The first dot ends the base and the second ends the extension: "LONGFILENAME.TEXT.BAK"
    // becomes "LONGFILE.TEX", and "NAME." becomes "NAME".
    auto dot = name.find('.');
    std::string base = name.substr(0, dot).substr(0, 8);
    if (dot == std::string::npos) return base;
    std::string ext = name.substr(dot + 1);
    ext = ext.substr(0, ext.find('.')).substr(0, 3);
    return ext.empty() ? base : base + "." + ext;
}

// Empty parts are kept, so "A\B\" gives "A", "B" and "". resolve_path relies on this to tell a
// trailing backslash from a doubled one in the middle, which it refuses.
std::vector<std::string> split_components(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

}  // namespace

// Checks without cutting, so an overlong name fails here unless cut_83 has run first. An empty
// extension passes, an empty base does not.
bool valid_83(const std::string& name, bool wildcards_ok) {
    if (name.empty() || name == "." || name == "..") return false;
    auto dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    for (unsigned char c : base + ext)
        if (!valid_name_char(c, wildcards_ok)) return false;
    return true;
}

ResolvedPath resolve_path(Machine& m, const std::string& dos_path, bool wildcards_ok) {
    Dos& d = *m.dos;
    ResolvedPath out;
    std::string path = dos_path;
    if (path.empty()) {
        out.error = pc::DOSERR_FILE_NOT_FOUND;
        return out;
    }
    if (path.size() >= 2 && path[1] == ':') {
        if (std::toupper(static_cast<unsigned char>(path[0])) != 'C') {
            out.error = pc::DOSERR_PATH_NOT_FOUND;
            return out;
        }
        // Without a separator after the colon the path stays relative: "C:FOO" means the same as
        // "FOO", and "C:" alone is the current directory.
        path = path.substr(2);
    }
    std::vector<std::string> parts;
    if (path.empty() || (path[0] != '\\' && path[0] != '/')) {
        // An empty cwd is the root; splitting it would add an empty component.
        if (!d.cwd.empty()) parts = split_components(d.cwd);
    } else {
        path = path.substr(1);
    }
    std::vector<std::string> given = path.empty() ? std::vector<std::string>{} : split_components(path);
    for (size_t i = 0; i < given.size(); ++i) {
        std::string part = upper(given[i]);
        bool last = i + 1 == given.size();
        if (part == ".") continue;
        if (part == "..") {
            // Parents are resolved on the text alone, before the host is consulted, so "NOSUCH\.."
            // succeeds. Climbing above the root is an error.
            if (parts.empty()) {
                out.error = pc::DOSERR_PATH_NOT_FOUND;
                return out;
            }
            parts.pop_back();
            continue;
        }
        if (part.empty() && last) break;  // a trailing backslash
        part = cut_83(part);
        if (!valid_83(part, wildcards_ok && last)) {
            // Path not found covers a fault in an earlier component, and a last one that cut_83
            // reduces to nothing, such as "...". A bad character in the last component gives file
            // not found.
            out.error = last ? (part.empty() ? pc::DOSERR_PATH_NOT_FOUND : pc::DOSERR_FILE_NOT_FOUND)
                             : pc::DOSERR_PATH_NOT_FOUND;
            if (last && part.find_first_of("*?") != std::string::npos) out.error = pc::DOSERR_FILE_NOT_FOUND;
            return out;
        }
        parts.push_back(part);
    }
    // Follows the components from the root, taking the host's own spelling of each name found.
    // With no components the loop is skipped and the result is the root folder itself.
    std::filesystem::path host = d.drive_c;
    out.dos = "C:\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        out.dos += parts[i] + (last ? "" : "\\");
        std::filesystem::path found;
        if (find_dos_name(d.folders, host, parts[i], found)) {
            host = found;
            std::error_code ec;
            // The error code overload does not throw; a failed query counts as not a directory.
            if (!last && !std::filesystem::is_directory(host, ec)) {
                out.error = pc::DOSERR_PATH_NOT_FOUND;
                return out;
            }
        } else if (last) {
            // A missing last component sets no error: host becomes the path the name would have in
            // the folder reached, so callers must test exists themselves.
            host /= parts[i];
            out.host = host;
            return out;
        } else {
            out.error = pc::DOSERR_PATH_NOT_FOUND;
            return out;
        }
    }
    std::error_code ec;
    out.host = host;
    out.exists = true;
    out.is_directory = std::filesystem::is_directory(host, ec);
    return out;
}

}  // namespace sim
