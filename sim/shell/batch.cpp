/*
 * Keeps the running batch files as a stack of frames in the shell state, the innermost on top.
 * start_batch pushes a frame, next_batch_line reads from its file and pops it at the end, and
 * expand_batch_line fills in arguments and variables from the top frame. A frame holds a path and
 * a file offset, not an open handle: each line opens the file, seeks, reads and closes again. GOTO
 * therefore just has to change the offset, and ending a frame has no file to close.
 */
#include "sim/shell/batch.h"

#include <cstring>

#include "pc/dos.h"
#include "sim/shell/environment.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

constexpr size_t BATCH_LINE_MAX = LINE_CAPACITY - 1;

// The depth must be above 0, since the index is one below it; callers check in_batch() or the
// depth first.
BatchFrame& innermost() { return state().batch[state().batch_depth - 1]; }

// Cuts `src` to fit and always ends it with a zero. `capacity` must be at least 1, or the
// subtraction wraps.
void copy_into(char* dst, std::string_view src, size_t capacity) {
    size_t n = src.size() < capacity - 1 ? src.size() : capacity - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// SHIFT moves the window rather than the text: after two shifts %1 is args[3]. Past the last
// argument the result is empty.
std::string argument(const BatchFrame& f, int n) {
    std::vector<std::string> args = split_arguments(f.args);
    size_t at = size_t(n) + f.shift;
    return at < args.size() ? args[at] : std::string();
}

// Blanks before the colon and text after the label are ignored, and so is case. ":LONGLABEL1" and
// ":LONGLABEL2" count as the same label, as both are cut to LONGLABE.
bool label_matches(std::string_view line, std::string_view label) {
    line = trim(line);
    if (line.empty() || line[0] != ':') return false;
    line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !is_separator(line[end])) ++end;
    // DOS compares the first eight characters of a label.
    return upper(line.substr(0, end).substr(0, 8)) == upper(label.substr(0, 8));
}

}  // namespace

// For "AB\r\nC" the first call gives "AB" and position 4, the second "C" and position 5, the third
// returns 1. A last line without a newline thus still counts, and an empty line returns 0 with
// `line` empty.
int read_line_at(const char* path, uint32_t& position, std::string& line) {
    uint16_t handle = 0;
    if (int err = pc::dos_open(path, pc::OPEN_READ, handle)) return err;
    uint32_t at = 0;
    pc::dos_seek(handle, pc::SEEK_FROM_START, int32_t(position), at);
    line.clear();
    uint32_t consumed = 0;
    bool ended = false, got_any = false;
    char buf[256];
    while (!ended) {
        uint16_t n = 0;
        if (pc::dos_read(handle, buf, sizeof buf, n) != 0 || n == 0) break;
        for (uint16_t i = 0; i < n && !ended; ++i) {
            char c = buf[i];
            // The mark is not counted as consumed, so text before it is returned now and the next
            // call stops at the mark again.
            if (c == 0x1A) {  // end-of-file mark
                ended = true;
                break;
            }
            got_any = true;
            // Counts carriage returns and characters dropped from an overlong line too, as the
            // position must move by what the file holds, not by what was kept.
            ++consumed;
            if (c == '\n') ended = true;
            else if (c != '\r' && line.size() < BATCH_LINE_MAX) line += c;
        }
        if (n < sizeof buf && !ended) break;
    }
    pc::dos_close(handle);
    position += consumed;
    return got_any ? 0 : 1;
}

void start_batch(const std::string& path, std::string_view name_and_args, bool call) {
    ShellState& s = state();
    if (!call && s.batch_depth > 0) {
        // Popping first restores the echo state, so the new frame saves the one from before the
        // replaced file, and the depth does not grow.
        end_innermost_batch();  // a batch file started from another one replaces it
    } else if (s.batch_depth >= MAX_BATCH_DEPTH) {
        error_line("Too many batch files nested");
        return;
    }
    BatchFrame& f = s.batch[s.batch_depth];
    copy_into(f.path, path, sizeof f.path);
    copy_into(f.args, trim(name_and_args), sizeof f.args);
    f.position = 0;
    f.shift = 0;
    f.echo_before = s.echo_on;
    ++s.batch_depth;
}

bool in_batch() { return state().batch_depth > 0; }

void end_innermost_batch() {
    ShellState& s = state();
    if (s.batch_depth == 0) return;
    s.echo_on = innermost().echo_before;
    --s.batch_depth;
}

bool next_batch_line(std::string& line) {
    if (!in_batch()) return false;
    BatchFrame& f = innermost();
    int result = read_line_at(f.path, f.position, line);
    if (result == 0) return true;
    // Result 1 is the ordinary end and passes silently; other errors are reported. The frame goes
    // in both cases.
    if (result != 1) error_line("Batch file missing");
    end_innermost_batch();
    return false;
}

std::string expand_batch_line(std::string_view line) {
    if (!in_batch()) return std::string(line);
    const BatchFrame& f = innermost();
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c != '%' || i + 1 >= line.size()) {
            if (c != '%') out += c;
            continue;
        }
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            // One digit is taken, so "%12" is argument 1 followed by "2".
            out += argument(f, next - '0');
            ++i;
        } else {
            size_t close = line.find('%', i + 1);
            if (close == std::string_view::npos) continue;  // a lone '%' is dropped
            std::string value;
            // For "%PATH%" `i` is 0 and `close` is 5, so the name is the 4 characters between
            // them.
            environment_get(upper(line.substr(i + 1, close - i - 1)), value);
            out += value;
            i = close;
        }
    }
    return out;
}

void batch_goto(std::string_view label) {
    if (!in_batch()) return;
    label = trim(label);
    if (!label.empty() && label[0] == ':') label.remove_prefix(1);
    BatchFrame& f = innermost();
    // The search starts at the top of the file, so labels above the GOTO are found too. The
    // frame's position stays untouched until a label matches; without a match the batch file ends.
    uint32_t position = 0;
    std::string line;
    while (read_line_at(f.path, position, line) == 0) {
        if (label_matches(line, label)) {
            f.position = position;
            return;
        }
    }
    error_line("Label not found");
    end_innermost_batch();
}

void batch_shift() {
    if (in_batch() && innermost().shift < 250) ++innermost().shift;
}

}  // namespace sim::shell
