// CD, MD, RD, TYPE, DEL, REN.
#include "pc/dos.h"
#include "sim/shell/builtins.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

// The first argument that is not a switch, or "".
std::string first_name(std::string_view tail, size_t index = 0) {
    size_t seen = 0;
    for (const auto& a : split_arguments(tail)) {
        if (a[0] == '/') continue;
        // Switches aren't counted, so index 1 is the second name even in "/X A B".
        if (seen++ == index) return a;
    }
    return {};
}

// Applies a rename pattern ("*.BAK", "A?C.*") to one part of a name.
std::string apply_pattern(const std::string& name, const std::string& pattern) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            // '*' takes the rest of the name from the same position and ends the pattern: "README"
            // with "A?C*" gives "A", "E", "C", then "DME". A '?' beyond the end of the name adds
            // nothing.
            if (i < name.size()) out += name.substr(i);
            return out;
        }
        if (pattern[i] == '?') {
            if (i < name.size()) out += name[i];
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Base and extension are matched separately, each split at the first dot: "NOTES.TXT" with "*.BAK"
// gives "NOTES.BAK". An empty extension drops the dot too, so "*" alone gives "NOTES".
std::string renamed(const std::string& name, const std::string& pattern) {
    auto split = [](const std::string& s) {
        auto dot = s.find('.');
        return std::pair{s.substr(0, dot), dot == std::string::npos ? std::string() : s.substr(dot + 1)};
    };
    auto [base, ext] = split(name);
    auto [pbase, pext] = split(pattern);
    std::string b = apply_pattern(base, pbase), e = apply_pattern(ext, pext);
    return e.empty() ? b : b + "." + e;
}

// The answer is a line read from standard input, as DOS reads it.
bool confirm_delete_all() {
    out("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
    char answer[LINE_CAPACITY] = {};
    uint16_t n = 0;
    pc::dos_read(pc::STDIN, answer, sizeof answer - 1, n);
    std::string_view reply = trim(std::string_view(answer, n));
    // Only a lone Y or y is consent; an empty line or any longer answer keeps the files.
    return reply == "Y" || reply == "y";
}

}  // namespace

void cmd_cd(std::string_view tail) {
    std::string dir = first_name(tail);
    if (dir.empty() || (dir.size() == 2 && dir[1] == ':')) return out_line(current_directory());
    if (pc::dos_chdir(dir.c_str()) != 0) error_line("Invalid directory");
}

void cmd_md(std::string_view tail) {
    std::string dir = first_name(tail);
    if (dir.empty()) return error_line("Required parameter missing");
    if (pc::dos_mkdir(dir.c_str()) != 0) error_line("Unable to create directory");
}

void cmd_rd(std::string_view tail) {
    std::string dir = first_name(tail);
    if (dir.empty()) return error_line("Required parameter missing");
    if (pc::dos_rmdir(dir.c_str()) != 0) error_line("Invalid path, not directory,\r\nor directory not empty");
}

void cmd_type(std::string_view tail) {
    std::string name = first_name(tail);
    if (name.empty()) return error_line("Required parameter missing");
    uint16_t handle = 0;
    // Wildcards are tested first, so on that path no handle has been opened that would need
    // closing.
    if (has_wildcards(name) || pc::dos_open(name.c_str(), pc::OPEN_READ, handle) != 0)
        return error_line("File not found - " + upper(name));
    char buf[512];
    for (;;) {
        uint16_t n = 0;
        if (pc::dos_read(handle, buf, sizeof buf, n) != 0 || n == 0) break;
        std::string_view chunk(buf, n);
        auto eof = chunk.find('\x1A');
        // Without a ^Z, eof is npos and the whole chunk is printed; with one, the text before it
        // is printed and the rest of the file is ignored.
        out(chunk.substr(0, eof));
        if (eof != std::string_view::npos) break;
    }
    pc::dos_close(handle);
}

void cmd_del(std::string_view tail) {
    std::string pattern = first_name(tail);
    if (pattern.empty()) return error_line("Required parameter missing");
    // Naming a directory means all its files, and in this form it also meets the "*.*" test below
    // and asks first.
    if (is_directory(pattern)) pattern = join(pattern, "*.*");
    std::string dir = directory_part(pattern);
    // Only a directory that exists is worth the question.
    if (!dir.empty() && !is_directory(dir)) return error_line("File not found");
    // Only the exact pattern "*.*" asks; others, such as "*.TXT", delete at once. The question
    // comes before the search, so it appears even for a directory with no files.
    if (upper(pattern.substr(dir.size())) == "*.*" && !confirm_delete_all()) return;
    std::vector<Match> found = find_all(pattern, 0);
    if (found.empty()) return error_line("File not found");
    // The list was complete before the first deletion, so deleting can't disturb the search. A
    // file that can't be deleted is reported and the rest still go.
    for (const auto& f : found) {
        std::string path = join(dir, f.name);
        if (pc::dos_delete(path.c_str()) != 0) error_line("Access denied - " + f.name);
    }
}

void cmd_ren(std::string_view tail) {
    std::string from = first_name(tail), to = first_name(tail, 1);
    if (from.empty() || to.empty()) return error_line("Required parameter missing");
    // Files are renamed within their own directory, so the new name may not carry a drive or path.
    if (to.find_first_of("\\:") != std::string::npos) return error_line("Invalid parameter");
    std::string dir = directory_part(from);
    std::vector<Match> found = find_all(from, 0);
    bool failed = found.empty();
    for (const auto& f : found) {
        // Each file gets its own new name from the pattern, which is upper-cased first.
        std::string old_path = join(dir, f.name), new_path = join(dir, renamed(f.name, upper(to)));
        // A failure doesn't stop the loop. Files already renamed stay so, and one message at the
        // end covers all failures.
        if (pc::dos_rename(old_path.c_str(), new_path.c_str()) != 0) failed = true;
    }
    if (failed) error_line("Duplicate file name or file not found");
}

}  // namespace sim::shell
