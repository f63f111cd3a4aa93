// Message queues: PostMessage, SendMessage across tasks, GetMessage and
// PeekMessage with the WH_GETMESSAGE chain, TranslateMessage, DispatchMessage,
// painting and timers.
#include <algorithm>

#include "pc/memory.h"
#include "win16/system.h"

namespace win16 {

namespace {

bool in_range(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

bool for_window(System& s, HWND msg_hwnd, HWND filter) {
    if (!filter) return true;
    for (Window* w = find(s, msg_hwnd); w; w = find(s, w->parent))
        if (w->hwnd == filter) return true;
    return false;
}

MSG key_message(System& s, const KeyEvent& e) {
    HWND target = s.focus_ ? s.focus_ : s.active_;
    bool sys_key = !s.focus_ || (e.lparam & KF_ALTDOWN) || e.vk == VK_F10;
    UINT msg = e.message;
    if (sys_key) msg = e.message == WM_KEYDOWN ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    return MSG{target, msg, WPARAM(e.vk), LPARAM(e.lparam), e.time, {0, 0}};
}

Window* invalid_window_of(System& s, Task& t, HWND filter) {
    for (auto& [h, w] : s.window_table)
        if (w.task == &t && w.invalid && w.visible && for_window(s, h, filter)) return &w;
    return nullptr;
}

// Windows counts a timer's period in whole timer ticks of 55 ms, rounded up,
// at least one; it falls due at a tick, so a 55 ms timer fires at every tick.
constexpr UINT MS_PER_TICK = 55;
sim::Clock timer_ticks(UINT ms) { return ms <= MS_PER_TICK ? 1 : (sim::Clock(ms) + MS_PER_TICK - 1) / MS_PER_TICK; }
sim::Clock next_due(System& s, sim::Clock period) {
    return s.m.now() / sim::CLOCKS_PER_TICK * sim::CLOCKS_PER_TICK + period;
}

Timer* due_timer_of(System& s, Task& t) {
    for (Timer& tm : t.timers)
        if (tm.due <= s.m.now()) return &tm;
    return nullptr;
}

// The next message for `t`, in the order Windows takes them: posted messages,
// WM_QUIT, hardware input, WM_PAINT, WM_TIMER.
bool retrieve(System& s, Task& t, HWND filter, UINT min, UINT max, bool remove, MSG& out) {
    serve_sent(s, t);
    for (auto it = t.posted.begin(); it != t.posted.end(); ++it) {
        if (!for_window(s, it->hwnd, filter) && !(it->hwnd == 0 && !filter)) continue;
        if (!in_range(it->message, min, max)) continue;
        out = *it;
        if (remove && it == t.posted.begin()) t.posted.pop_front();
        else if (remove) t.posted.erase(it);
        return true;
    }
    if (t.quit && in_range(WM_QUIT, min, max)) {
        out = MSG{0, WM_QUIT, WPARAM(t.quit_code), 0, sys().tick_count(), {0, 0}};
        if (remove) t.quit = false;
        return true;
    }
    if (input_owner(s) == &t) {
        MSG k = key_message(s, s.input.front());
        if (for_window(s, k.hwnd, filter) && in_range(k.message, min, max)) {
            out = k;
            if (remove) {
                update_key_state(s, s.input.front());
                s.input.pop_front();
                s.m.note_activity();
            }
            return true;
        }
    }
    if (Window* w = invalid_window_of(s, t, filter); w && in_range(WM_PAINT, min, max)) {
        out = MSG{w->hwnd, WM_PAINT, 0, 0, s.tick_count(), {0, 0}};
        return true;
    }
    if (Timer* tm = due_timer_of(s, t); tm && in_range(WM_TIMER, min, max) && for_window(s, tm->hwnd, filter)) {
        out = MSG{tm->hwnd, WM_TIMER, WPARAM(tm->id), LPARAM(far_to_dword(tm->proc)), s.tick_count(), {0, 0}};
        if (remove) tm->due = next_due(s, tm->period);
        return true;
    }
    return false;
}

// Hands the message to the hook chain in an 18-byte record on the retrieving
// task's stack, then to the caller as the hooks left it.
void deliver(System& s, Task& t, const MSG& msg, pc::FarPtr lpMsg, UINT flags) {
    GuestLocal record(sizeof(MSG));
    write_msg(record.ptr(), msg);
    call_getmessage_hooks(s, record.ptr(), flags);
    MSG seen = read_msg(record.ptr());
    t.last_time = seen.time;
    write_msg(lpMsg, seen);
}

BOOL post(System& s, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Task* owner = nullptr;
    if (hwnd == 0) {
        owner = s.current;
    } else if (Window* w = find(s, hwnd)) {
        owner = w->task;
    }
    if (!owner || owner->ended) return FALSE;
    if (owner->posted.size() >= owner->capacity) {
        ++s.diag.refused_posts;
        return FALSE;
    }
    owner->posted.push_back(MSG{hwnd, msg, wParam, lParam, s.tick_count(), {0, 0}});
    return TRUE;
}

// A message sent to another task, queued there for as long as the sender
// waits; a sender unwound meanwhile (session end) takes it out again.
class Waiting {
public:
    Waiting(Task* receiver, Task* sender, SentMessage* sm) : receiver_(receiver), sender_(sender), sm_(sm) {
        receiver_->sent.push_back(sm_);
        if (sender_) outer_ = sender_->awaiting, sender_->awaiting = sm_;
    }
    ~Waiting() {
        std::erase(receiver_->sent, sm_);
        // A receiver still serving it (the sender is unwound first) must not
        // reach it later through its chain of messages being served.
        for (SentMessage** at = &receiver_->serving; *at; at = &(*at)->outer)
            if (*at == sm_) {
                *at = sm_->outer;
                break;
            }
        if (sender_) sender_->awaiting = outer_;
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    Task* receiver_;
    Task* sender_;
    TaskPin pin_{receiver_};
    SentMessage* sm_;
    SentMessage* outer_ = nullptr;
};

}  // namespace

bool paint_pending(System& s, Task& t) { return invalid_window_of(s, t, t.filter_hwnd) != nullptr; }
bool timer_due(System& s, Task& t) { return due_timer_of(s, t) != nullptr; }

bool has_message_for(System& s, Task& t) {
    MSG ignored;
    if (!t.sent.empty()) return true;
    return retrieve(s, t, t.filter_hwnd, t.filter_min, t.filter_max, false, ignored);
}

void serve_sent(System& s, Task& t) {
    while (!t.sent.empty()) {
        SentMessage* sm = t.sent.front();
        t.sent.pop_front();
        sm->outer = t.serving;
        t.serving = sm;
        LRESULT result = call_proc(s, sm->hwnd, sm->message, sm->wParam, sm->lParam);
        t.serving = sm->outer;
        answer(s, *sm, result);
    }
}

void answer(System& s, SentMessage& sm, LRESULT result) {
    sm.result = result;
    sm.done = true;
    if (sm.sender && !sm.sender->ended) s.directed.push_back(sm.sender);
}

LRESULT send_to(System& s, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find(s, hwnd);
    if (!w) return 0;
    Task* owner = w->task;
    if (!owner || owner == s.current) return call_proc(s, hwnd, msg, wParam, lParam);
    SentMessage sm{hwnd, msg, wParam, lParam};
    sm.sender = s.current;
    Task* me = s.current;
    Waiting waiting(owner, me, &sm);
    s.directed.push_front(owner);
    while (!sm.done && !owner->ended) {
        if (me) serve_sent(s, *me);
        if (sm.done) break;
        wait_point(s, Wait::reply);
        // The system itself stops waiting for a procedure that ended Windows,
        // so that it gets back to its loop and ends the session.
        if (!me && sm.abandoned) break;
    }
    return sm.done ? sm.result : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    System& s = sys();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops = s.zorder;
        for (HWND h : tops) send_to(s, h, msg, wParam, lParam);
        return 0;
    }
    return send_to(s, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    System& s = sys();
    if (hwnd != HWND_BROADCAST) return post(s, hwnd, msg, wParam, lParam);
    for (HWND h : s.zorder) post(s, h, msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(INT nExitCode) {
    if (Task* t = sys().current) {
        t->quit = true;
        t->quit_code = nExitCode;
    }
}

BOOL GetMessage(pc::FarPtr lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    System& s = sys();
    Task* t = s.current;
    if (!t) return FALSE;
    for (;;) {
        MSG msg;
        if (retrieve(s, *t, hwnd, wMsgFilterMin, wMsgFilterMax, true, msg)) {
            deliver(s, *t, msg, lpMsg, PM_REMOVE);
            return msg.message == WM_QUIT ? FALSE : TRUE;
        }
        t->filter_hwnd = hwnd, t->filter_min = wMsgFilterMin, t->filter_max = wMsgFilterMax;
        wait_point(s, Wait::message);
        t->filter_hwnd = 0, t->filter_min = 0, t->filter_max = 0;
    }
}

BOOL PeekMessage(pc::FarPtr lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    System& s = sys();
    Task* t = s.current;
    if (!t) return FALSE;
    MSG msg;
    if (retrieve(s, *t, hwnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, msg)) {
        deliver(s, *t, msg, lpMsg, wRemoveMsg);
        return TRUE;
    }
    if (!(wRemoveMsg & PM_NOYIELD)) wait_point(s, Wait::yield);
    return FALSE;
}

void WaitMessage() {
    System& s = sys();
    Task* t = s.current;
    if (!t || has_message_for(s, *t)) return;
    wait_point(s, Wait::message);
}

DWORD GetMessageTime() {
    Task* t = sys().current;
    return t ? t->last_time : 0;
}

BOOL TranslateMessage(pc::FarPtr lpMsg) {
    System& s = sys();
    MSG msg = read_msg(lpMsg);
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return FALSE;
    MSG ch;
    if (!translate_key(s, msg.wParam, msg.message == WM_SYSKEYDOWN, ch)) return FALSE;
    Window* w = find(s, msg.hwnd);
    Task* owner = w && w->task ? w->task : s.current;
    if (!owner) return FALSE;
    ch.hwnd = msg.hwnd;
    ch.lParam = msg.lParam;
    ch.time = msg.time;
    owner->posted.push_front(ch);  // retrieved next, even from a full queue
    return TRUE;
}

LONG DispatchMessage(pc::FarPtr lpMsg) {
    System& s = sys();
    MSG msg = read_msg(lpMsg);
    if (msg.message == WM_TIMER && msg.lParam != 0)
        return LONG(call_pascal(dword_to_far(DWORD(msg.lParam)),
                                {word_arg(msg.hwnd), word_arg(WM_TIMER), word_arg(msg.wParam), long_arg(s.tick_count())}));
    return call_proc(s, msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void InvalidateRect(HWND hwnd, pc::FarPtr, BOOL) {
    System& s = sys();
    if (Window* w = find(s, hwnd)) {
        w->invalid = true;
        s.dirty_ = true;
    }
}

void UpdateWindow(HWND hwnd) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (w && w->invalid && w->visible) send_to(s, hwnd, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND hwnd, pc::FarPtr lpPaint) {
    System& s = sys();
    Window* w = find(s, hwnd);
    if (!w) return 0;
    PAINTSTRUCT ps{};
    ps.hdc = hwnd;
    ps.fErase = w->invalid ? TRUE : FALSE;
    ps.rcPaint = RECT{0, 0, w->width, w->height};
    w->invalid = false;
    w->in_paint = true;
    if (!pc::is_null(lpPaint)) pc::far_write(lpPaint, &ps, sizeof ps);
    return hwnd;
}

void EndPaint(HWND hwnd, pc::FarPtr) {
    System& s = sys();
    if (Window* w = find(s, hwnd)) w->in_paint = false;
    s.dirty_ = true;
}

BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR lpString, INT nCount) {
    System& s = sys();
    Window* w = find(s, hdc);
    if (!w || x < 0 || y < 0 || nCount < 0) return FALSE;
    std::string text = read_far_string(lpString, size_t(nCount)).substr(0, size_t(nCount));
    if (w->lines.size() <= size_t(y)) w->lines.resize(size_t(y) + 1);
    std::string& line = w->lines[size_t(y)];
    if (line.size() < size_t(x) + text.size()) line.resize(size_t(x) + text.size(), ' ');
    line.replace(size_t(x), text.size(), text);
    s.dirty_ = true;
    return TRUE;
}

UINT SetTimer(HWND hwnd, UINT nIDEvent, UINT uElapse, FARPROC lpTimerFunc) {
    System& s = sys();
    Window* w = find(s, hwnd);
    Task* owner = w ? w->task : s.current;
    if (!owner || (hwnd && !w)) return 0;
    sim::Clock period = timer_ticks(uElapse) * sim::CLOCKS_PER_TICK;
    std::erase_if(owner->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == nIDEvent; });
    owner->timers.push_back(Timer{hwnd, nIDEvent, period, next_due(s, period), lpTimerFunc});
    return nIDEvent ? nIDEvent : 1;
}

BOOL KillTimer(HWND hwnd, UINT nIDEvent) {
    System& s = sys();
    Window* w = find(s, hwnd);
    Task* owner = w ? w->task : s.current;
    if (!owner) return FALSE;
    size_t n = std::erase_if(owner->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == nIDEvent; });
    return n ? TRUE : FALSE;
}

}  // namespace win16
