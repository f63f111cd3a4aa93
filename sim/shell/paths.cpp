/*
 * Turns names as typed into full DOS names, asks DOS what they are and collects directory matches.
 * full_path works on the text and the current directory alone and does not check that the result
 * exists. is_directory builds on it, while is_file hands the name to DOS as given.
 */
#include "sim/shell/paths.h"

#include <cctype>

#include "pc/dos.h"

namespace sim::shell {

namespace {

// Further dots end the extension: "LONGFILENAME.TEXT.BAK" becomes "LONGFILE.TEX", and "NAME."
// loses its dot.
std::string cut_83(const std::string& name) {
    if (name == "." || name == "..") return name;
    auto dot = name.find('.');
    std::string base = name.substr(0, dot).substr(0, 8);
    if (dot == std::string::npos) return base;
    std::string ext = name.substr(dot + 1);
    ext = ext.substr(0, ext.find('.')).substr(0, 3);
    return ext.empty() ? base : base + "." + ext;
}

}  // namespace

std::string upper(std::string_view s) {
    std::string r(s);
    // The cast matters, as toupper is undefined for negative values, which characters above 7Fh
    // can have.
    for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string current_directory() {
    char dir[64] = {};
    pc::dos_getcwd(0, dir);
    // DOS gives the directory without drive and leading backslash, so the root comes out as "C:\".
    return std::string(1, char('A' + pc::dos_get_drive())) + ":\\" + dir;
}

std::string full_path(std::string_view path) {
    std::string p = upper(path);
    std::string drive = current_directory().substr(0, 2);
    std::string rest = p;
    if (p.size() >= 2 && p[1] == ':') {
        drive = p.substr(0, 2);
        rest = p.substr(2);
    }
    std::vector<std::string> parts;
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
        std::string cwd = current_directory().substr(3);
        // In "C:\QM\SUB", "..\A.TXT" becomes "QM\SUB\..\A.TXT"; the ".." then drops SUB, which
        // leaves "C:\QM\A.TXT".
        if (drive == current_directory().substr(0, 2) && !cwd.empty()) rest = cwd + "\\" + rest;
    }
    std::string cur;
    auto push = [&parts](const std::string& part) {
        // Empty parts come from leading, doubled or trailing separators.
        if (part.empty() || part == ".") return;
        if (part == "..") {
            // At the root ".." has nothing to remove and changes nothing.
            if (!parts.empty()) parts.pop_back();
            return;
        }
        parts.push_back(cut_83(part));
    };
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            push(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    push(cur);
    std::string out = drive + "\\";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return out;
}

bool is_directory(std::string_view path) {
    std::string p(path);
    if (p.empty()) return false;
    if (p.back() == '\\' || p.back() == ':' || p == "." || p == "..") p += p.back() == '\\' ? "." : "\\.";
    uint16_t attr = 0;
    std::string full = full_path(p);
    // The root has no directory entry whose attributes could be read. full_path gives it as three
    // characters, such as "C:\".
    if (full.size() == 3) return true;  // the root
    return pc::dos_get_attributes(full.c_str(), attr) == 0 && (attr & pc::ATTR_DIRECTORY);
}

bool is_file(std::string_view path) {
    uint16_t attr = 0;
    std::string p(path);
    return !p.empty() && pc::dos_get_attributes(p.c_str(), attr) == 0 &&
           !(attr & (pc::ATTR_DIRECTORY | pc::ATTR_VOLUME));
}

bool has_wildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string directory_part(std::string_view path) {
    auto at = path.find_last_of("\\:");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string join(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string r(dir);
    // No backslash after a colon: "A:NAME" means the drive's current directory, "A:\NAME" its
    // root.
    if (r.back() != '\\' && r.back() != ':') r += '\\';
    return r + std::string(name);
}

std::vector<Match> find_all(std::string_view pattern, uint16_t attr) {
    std::vector<Match> found;
    std::string s(pattern);
    pc::FindData data{};
    // `data` carries the state of the search from one call to the next, so it must stay the same
    // record throughout.
    for (int err = pc::dos_find_first(s.c_str(), attr, data); err == 0; err = pc::dos_find_next(data)) {
        // An 8.3 name has at most 8 + 1 + 3 = 12 characters, so the terminator belongs at index
        // 12.
        data.name[12] = 0;
        found.push_back(Match{data.name, data.attr, data.size, data.date, data.time});
        if (found.size() >= 65536) break;  // a FAT directory holds at most 65,536 entries
    }
    return found;
}

}  // namespace sim::shell
