// Window placement in character cells, and the system's one caret.
#include "pc/memory.h"
#include "win16/system.h"

namespace win16 {

namespace {
void write_rect(pc::FarPtr at, const RECT& r) {
    if (!pc::is_null(at)) pc::far_write(at, &r, sizeof r);
}
}  // namespace

BOOL MoveWindow(HWND hwnd, INT x, INT y, INT nWidth, INT nHeight, BOOL bRepaint) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w || nWidth < 0 || nHeight < 0) return FALSE;
    w->x = x, w->y = y, w->width = nWidth, w->height = nHeight;
    if (bRepaint) w->invalid = true;
    s.dirty_ = true;
    return TRUE;
}

void GetWindowRect(HWND hwnd, pc::FarPtr lpRect) {
    if (Window* w = find(sys(), hwnd)) write_rect(lpRect, RECT{w->x, w->y, INT(w->x + w->width), INT(w->y + w->height)});
}

void GetClientRect(HWND hwnd, pc::FarPtr lpRect) {
    if (Window* w = find(sys(), hwnd)) write_rect(lpRect, RECT{0, 0, w->width, w->height});
}

void CreateCaret(HWND hwnd, HANDLE, INT, INT) {
    System& s = sys();
    if (!find(s, hwnd)) return;
    s.caret_ = CaretInfo{hwnd, 0, 0, false};
    s.dirty_ = true;
}

void DestroyCaret() {
    System& s = sys();
    s.caret_ = CaretInfo{};
    s.dirty_ = true;
}

void SetCaretPos(INT x, INT y) {
    System& s = sys();
    s.caret_.x = x, s.caret_.y = y;
    s.dirty_ = true;
}

void GetCaretPos(pc::FarPtr lpPoint) {
    System& s = sys();
    POINT p{s.caret_.x, s.caret_.y};
    if (!pc::is_null(lpPoint)) pc::far_write(lpPoint, &p, sizeof p);
}

void ShowCaret(HWND hwnd) {
    System& s = sys();
    if (s.caret_.hwnd && (!hwnd || hwnd == s.caret_.hwnd)) s.caret_.visible = true, s.dirty_ = true;
}

void HideCaret(HWND hwnd) {
    System& s = sys();
    if (s.caret_.hwnd && (!hwnd || hwnd == s.caret_.hwnd)) s.caret_.visible = false, s.dirty_ = true;
}

}  // namespace win16
