#include "winprogs/program.h"

#include "pc/memory.h"
#include "rt/string.h"

namespace winprogs {

namespace {

constexpr int LINE_MAX = 80;

}  // namespace

FarString::FarString(const char* text) : local_(uint16_t(rt::str_len(text) + 1)) {
    pc::far_write(local_.ptr(), text, uint16_t(rt::str_len(text) + 1));
}

ATOM register_class(const char* name, pc::Handler proc, HINSTANCE hInstance) {
    FarString class_name(name);
    FarLocal record(sizeof(WNDCLASS));
    WNDCLASS wc{};
    wc.lpfnWndProc = pc::make_entry(proc);
    wc.hInstance = hInstance;
    wc.lpszClassName = class_name;
    pc::far_write(record.ptr(), &wc, sizeof wc);
    return RegisterClass(record.ptr());
}

HWND create_window(const char* name, const char* title, DWORD style, INT x, INT y, INT width, INT height, HWND parent,
                   HINSTANCE hInstance) {
    FarString class_name(name), window_name(title);
    return CreateWindow(class_name, window_name, style, x, y, width, height, parent, 0, hInstance, NULL_FAR);
}

void paint_lines(HWND hwnd, const char* const* text, int rows, int width) {
    if (width > LINE_MAX) width = LINE_MAX;
    FarLocal ps(sizeof(PAINTSTRUCT));
    FarLocal line{uint16_t(width)};
    HDC hdc = BeginPaint(hwnd, ps.ptr());
    for (int i = 0; i < rows; ++i) {
        char padded[LINE_MAX];
        int n = text[i] ? int(rt::str_len(text[i])) : 0;
        if (n > width) n = width;
        rt::mem_copy(padded, text[i], size_t(n));
        rt::mem_set(padded + n, ' ', size_t(width - n));
        pc::far_write(line.ptr(), padded, uint16_t(width));
        TextOut(hdc, 0, INT(i), line.ptr(), INT(width));
    }
    EndPaint(hwnd, ps.ptr());
}

int message_loop() {
    FarLocal msg(sizeof(MSG));
    while (GetMessage(msg.ptr(), 0, 0, 0)) {
        TranslateMessage(msg.ptr());
        DispatchMessage(msg.ptr());
    }
    return int(read_msg(msg.ptr()).wParam);
}

}  // namespace winprogs
