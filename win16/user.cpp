// USER's window manager: classes, windows, z-order, activation, focus, enable
// state, window texts, FindWindow and the registered messages.
#include <algorithm>

#include "pc/memory.h"
#include "win16/system.h"

namespace win16 {

namespace {

constexpr size_t MAX_ATOMS = 0x4000;

bool is_top_level(const Window& w) { return !(w.style & WS_CHILD); }

HWND top_level_of(System& s, HWND h) {
    for (Window* w = find(s, h); w; w = find(s, w->parent))
        if (is_top_level(*w)) return w->hwnd;
    return 0;
}

bool is_inside(System& s, HWND h, HWND ancestor) {
    for (Window* w = find(s, h); w; w = find(s, w->parent))
        if (w->hwnd == ancestor) return true;
    return false;
}

void raise(System& s, HWND h) {
    std::erase(s.zorder, h);
    s.zorder.insert(s.zorder.begin(), h);
    s.dirty_ = true;
}

// The next top-level window that can be activated, after `after` in z-order.
HWND next_activatable(System& s, HWND after) {
    for (HWND h : s.zorder) {
        Window* w = find(s, h);
        if (h != after && w && w->visible && !(w->style & WS_DISABLED)) return h;
    }
    return 0;
}

void set_focus_to(System& s, HWND h) {
    HWND old = s.focus_;
    if (old == h) return;
    s.focus_ = h;
    s.dirty_ = true;
    if (old) send_to(s, old, WM_KILLFOCUS, h, 0);
    if (h && s.focus_ == h) send_to(s, h, WM_SETFOCUS, old, 0);
}

void activate(System& s, HWND h) {
    Window* w = find(s, h);
    if (!w) return;
    raise(s, h);
    if (s.active_ != h) {
        HWND old = s.active_;
        if (Window* o = find(s, old)) {
            if (s.focus_ && is_inside(s, s.focus_, old)) o->child_focus = s.focus_;
            s.active_ = 0;
            send_to(s, old, WM_ACTIVATE, WA_INACTIVE, 0);
            // The window losing the activation took it back (or gave it on) meanwhile: that stands.
            if (s.active_) return;
        }
        s.active_ = h;
        send_to(s, h, WM_ACTIVATE, WA_ACTIVE, LPARAM(old));
    }
    w = find(s, h);
    if (!w) return;
    if (w->iconic) {
        set_focus_to(s, 0);
    } else if (!s.focus_ || !is_inside(s, s.focus_, h)) {
        HWND f = find(s, w->child_focus) && is_inside(s, w->child_focus, h) ? w->child_focus : h;
        set_focus_to(s, f);
    }
}

// A window that goes (destroyed or hidden) with the focus inside it gives the
// focus to its parent; a top-level one leaves it to the next activation.
void focus_leaves(System& s, HWND going) {
    if (!s.focus_ || !is_inside(s, s.focus_, going)) return;
    Window* w = find(s, going);
    set_focus_to(s, w && !is_top_level(*w) && find(s, w->parent) ? w->parent : 0);
}

void activate_next(System& s, HWND leaving) {
    HWND next = next_activatable(s, leaving);
    if (next) {
        activate(s, next);
    } else {
        s.active_ = 0;
        set_focus_to(s, 0);
    }
}

// Takes a window and its children out of every table, without messages.
void forget(System& s, HWND h) {
    std::vector<HWND> children;
    for (auto& [c, w] : s.window_table)
        if (w.parent == h) children.push_back(c);
    for (HWND c : children) forget(s, c);
    std::erase(s.zorder, h);
    if (s.caret_.hwnd == h) s.caret_ = CaretInfo{};
    if (s.focus_ == h) s.focus_ = 0;
    if (s.active_ == h) s.active_ = 0;
    s.window_table.erase(h);
    s.dirty_ = true;
}

void send_destroy(System& s, HWND h) {
    send_to(s, h, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    for (auto& [c, w] : s.window_table)
        if (w.parent == h) children.push_back(c);
    for (HWND c : children) send_destroy(s, c);
}

// Tells the desktop of a top-level window that went, unless it was the launcher's own.
void notify_destroyed(const Window& w) {
    const DesktopHooks& d = desktop_hooks();
    if (!is_top_level(w) || !d.window_destroyed) return;
    if (w.task && w.task->module && w.task->module->name == upper(d.launcher)) return;
    d.window_destroyed(w.hwnd);
}

// The launcher's top-level window, where Ctrl+Esc goes as to the Task List.
HWND launcher_window(System& s) {
    const std::string launcher = upper(desktop_hooks().launcher);
    if (launcher.empty()) return 0;
    for (HWND h : s.zorder)
        if (Window* w = find(s, h); w && w->task && w->task->module && w->task->module->name == launcher) return h;
    return 0;
}

bool matches(const std::string& have, pc::FarPtr want) {
    return pc::is_null(want) || upper(have) == upper(read_far_string(want, 128));
}

}  // namespace

Window* find(System& s, HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = s.window_table.find(hwnd);
    return it == s.window_table.end() ? nullptr : &it->second;
}

void destroy_windows_of(System& s, Task& t) {
    std::vector<HWND> own;
    for (auto& [h, w] : s.window_table)
        if (w.task == &t && (is_top_level(w) || !find(s, w.parent) || find(s, w.parent)->task != &t)) own.push_back(h);
    bool was_active = false;
    for (HWND h : own) {
        if (!find(s, h)) continue;
        was_active = was_active || top_level_of(s, s.active_) == h;
        Window gone = *find(s, h);
        forget(s, h);
        notify_destroyed(gone);
    }
    if (was_active || !s.active_) activate_next(s, 0);
}

ATOM RegisterClass(pc::FarPtr lpWndClass) {
    System& s = sys();
    WNDCLASS wc{};
    pc::far_read(lpWndClass, &wc, sizeof wc);
    std::string name = upper(read_far_string(wc.lpszClassName, 64));
    if (name.empty()) return 0;
    for (const WindowClass& c : s.classes)
        if (c.name == name) return 0;
    s.classes.push_back(WindowClass{name, wc.lpfnWndProc, wc.hInstance, wc.style});
    return ATOM(0xC000 + s.classes.size());
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, INT x, INT y, INT nWidth, INT nHeight,
                  HWND hWndParent, HMENU, HINSTANCE, LPVOID) {
    System& s = sys();
    std::string cls = upper(read_far_string(lpClassName, 64));
    auto c = std::find_if(s.classes.begin(), s.classes.end(), [&](const WindowClass& k) { return k.name == cls; });
    if (c == s.classes.end()) return 0;
    if ((dwStyle & WS_CHILD) && !find(s, hWndParent)) return 0;
    Window w;
    w.hwnd = s.next_hwnd;
    s.next_hwnd = HWND(s.next_hwnd + 2);  // never reused in a session: stale handles stay invalid
    w.parent = (dwStyle & WS_CHILD) ? hWndParent : 0;
    w.task = s.current;
    w.class_name = read_far_string(lpClassName, 64);
    w.title = read_far_string(lpWindowName, 128);
    w.style = dwStyle & ~WS_VISIBLE;
    w.proc = c->proc;
    w.x = x == CW_USEDEFAULT ? 2 : x;
    w.y = y == CW_USEDEFAULT ? 2 : y;
    w.width = nWidth == CW_USEDEFAULT ? 40 : nWidth;
    w.height = nHeight == CW_USEDEFAULT ? 10 : nHeight;
    w.invalid = true;
    HWND h = w.hwnd;
    s.window_table[h] = std::move(w);
    if (!(dwStyle & WS_CHILD)) s.zorder.push_back(h);
    s.dirty_ = true;
    if (send_to(s, h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if ((dwStyle & WS_VISIBLE) && find(s, h)) ShowWindow(h, (dwStyle & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
    return find(s, h) ? h : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w) return FALSE;
    bool was_active = top_level_of(s, s.active_) == hwnd;
    focus_leaves(s, hwnd);
    send_destroy(s, hwnd);
    // Its task may have ended meanwhile (WM_DESTROY, WM_QUIT), taking the window along.
    if (Window* w = find(s, hwnd)) {
        Window gone = *w;
        forget(s, hwnd);
        notify_destroyed(gone);
    }
    if (was_active && !s.active_) activate_next(s, hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, INT nCmdShow) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w) return FALSE;
    BOOL was = w->visible ? TRUE : FALSE;
    s.dirty_ = true;
    w->invalid = true;
    bool top = is_top_level(*w);
    switch (nCmdShow) {
        case SW_HIDE:
            w->visible = false;
            focus_leaves(s, hwnd);
            if (top && s.active_ == hwnd) activate_next(s, hwnd);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            // An iconic window keeps the activation when it has it, but no focus.
            w->visible = true;
            w->iconic = true;
            if (top && (nCmdShow == SW_SHOWMINIMIZED || s.active_ == hwnd)) activate(s, hwnd);
            break;
        case SW_SHOWMINNOACTIVE:
            w->visible = true;
            w->iconic = true;
            if (s.active_ == hwnd) set_focus_to(s, 0);
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            w->visible = true;
            if (nCmdShow == SW_SHOWNOACTIVATE) w->iconic = false;
            break;
        default:  // SW_SHOWNORMAL, SW_SHOW, SW_SHOWMAXIMIZED, SW_RESTORE
            w->visible = true;
            w->iconic = false;
            if (top) activate(s, hwnd);
            else if (Window* p = find(s, w->parent); p && s.active_ == top_level_of(s, hwnd) && !s.focus_) set_focus_to(s, hwnd);
            break;
    }
    return was;
}

HWND SetFocus(HWND hwnd) {
    System& s = sys();
    HWND old = s.focus_;
    if (!hwnd) {
        set_focus_to(s, 0);
        return old;
    }
    Window* w = find(s, hwnd);
    if (!w) return 0;
    HWND top = top_level_of(s, hwnd);
    if (top != s.active_) activate(s, top);
    if (find(s, hwnd)) set_focus_to(s, hwnd);
    return old;
}

HWND GetFocus() { return sys().focus_; }
HWND GetActiveWindow() { return sys().active_; }

HWND SetActiveWindow(HWND hwnd) {
    System& s = sys();
    HWND old = s.active_;
    Window* w = find(s, hwnd);
    if (!w || !is_top_level(*w)) return 0;
    activate(s, hwnd);
    return old;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(sys(), hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(enable) == !was_disabled) return was_disabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    s.dirty_ = true;
    if (!enable && s.focus_ && is_inside(s, s.focus_, hwnd)) set_focus_to(s, 0);
    send_to(s, hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return was_disabled;
}

BOOL IsWindow(HWND hwnd) { return find(sys(), hwnd) ? TRUE : FALSE; }

BOOL IsIconic(HWND hwnd) {
    Window* w = find(sys(), hwnd);
    return w && w->iconic ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find(sys(), hwnd);
    return w && w->visible ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = find(sys(), hwnd);
    return w ? w->parent : 0;
}

HWND GetWindow(HWND hwnd, UINT wCmd) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w) return 0;
    std::vector<HWND> siblings;
    auto children_of = [&](HWND parent) {
        std::vector<HWND> out;
        for (auto& [h, c] : s.window_table)
            if (!is_top_level(c) && c.parent == parent) out.push_back(h);
        return out;
    };
    if (wCmd == GW_CHILD) {
        std::vector<HWND> children = children_of(hwnd);
        return children.empty() ? 0 : children.front();
    }
    siblings = is_top_level(*w) ? s.zorder : children_of(w->parent);
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (siblings.empty() || at == siblings.end()) return 0;
    switch (wCmd) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return at + 1 == siblings.end() ? 0 : *(at + 1);
        case GW_HWNDPREV: return at == siblings.begin() ? 0 : *(at - 1);
        default: return 0;
    }
}

HTASK GetWindowTask(HWND hwnd) {
    Window* w = find(sys(), hwnd);
    return w && w->task ? w->task->htask : 0;
}

void SetWindowText(HWND hwnd, LPCSTR lpString) {
    System& s = sys();
    if (Window* w = find(s, hwnd)) {
        w->title = read_far_string(lpString, 128);
        s.dirty_ = true;
    }
}

INT GetWindowText(HWND hwnd, LPSTR lpString, INT nMaxCount) {
    Window* w = find(sys(), hwnd);
    if (!w || nMaxCount <= 0) return 0;
    std::string t = w->title.substr(0, size_t(nMaxCount - 1));
    write_far_string(lpString, t);
    return INT(t.size());
}

HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    System& s = sys();
    for (HWND h : s.zorder) {
        Window* w = find(s, h);
        if (w && matches(w->class_name, lpClassName) && matches(w->title, lpWindowName)) return h;
    }
    return 0;
}

UINT RegisterWindowMessage(LPCSTR lpString) {
    System& s = sys();
    if (s.faults_.fail_register_window_message) return 0;
    std::string name = upper(read_far_string(lpString, 256));
    if (name.empty()) return 0;
    for (size_t i = 0; i < s.atoms.size(); ++i)
        if (s.atoms[i] == name) return UINT(WM_REGISTERED_FIRST + i);
    if (s.atoms.size() >= MAX_ATOMS) return 0;
    s.atoms.push_back(name);
    return UINT(WM_REGISTERED_FIRST + s.atoms.size() - 1);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    System& s = sys();
    switch (msg) {
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_PAINT:
            if (Window* w = find(s, hwnd)) w->invalid = false;
            return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE && (s.keys[VK_CONTROL] & 0x80)) {
                Window* w = find(s, launcher_window(s));
                if (w && w->visible && !(w->style & WS_DISABLED)) activate(s, w->hwnd);
            }
            return 0;
        case WM_SYSKEYDOWN:
            if ((lParam & LPARAM(KF_ALTDOWN)) && wParam == VK_F4) {
                PostMessage(top_level_of(s, hwnd), WM_CLOSE, 0, 0);
            } else if ((lParam & LPARAM(KF_ALTDOWN)) && (wParam == VK_TAB || wParam == VK_ESCAPE)) {
                HWND top = top_level_of(s, hwnd);
                // Alt+Tab brings the bottom window up; Alt+Esc sends the top one down.
                if (wParam == VK_ESCAPE) {
                    std::erase(s.zorder, top);
                    s.zorder.push_back(top);
                }
                for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
                    Window* w = find(s, *it);
                    if (*it != top && w && w->visible && !(w->style & WS_DISABLED)) {
                        activate(s, *it);
                        break;
                    }
                }
            }
            return 0;
        default: return 0;
    }
}

LRESULT call_proc(System& s, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find(s, hwnd);
    if (!w) return 0;
    if (pc::is_null(w->proc)) return DefWindowProc(hwnd, msg, wParam, lParam);
    return call_window_proc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL ExitWindows(DWORD, UINT) {
    System& s = sys();
    std::vector<HWND> tops = s.zorder;
    for (HWND h : tops)
        if (find(s, h) && send_to(s, h, WM_QUERYENDSESSION, 0, 0) == 0) return FALSE;
    s.exit_requested = true;
    // A task that ends Windows does not come back: the session unwinds it,
    // and nobody gets an answer to what it was serving.
    if (Task* t = s.current) {
        for (SentMessage* sm = t->serving; sm; sm = sm->outer) sm->abandoned = true;
        t->serving = nullptr;
    }
    while (Task* t = s.current) {
        serve_sent(s, *t);  // WM_ENDSESSION to its own windows
        wait_point(s, Wait::yield);
    }
    return TRUE;
}

}  // namespace win16

namespace win16 {

Task* input_owner(System& s) {
    while (!s.input.empty()) {
        Window* w = find(s, s.focus_ ? s.focus_ : s.active_);
        if (w && !(w->style & WS_DISABLED) && w->task && !w->task->ended) return w->task;
        s.input.pop_front();
        ++s.diag.discarded_input;
    }
    return nullptr;
}

}  // namespace win16
