// MORE and FIND: the filters that read standard input (the end of a pipe,
// or a file given with <) or the files named, and write what they keep.
#include <cctype>

#include "pc/dos.h"
#include "sim/shell/builtins.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"

namespace sim::shell {

namespace {

constexpr char CTRL_Z = 0x1A;

// Reads a handle line by line, up to its end or a ^Z.
class LineReader {
public:
    explicit LineReader(uint16_t handle) : handle_(handle) {}
    // True means `line` holds a line, perhaps an empty one; false means the input is over. A last
    // line without a newline is still returned if it has text. Carriage returns are dropped
    // wherever they stand.
    bool next(std::string& line) {
        line.clear();
        for (;;) {
            if (at_ == size_ && !fill()) return !line.empty();
            char c = buffer_[at_++];
            if (c == CTRL_Z) {
                // Discards what is left in the buffer and blocks further reads, so the next call
                // returns false. Text before the ^Z still counts as a line.
                size_ = at_ = 0, ended_ = true;
                return !line.empty();
            }
            if (c == '\n') return true;
            if (c != '\r') line += c;
        }
    }

private:
    bool fill() {
        uint16_t n = 0;
        // The end is remembered, so a finished handle isn't read again; on a keyboard that would
        // wait for more input. A read error counts as the end. The returned expression is always
        // false.
        if (ended_ || pc::dos_read(handle_, buffer_, sizeof buffer_, n) != 0 || n == 0) return !(ended_ = true);
        size_ = n, at_ = 0;
        return true;
    }
    uint16_t handle_;
    char buffer_[512];
    uint16_t size_ = 0, at_ = 0;
    bool ended_ = false;
};

// Calls `f(handle, name)` for standard input when no file is named, else for
// each file that opens.
template <class F>
void for_each_input(const std::vector<std::string>& files, F f) {
    // The empty name tells the callback that this is standard input, which is not closed here as
    // the opened files are.
    if (files.empty()) return f(pc::STDIN, std::string());
    for (const auto& name : files) {
        uint16_t h = 0;
        if (pc::dos_open(name.c_str(), pc::OPEN_READ, h) != 0) {
            error_line("File not found - " + upper(name));
            continue;
        }
        f(h, upper(name));
        pc::dos_close(h);
    }
}

struct FindOptions {
    bool invert = false, count = false, numbers = false, ignore_case = false;
    std::string text;
    std::vector<std::string> files;
};

// FIND [/V] [/C] [/N] [/I] "text" [file ...]; "" inside the text is one quote.
bool parse_find(std::string_view tail, FindOptions& o) {
    size_t i = 0;
    auto skip_blanks = [&] {
        while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    };
    // Switches are accepted only before the text; the loop ends at the first character that isn't
    // a '/'.
    for (skip_blanks(); i + 1 < tail.size() && tail[i] == '/'; skip_blanks()) {
        char sw = char(std::toupper(static_cast<unsigned char>(tail[i + 1])));
        if (sw == 'V') o.invert = true;
        else if (sw == 'C') o.count = true;
        else if (sw == 'N') o.numbers = true;
        else if (sw == 'I') o.ignore_case = true;
        else return error_line(std::string("FIND: Invalid switch - /") + sw), false;
        i += 2;
    }
    if (i >= tail.size() || tail[i] != '"') return error_line("FIND: Parameter format not correct"), false;
    for (++i;; ++i) {
        if (i >= tail.size()) return error_line("FIND: Parameter format not correct"), false;
        // A quote ends the text unless another follows it; a pair adds one quote and is skipped
        // together. So "say ""hi""" is read as say "hi".
        if (tail[i] == '"' && !(i + 1 < tail.size() && tail[i + 1] == '"')) break;
        if (tail[i] == '"') ++i;
        o.text += tail[i];
    }
    for (const auto& a : split_arguments(tail.substr(i + 1))) {
        if (a[0] == '/') return error_line("FIND: Invalid switch - " + upper(a)), false;
        o.files.push_back(a);
    }
    return true;
}

bool contains(std::string line, std::string text, bool ignore_case) {
    // Both parameters are copies, so the caller still prints the line in its own case.
    if (ignore_case) line = upper(line), text = upper(text);
    return line.find(text) != std::string::npos;
}

}  // namespace

void cmd_more(std::string_view tail) {
    std::vector<std::string> files;
    for (const auto& a : split_arguments(tail)) {
        if (a[0] == '/') return error_line("Invalid switch - " + upper(a));
        files.push_back(a);
    }
    // One pager serves all inputs, so stopping it at one file also keeps the following files from
    // being shown.
    Pager pager(true, "-- More --");
    for_each_input(files, [&](uint16_t handle, const std::string&) {
        LineReader in(handle);
        std::string line;
        while (!pager.stopped() && in.next(line)) pager.line(line);
    });
}

void cmd_find(std::string_view tail) {
    FindOptions o;
    if (!parse_find(tail, o)) return;
    for_each_input(o.files, [&](uint16_t handle, const std::string& name) {
        // With /C the heading stays open after the colon, and the count printed at the end
        // completes the line.
        if (!name.empty()) out(o.count ? "\r\n---------- " + name + ": " : "\r\n---------- " + name + "\r\n");
        LineReader in(handle);
        std::string line;
        unsigned number = 0, found = 0;
        while (in.next(line)) {
            // Counted before the test, so /N shows the line's position in its input, not among the
            // matches. Both counters restart for each file.
            ++number;
            // Skips lines without the text normally, and lines with it under /V. /C therefore
            // counts whichever kind is kept.
            if (contains(line, o.text, o.ignore_case) == o.invert) continue;
            ++found;
            if (!o.count) out_line(o.numbers ? "[" + std::to_string(number) + "]" + line : line);
        }
        if (o.count) out_line(std::to_string(found));
    });
}

}  // namespace sim::shell
