// TEXTWIN: a small text program. Its window holds one child field that has
// the focus and shows the characters typed into it (TranslateMessage makes
// them from the key messages).
#include "pc/program.h"
#include "rt/string.h"
#include "winprogs/images.h"
#include "winprogs/program.h"

namespace winprogs {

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
    rt::mem_move(d.text[0], d.text[1], sizeof d.text - sizeof d.text[0]);
    rt::mem_set(d.text[FIELD_ROWS - 1], 0, sizeof d.text[0]);
}

void put_char(TextWinData& d, char c) {
    size_t len = rt::str_len(d.text[d.row]);
    if (c == '\b') {
        if (len > 0) d.text[d.row][len - 1] = 0;
    } else if (c == '\r') {
        new_line(d);
    } else if (uint8_t(c) >= ' ') {
        if (len >= LINE_MAX) new_line(d), len = 0;  // a full line goes on in the next
        d.text[d.row][len] = c;
    }
    InvalidateRect(d.field, NULL_FAR, TRUE);
    SetCaretPos(INT(rt::str_len(d.text[d.row])), d.row);
}

LRESULT field_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TextWinData& d = data();
    switch (msg) {
        case WM_CHAR: put_char(d, char(wParam)); return 0;
        case WM_SETFOCUS:
            CreateCaret(hwnd, 0, 1, 1);
            SetCaretPos(INT(rt::str_len(d.text[d.row])), d.row);
            ShowCaret(hwnd);
            return 0;
        case WM_KILLFOCUS: DestroyCaret(); return 0;
        case WM_PAINT: {
            const char* lines[FIELD_ROWS];
            for (int i = 0; i < FIELD_ROWS; ++i) lines[i] = d.text[i];
            paint_lines(hwnd, lines, FIELD_ROWS, FIELD_COLS);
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
            paint_lines(hwnd, lines, 1, FIELD_COLS);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int textwin_main(HINSTANCE hInstance, HINSTANCE, LPSTR, INT nCmdShow) {
    TextWinData& d = data();
    register_class("TEXTWIN", &pascal_thunk<&main_proc>, hInstance);
    register_class("TEXTFIELD", &pascal_thunk<&field_proc>, hInstance);
    d.main = create_window("TEXTWIN", "TEXTWIN", WS_OVERLAPPED | WS_CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0,
                           hInstance);
    if (!d.main) return 1;
    d.field = create_window("TEXTFIELD", "", WS_CHILD | WS_VISIBLE, 0, 1, FIELD_COLS, FIELD_ROWS, d.main, hInstance);
    ShowWindow(d.main, nCmdShow);
    SetFocus(d.field);
    return message_loop();
}

}  // namespace

const ModuleImage textwin_image{
    .name = "TEXTWIN",
    .description = "a small text program",
    .kind = ModuleKind::task,
    .win_main = &textwin_main,
    .data_size = sizeof(TextWinData),
};

}  // namespace winprogs
