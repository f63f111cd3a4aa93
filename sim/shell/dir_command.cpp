// DIR [pattern] [/W] [/B] [/P]: the directory listing, a screenful at a time with /P.
#include "pc/dos.h"
#include "sim/shell/builtins.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"

namespace sim::shell {

namespace {

struct DirOptions {
    std::string pattern;
    bool wide = false;
    bool bare = false;
    bool paused = false;
};

// Returns false once the error has been printed, so the caller just returns. Switches may come in
// any order around the pattern, and a second word that is no switch is an error.
bool parse_options(std::string_view tail, DirOptions& o) {
    for (const auto& a : split_arguments(tail)) {
        std::string u = upper(a);
        if (u == "/W") o.wide = true;
        else if (u == "/B") o.bare = true;
        else if (u == "/P") o.paused = true;
        else if (u[0] == '/') return error_line("Invalid switch - " + u), false;
        else if (o.pattern.empty()) o.pattern = a;
        else return error_line("Too many parameters - " + a), false;
    }
    return true;
}

// "DIR", "DIR QM", "DIR QM\", "DIR QM_TSR" as DOS reads them.
std::string search_pattern(std::string pattern) {
    if (pattern.empty()) return "*.*";
    if (is_directory(pattern)) return join(pattern, "*.*");
    // Only the part after the directory is searched for a dot, so a dotted directory name does not
    // count. With no dot there, "QM_TSR" becomes "QM_TSR.*".
    std::string name = pattern.substr(directory_part(pattern).size());
    if (name.find('.') == std::string::npos) return pattern + ".*";
    return pattern;
}

std::string two_digits(unsigned n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

std::string date_text(uint16_t d) {
    // Day is in bits 0-4, month in bits 5-8, years since 1980 above them: 0x1AA7 gives day 7,
    // month 5, year 13, so "05-07-93".
    return two_digits((d >> 5) & 15) + "-" + two_digits(d & 31) + "-" + two_digits((1980 + (d >> 9)) % 100);
}

std::string time_text(uint16_t t) {
    unsigned hour = t >> 11, minute = (t >> 5) & 63;
    // Hours 0 and 12 both show as 12, told apart by the letter: 0:05 is "12:05a", 12:05 is
    // "12:05p", 13:05 is " 1:05p".
    unsigned h12 = hour % 12 == 0 ? 12 : hour % 12;
    return pad_left(std::to_string(h12), 2) + ":" + two_digits(minute) + (hour < 12 ? "a" : "p");
}

std::pair<std::string, std::string> base_and_extension(const std::string& name) {
    // Splitting these at their first dot would leave an empty base, so they are returned whole.
    if (name == "." || name == "..") return {name, ""};
    auto dot = name.find('.');
    return {name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot + 1)};
}

std::string long_line(const Match& m) {
    auto [base, ext] = base_and_extension(m.name);
    std::string size = (m.attr & pc::ATTR_DIRECTORY) ? pad_right("    <DIR>", 14) : pad_left(with_commas(m.size), 14);
    return pad_right(base, 8) + " " + pad_right(ext, 3) + size + " " + date_text(m.date) + "  " + time_text(m.time);
}

void list_wide(const std::vector<Match>& found, Pager& pager) {
    std::string row;
    for (size_t i = 0; i < found.size(); ++i) {
        const Match& m = found[i];
        row += pad_right((m.attr & pc::ATTR_DIRECTORY) ? "[" + m.name + "]" : m.name, 16);
        // Five cells of 16 columns fill an 80-column row; the second test prints a last row that
        // is shorter.
        if (i % 5 == 4 || i + 1 == found.size()) {
            if (!pager.line(trim(row))) return;
            row.clear();
        }
    }
}

}  // namespace

void cmd_dir(std::string_view tail) {
    DirOptions o;
    if (!parse_options(tail, o)) return;
    std::string pattern = search_pattern(o.pattern);
    std::vector<Match> found = find_all(pattern, pc::ATTR_DIRECTORY);
    Pager pager(o.paused, "Press any key to continue . . .");
    // This comes before the wide test, so /B wins when both are given, and it prints neither
    // heading nor totals.
    if (o.bare) {
        for (const auto& m : found)
            if (m.name != "." && m.name != ".." && !pager.line(m.name)) return;
        if (found.empty()) error_line("File not found");
        return;
    }
    // A pattern without a directory means the current one. The full path also supplies the drive
    // letter for the volume line.
    std::string dir = full_path(directory_part(pattern).empty() ? "." : directory_part(pattern));
    for (const std::string& head : {std::string(), " Volume in drive " + dir.substr(0, 1) + " has no label",
                                    " Directory of " + dir, std::string()})
        pager.line(head);
    if (found.empty()) return out_line("File not found");
    uint32_t bytes = 0;
    for (const auto& m : found) bytes += (m.attr & pc::ATTR_DIRECTORY) ? 0 : m.size;
    if (o.wide) list_wide(found, pager);
    else
        for (const auto& m : found)
            if (!pager.line(long_line(m))) return;
    // list_wide doesn't report that the user stopped it, so the pager is asked before the totals
    // are printed.
    if (pager.stopped()) return;
    pager.line(pad_left(std::to_string(found.size()), 9) + " file(s)" + pad_left(with_commas(bytes), 15) + " bytes");
}

}  // namespace sim::shell
