// The desktop compositor: draws the top-level windows bottom to top, each
// framed (double lines for the active one) with its text and its children's.
#include "win16/screen.h"

#include <algorithm>
#include <string>

#include "pc/bios.h"
#include "pc/memory.h"

namespace win16 {

namespace {

constexpr uint16_t VIDEO_SEG = 0xB800;
constexpr uint8_t SHADE = 0xB0;

struct Frame {
    uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr Frame SINGLE{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr Frame DOUBLE{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

class Canvas {
public:
    explicit Canvas(ScreenPicture& p) : p_(p) {}
    void put(int row, int col, uint8_t ch, uint8_t attr) {
        if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
        p_[size_t(row)][size_t(col)] = uint16_t(attr << 8 | ch);
    }
    void text(int row, int col, const std::string& s, int width, uint8_t attr) {
        for (int i = 0; i < width && i < int(s.size()); ++i) put(row, col + i, uint8_t(s[size_t(i)]), attr);
    }
    void fill(int row, int col, int width, uint8_t ch, uint8_t attr) {
        for (int i = 0; i < width; ++i) put(row, col + i, ch, attr);
    }

private:
    ScreenPicture& p_;
};

uint8_t attr_of(const WindowInfo& w, HWND active) {
    if (!w.enabled) return ATTR_DISABLED;
    return w.hwnd == active ? ATTR_ACTIVE : ATTR_WINDOW;
}

void draw_frame(Canvas& c, const WindowInfo& w, const Frame& f, uint8_t attr) {
    int right = w.x + w.width - 1, bottom = w.y + w.height - 1;
    c.put(w.y, w.x, f.top_left, attr);
    c.fill(w.y, w.x + 1, w.width - 2, f.horizontal, attr);
    c.put(w.y, right, f.top_right, attr);
    for (int row = w.y + 1; row < bottom; ++row) {
        c.put(row, w.x, f.vertical, attr);
        c.fill(row, w.x + 1, w.width - 2, ' ', attr);
        c.put(row, right, f.vertical, attr);
    }
    c.put(bottom, w.x, f.bottom_left, attr);
    c.fill(bottom, w.x + 1, w.width - 2, f.horizontal, attr);
    c.put(bottom, right, f.bottom_right, attr);
    if (!w.title.empty() && w.width > 6) c.text(w.y, w.x + 2, " " + w.title + " ", w.width - 4, attr);
}

// The client area: inside the frame.
struct Client {
    int row, col, width, height;
};
Client client_of(const WindowInfo& w) { return {w.y + 1, w.x + 1, w.width - 2, w.height - 2}; }

void draw_lines(Canvas& c, const std::vector<std::string>& lines, Client at, uint8_t attr) {
    for (int i = 0; i < at.height && i < int(lines.size()); ++i)
        c.text(at.row + i, at.col, lines[size_t(i)], at.width, attr);
}

Caret end_of_text(const std::vector<std::string>& lines, Client at) {
    int last = 0;
    for (int i = 0; i < int(lines.size()) && i < at.height; ++i)
        if (!lines[size_t(i)].empty()) last = i;
    int len = lines.empty() ? 0 : int(lines[size_t(last)].find_last_not_of(' ') + 1);
    return {at.row + last, at.col + std::min(len, std::max(at.width - 1, 0))};
}

const WindowInfo* find(const std::vector<WindowInfo>& list, HWND h) {
    for (const WindowInfo& w : list)
        if (w.hwnd == h) return &w;
    return nullptr;
}

}  // namespace

ScreenPicture draw_desktop(const DesktopView& view, std::optional<Caret>& cursor) {
    ScreenPicture p;
    for (auto& row : p) row.fill(uint16_t(ATTR_DESKTOP << 8 | SHADE));
    Canvas c(p);
    cursor.reset();
    std::optional<Caret> at_caret;
    auto caret_in = [&](HWND h, Client client) {
        if (view.caret.visible && view.caret.hwnd == h) at_caret = Caret{client.row + view.caret.y, client.col + view.caret.x};
    };
    int icon_col = 1;
    for (auto it = view.top_level.rbegin(); it != view.top_level.rend(); ++it) {
        const WindowInfo& w = *it;
        if (!w.visible) continue;
        uint8_t attr = attr_of(w, view.active);
        if (w.iconic) {
            std::string icon = "[" + w.title + "]";
            c.text(SCREEN_ROWS - 1, icon_col, icon, SCREEN_COLS - icon_col, attr);
            icon_col += int(icon.size()) + 1;
            continue;
        }
        if (w.width < 2 || w.height < 2) continue;
        draw_frame(c, w, w.hwnd == view.active ? DOUBLE : SINGLE, attr);
        Client client = client_of(w);
        draw_lines(c, w.lines, client, attr);
        if (w.hwnd == view.focus) cursor = end_of_text(w.lines, client);
        caret_in(w.hwnd, client);
        for (const WindowInfo& child : view.children) {
            if (child.parent != w.hwnd || !child.visible) continue;
            Client inner{client.row + child.y, client.col + child.x, std::min<int>(child.width, client.width - child.x),
                         std::min<int>(child.height, client.height - child.y)};
            draw_lines(c, child.lines, inner, attr);
            if (child.hwnd == view.focus) cursor = end_of_text(child.lines, inner);
            caret_in(child.hwnd, inner);
        }
    }
    if (at_caret) cursor = at_caret;
    return p;
}

void show_picture(const ScreenPicture& picture, const std::optional<Caret>& cursor) {
    for (int row = 0; row < SCREEN_ROWS; ++row)
        pc::far_write(pc::FarPtr{uint16_t(row * SCREEN_COLS * 2), VIDEO_SEG}, picture[size_t(row)].data(),
                      SCREEN_COLS * 2);
    if (cursor) pc::bios_set_cursor(0, uint8_t(cursor->row), uint8_t(cursor->col));
    else pc::bios_set_cursor(0, SCREEN_ROWS, 0);  // off the screen
}

DesktopView view_of(const Session& s) {
    DesktopView v;
    for (HWND h : s.z_order())
        if (auto w = s.window(h)) v.top_level.push_back(*w);
    for (HWND h : s.windows()) {
        auto w = s.window(h);
        if (w && w->parent && find(v.top_level, w->parent)) v.children.push_back(*w);
    }
    v.active = s.active();
    v.focus = s.focus();
    v.caret = s.caret();
    return v;
}

std::string picture_row(const ScreenPicture& p, int row) {
    std::string s;
    for (uint16_t cell : p[size_t(row)]) s += char(cell & 0xFF);
    return s;
}

}  // namespace win16
