// What the desktop's window procedure and message loop use.
#include "win16/session_programs.h"

#include "pc/cpu.h"
#include "pc/memory.h"
#include "win16/module.h"

namespace win16 {

void window_proc_frame(pc::Regs& r, WindowProc proc) {
    PascalFrame f(r, 10);
    HWND hwnd = f.word();
    UINT msg = f.word();
    WPARAM wParam = f.word();
    LPARAM lParam = f.long_value();
    f.ret(uint32_t(proc(hwnd, msg, wParam, lParam)));
}

ATOM register_class(const std::string& name, pc::Handler thunk, HINSTANCE hInstance) {
    GuestString class_name(name);
    GuestLocal mem(sizeof(WNDCLASS));
    WNDCLASS wc{};
    wc.lpfnWndProc = pc::make_entry(thunk);
    wc.hInstance = hInstance;
    wc.lpszClassName = class_name;
    pc::far_write(mem.ptr(), &wc, sizeof wc);
    return RegisterClass(mem.ptr());
}

int message_loop() {
    GuestLocal msg(sizeof(MSG));
    while (GetMessage(msg.ptr(), 0, 0, 0)) {
        TranslateMessage(msg.ptr());
        DispatchMessage(msg.ptr());
    }
    return int(read_msg(msg.ptr()).wParam);
}

void register_session_programs() { register_desktop(); }

}  // namespace win16
