/*
 * Sends the shell's text to DOS handles and lays out its columns and pages. Normal output and
 * error messages share one write loop and differ only in the handle. The padding and comma helpers
 * just build strings. The pager counts the screen rows it has filled and stays stopped after a
 * break at its prompt.
 */
#include "sim/shell/output.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/shell/breaks.h"

namespace sim::shell {

namespace {
void write_all(uint16_t handle, std::string_view text) {
    while (!text.empty()) {
        uint16_t chunk = text.size() > 1024 ? 1024 : uint16_t(text.size());
        uint16_t done = 0;
        // Success with nothing written, as on a full disk, must also end the loop, or it would
        // never finish.
        if (pc::dos_write(handle, text.data(), chunk, done) != 0 || done == 0) return;
        text.remove_prefix(done);
    }
}
}  // namespace

void out(std::string_view text) { write_all(pc::STDOUT, text); }

void out_line(std::string_view text) {
    out(text);
    out("\r\n");
}

void error_line(std::string_view text) {
    write_all(pc::STDERR, text);
    write_all(pc::STDERR, "\r\n");
}

std::string with_commas(uint32_t n) {
    std::string digits = std::to_string(n), result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 1234567 before the 2 and
        // the 5.
        if (i && (digits.size() - i) % 3 == 0) result += ',';
        result += digits[i];
    }
    return result;
}

std::string pad_right(std::string_view s, size_t width) {
    std::string r(s);
    if (r.size() < width) r.append(width - r.size(), ' ');
    return r;
}

std::string pad_left(std::string_view s, size_t width) {
    std::string r(s);
    if (r.size() < width) r.insert(0, width - r.size(), ' ');
    return r;
}

Pager::Pager(bool paused, std::string_view prompt) : paused_(paused), prompt_(prompt) {
    // The BIOS stores the number of rows less one, so 24 there means 25 rows and a page of 24.
    unsigned rows = unsigned(pc::bda_byte(pc::BDA_VIDEO_ROWS)) + 1, columns = pc::bda_byte(pc::BDA_VIDEO_COLUMNS);
    page_ = rows < 3 ? 24 : rows - 1;  // the prompt takes the last row
    columns_ = columns ? columns : 80;
}

bool Pager::line(std::string_view text) {
    if (stopped_) return false;
    unsigned takes = text.empty() ? 1 : unsigned((text.size() + columns_ - 1) / columns_);
    // On 80 columns an 81-character line takes two rows. The rows_ > 0 test lets a line taller
    // than a page through without a prompt on an empty page.
    if (paused_ && rows_ > 0 && rows_ + takes > page_) {
        out(prompt_);
        // Reads the keyboard itself, because standard input may be the very text being paged.
        if (!wait_for_key_or_break(KeyFrom::Keyboard)) return !(stopped_ = true);
        out_line();
        rows_ = 0;
    }
    out_line(text);
    rows_ += takes;
    return true;
}

}  // namespace sim::shell
