#include "app/lib/qmpc_view.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

constexpr const char* LINE_STYLE = "0;30;47";  // black on light grey, as the command line

// Moves `start` as little as needed to keep `at` within `shown` cells of `total`.
int follow(int start, int at, int shown, int total) {
    if (at < start) start = at;
    if (at >= start + shown) start = at - shown + 1;
    return std::clamp(start, 0, std::max(0, total - shown));
}

void put_line(Frame& f, int row, const std::string& text) {
    for (int c = 0; c < f.width; ++c) {
        size_t i = size_t(row) * f.width + c;
        char ch = c >= 1 && size_t(c - 1) < text.size() ? text[size_t(c - 1)] : ' ';
        f.cells[i] = Cell{std::string(1, (ch >= 0x20 && ch < 0x7F) ? ch : '?'), LINE_STYLE};
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines over the last rows of `f`, from row `first` on.
void put_lines(Frame& f, const std::vector<std::string>& lines) {
    int first = std::max(0, f.height - int(lines.size()));
    for (int r = first; r < f.height; ++r) put_line(f, r, lines[size_t(r - first)]);
    if (f.cursor_row >= first) f.cursor_visible = false;
}

// Below the screen when the terminal has room for every line, else over its last rows.
Frame with_bottom_lines(const Frame& pc, int rows, const std::string& text) {
    Frame f = pc;
    if (text.empty()) return f;
    std::vector<std::string> lines = lines_of(text);
    if (rows - pc.height >= int(lines.size())) {
        f.height = pc.height + int(lines.size());
        f.cells.resize(size_t(f.width) * f.height);
    }
    put_lines(f, lines);
    return f;
}

}  // namespace

std::string size_notice(const Frame& pc, int columns, int rows) {
    auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
    const std::string needs = "Needs " + size(pc.width, pc.height);
    const std::string forms[] = {needs + " (terminal is " + size(columns, rows) + "); the view follows the cursor",
                                 needs + " (terminal is " + size(columns, rows) + ")", needs, size(pc.width, pc.height)};
    for (const std::string& form : forms)
        if (int(form.size()) <= columns - 1) return form;
    return forms[3];
}

namespace {

// Copies `count` PC rows from `pc_row` on into the frame's rows from `row` on.
void copy_rows(Frame& f, const Frame& pc, const View& view, int row, int pc_row, int count) {
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < view.columns; ++c)
            f.cells[size_t(row + r) * f.width + c] = pc.cells[size_t(pc_row + r) * pc.width + view.left + c];
}

// Only one row short at full width (80x24): the PC's first row is the one
// that goes, which the view's moving shows well enough without a notice.
bool needs_notice(const Frame& pc, int columns, int rows) { return columns < pc.width || rows < pc.height - 1; }

}  // namespace

Frame view_frame(const Frame& pc, int columns, int rows, const std::string& bottom_line, View& view) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    view.partial = pc.width > columns || pc.height > rows;
    if (!view.partial) {
        view.top = view.left = 0;
        view.rows = pc.height;
        view.columns = pc.width;
        view.notice_rows = 0;
        view.last_row_pinned = false;
        return with_bottom_lines(pc, rows, bottom_line);
    }
    // The PC's last row (status lines, hints) stays on the terminal's last
    // row; a notice, when shown, takes the first; the rows between follow the
    // cursor over the PC's other rows.
    const int notice_rows = rows == 1 || needs_notice(pc, columns, rows) ? 1 : 0;
    const int pinned_rows = rows - notice_rows >= 1 ? 1 : 0;
    const int body_rows = std::min(pc.height - 1, rows - notice_rows - pinned_rows);
    const int last = pc.height - 1;
    view.rows = body_rows;
    view.columns = std::min(pc.width, columns);
    view.notice_rows = notice_rows;
    view.last_row_pinned = pinned_rows == 1;
    if (pc.cursor_visible) {
        int at = std::min(pc.cursor_row, last - 1);  // on the last row: the rows just above it
        view.top = follow(view.top, at, body_rows, last);
        view.left = follow(view.left, pc.cursor_col, view.columns, pc.width);
    }
    view.top = std::clamp(view.top, 0, std::max(0, last - body_rows));
    view.left = std::clamp(view.left, 0, std::max(0, pc.width - view.columns));
    Frame f;
    f.width = view.columns;
    f.height = notice_rows + body_rows + pinned_rows;
    f.cells.resize(size_t(f.width) * f.height);
    copy_rows(f, pc, view, notice_rows, view.top, body_rows);
    if (pinned_rows) copy_rows(f, pc, view, f.height - 1, last, 1);
    if (notice_rows) put_line(f, 0, size_notice(pc, columns, rows));
    bool on_last = pc.cursor_row == last && pinned_rows;
    f.cursor_row = on_last ? f.height - 1 : notice_rows + pc.cursor_row - view.top;
    f.cursor_col = pc.cursor_col - view.left;
    bool in_body = pc.cursor_row >= view.top && pc.cursor_row < view.top + body_rows;
    f.cursor_visible = pc.cursor_visible && (on_last || in_body) && f.cursor_col >= 0 && f.cursor_col < view.columns;
    if (!bottom_line.empty()) put_lines(f, lines_of(bottom_line));
    return f;
}

bool pc_cell_at(const View& view, const Frame& pc, int row, int column, int& pc_row, int& pc_column) {
    if (column < 0 || column >= view.columns || row < view.notice_rows) return false;
    int body_row = row - view.notice_rows;
    if (body_row < view.rows) pc_row = view.top + body_row;
    else if (view.last_row_pinned && body_row == view.rows) pc_row = pc.height - 1;
    else return false;
    pc_column = view.left + column;
    return true;
}

}  // namespace app
