// TEXTWIN: a small text program. Its window holds one child field that has
// the focus and shows the characters typed into it (TranslateMessage makes
// them from the key messages).
#include <cstring>

#include "pc/memory.h"
#include "pc/program.h"
#include "win16/module.h"
#include "win16/session_programs.h"

namespace win16 {

namespace {

constexpr INT WINDOW_X = 2, WINDOW_Y = 16, WINDOW_W = 40, WINDOW_H = 8;
constexpr int FIELD_ROWS = 5, FIELD_COLS = WINDOW_W - 2;
constexpr size_t LINE_MAX = FIELD_COLS - 1;  // the caret keeps a cell after the text

struct TextWinData {
    HWND main;
    HWND field;
    char text[FIELD_ROWS][FIELD_COLS + 1];
    int16_t row;
};

TextWinData& data() { return pc::globals_as<TextWinData>(); }

// The next row; on the last one the lines move up, so nothing typed is lost.
void new_line(TextWinData& d) {
    if (d.row + 1 < FIELD_ROWS) {
        ++d.row;
        return;
    }
    std::memmove(d.text[0], d.text[1], sizeof d.text - sizeof d.text[0]);
    std::memset(d.text[FIELD_ROWS - 1], 0, sizeof d.text[0]);
}

void put_char(TextWinData& d, char c) {
    size_t len = std::strlen(d.text[d.row]);
    if (c == '\b') {
        if (len > 0) d.text[d.row][len - 1] = 0;
    } else if (c == '\r') {
        new_line(d);
    } else if (uint8_t(c) >= ' ') {
        if (len >= LINE_MAX) new_line(d), len = 0;  // a full line goes on in the next
        d.text[d.row][len] = c;
    }
    InvalidateRect(d.field, NULL_FAR, TRUE);
    SetCaretPos(INT(std::strlen(d.text[d.row])), d.row);
}

void paint_lines(HWND hwnd, const char* const* lines, int n) {
    GuestLocal ps(sizeof(PAINTSTRUCT));
    HDC hdc = BeginPaint(hwnd, ps.ptr());
    for (int i = 0; i < n; ++i) {
        std::string line(lines[i]);
        line.resize(size_t(FIELD_COLS), ' ');
        GuestString text(line);
        TextOut(hdc, 0, INT(i), text, INT(line.size()));
    }
    EndPaint(hwnd, ps.ptr());
}

LRESULT field_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TextWinData& d = data();
    switch (msg) {
        case WM_CHAR: put_char(d, char(wParam)); return 0;
        case WM_SETFOCUS:
            CreateCaret(hwnd, 0, 1, 1);
            SetCaretPos(INT(std::strlen(d.text[d.row])), d.row);
            ShowCaret(hwnd);
            return 0;
        case WM_KILLFOCUS: DestroyCaret(); return 0;
        case WM_PAINT: {
            const char* lines[FIELD_ROWS];
            for (int i = 0; i < FIELD_ROWS; ++i) lines[i] = d.text[i];
            paint_lines(hwnd, lines, FIELD_ROWS);
            return 0;
        }
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT main_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TextWinData& d = data();
    switch (msg) {
        case WM_SETFOCUS:
            if (d.field) SetFocus(d.field);
            return 0;
        case WM_CHAR:  // typed at the window itself: into the field
            if (d.field) SendMessage(d.field, msg, wParam, lParam);
            return 0;
        case WM_PAINT: {
            const char* lines[] = {"Type here:"};
            paint_lines(hwnd, lines, 1);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void field_thunk(pc::Regs& r) { window_proc_frame(r, &field_proc); }
void main_thunk(pc::Regs& r) { window_proc_frame(r, &main_proc); }

int textwin_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT nCmdShow) {
    TextWinData& d = data();
    register_class("TEXTWIN", &main_thunk, hInstance);
    register_class("TEXTFIELD", &field_thunk, hInstance);
    GuestString cls("TEXTWIN"), title("TEXTWIN"), field_cls("TEXTFIELD"), empty("");
    d.main = CreateWindow(cls, title, WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0, 0,
                          hInstance, NULL_FAR);
    if (!d.main) return 1;
    d.field = CreateWindow(field_cls, empty, WS_CHILD | WS_VISIBLE, 0, 1, FIELD_COLS, FIELD_ROWS, d.main, 0,
                           hInstance, NULL_FAR);
    ShowWindow(d.main, nCmdShow);
    SetFocus(d.field);
    return message_loop();
}

}  // namespace

void register_textwin() { add_windows_program("TEXTWIN", &textwin_main, uint16_t(sizeof(TextWinData))); }

}  // namespace win16
