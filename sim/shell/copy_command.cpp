// COPY source [destination]: one file, files named by wildcards into a
// directory, or several files joined into one.
#include "pc/dos.h"
#include "sim/shell/builtins.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"

namespace sim::shell {

namespace {

constexpr uint16_t CHUNK = 4096;

// Appends the bytes of `from` to the open file `to`; false with a message on failure.
bool copy_bytes(const std::string& from, uint16_t to) {
    uint16_t in = 0;
    if (pc::dos_open(from.c_str(), pc::OPEN_READ, in) != 0) {
        error_line("File not found - " + upper(from));
        return false;
    }
    static_assert(CHUNK <= 0x8000);
    std::string buf(CHUNK, '\0');
    bool ok = true;
    for (;;) {
        uint16_t n = 0, done = 0;
        if (pc::dos_read(in, buf.data(), CHUNK, n) != 0) {
            error_line("Read error - " + upper(from));
            ok = false;
            break;
        }
        if (n == 0) break;
        if (pc::dos_write(to, buf.data(), n, done) != 0 || done < n) {
            error_line("Insufficient disk space");
            ok = false;
            break;
        }
    }
    pc::dos_close(in);
    return ok;
}

// Copies the files `sources` into the one file `target`, joined. Returns how
// many were copied; a failed copy leaves no partial target behind.
int copy_into_file(const std::vector<std::string>& sources, const std::string& target) {
    std::string target_full = full_path(target);
    for (const auto& s : sources) {
        if (full_path(s) == target_full && sources.size() == 1) {
            error_line("File cannot be copied onto itself");
            return 0;
        }
    }
    uint16_t out_handle = 0;
    if (int err = pc::dos_create(target.c_str(), 0, out_handle)) {
        error_line(err == pc::DOSERR_ACCESS_DENIED ? "Access denied" : "File creation error");
        return 0;
    }
    int copied = 0;
    bool ok = true;
    for (const auto& s : sources) {
        if (full_path(s) == target_full) continue;  // its old contents are gone already
        if (!(ok = copy_bytes(s, out_handle))) break;
        ++copied;
    }
    pc::dos_close(out_handle);
    if (!ok) {
        pc::dos_delete(target.c_str());
        return 0;
    }
    return copied;
}

}  // namespace

void cmd_copy(std::string_view tail) {
    std::vector<std::string> names;
    for (const auto& a : split_arguments(tail))
        if (a[0] != '/') names.push_back(a);  // /A /B /V /Y change nothing here
    if (names.empty()) return error_line("Required parameter missing");
    if (names.size() > 2) return error_line("Too many parameters - " + names[2]);
    std::string source = names[0];
    std::string source_dir = directory_part(source);
    if (is_directory(source)) {
        source_dir = join(source, "");
        source = join(source, "*.*");
    }
    std::vector<Match> found = find_all(source, 0);
    if (found.empty()) {
        error_line("File not found - " + upper(names[0]));
        return out_line("        0 file(s) copied");
    }
    bool listed = found.size() > 1 || has_wildcards(source);
    std::string target = names.size() > 1 ? names[1] : ".";
    int copied = 0;
    if (is_directory(target)) {
        for (const auto& f : found) {
            if (listed) out_line(upper(join(source_dir, f.name)));
            copied += copy_into_file({join(source_dir, f.name)}, join(target, f.name));
        }
    } else {
        std::vector<std::string> sources;
        for (const auto& f : found) {
            sources.push_back(join(source_dir, f.name));
            if (listed) out_line(upper(sources.back()));
        }
        copied = copy_into_file(sources, target) > 0 ? 1 : 0;
    }
    out_line(pad_left(std::to_string(copied), 9) + " file(s) copied");
}

}  // namespace sim::shell
