// Far Pascal calls on the guest stack: the caller pushes, the callee's frame
// reads and removes (RETF n).
#include "pc/memory.h"
#include "sim/machine.h"
#include "win16/module.h"
#include "win16/session.h"

namespace win16 {

namespace {

void push_word(sim::Machine& m, uint16_t value) {
    pc::FarPtr sp = m.stack();
    sp.off = uint16_t(sp.off - 2);
    m.mem.write16(pc::linear(sp), value);
    m.set_stack(sp);
}

}  // namespace

uint32_t call_pascal_args(pc::FarPtr proc, const PascalArg* args, uint16_t count) {
    sim::Machine& m = sim::Machine::current();
    if (!m.find_entry(proc)) {
        ++m.stray_calls;
        return 0;
    }
    pc::FarPtr before = m.stack();
    for (uint16_t i = 0; i < count; ++i) {
        const PascalArg& a = args[i];
        if (a.bytes == 4) push_word(m, HIWORD(a.value));
        push_word(m, LOWORD(a.value));
    }
    push_word(m, 0);  // return address: segment
    push_word(m, 0);  // and offset
    pc::Regs r{};
    r.flags = m.flags_image();
    m.call_entry(proc, r);
    if (!(m.stack() == before)) {
        ++session(m).diagnostics().unbalanced_pascal_calls;
        m.set_stack(before);
    }
    return MAKELONG(r.ax, r.dx);
}

LRESULT call_window_proc(FARPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return LRESULT(call_pascal(proc, {word_arg(hwnd), word_arg(msg), word_arg(wParam), long_arg(uint32_t(lParam))}));
}

DWORD call_hook_proc(FARPROC proc, INT code, WPARAM wParam, LPARAM lParam) {
    return call_pascal(proc, {word_arg(uint16_t(code)), word_arg(wParam), long_arg(uint32_t(lParam))});
}

PascalFrame::PascalFrame(pc::Regs& r, uint16_t arg_bytes)
    : r_(r), frame_(sim::Machine::current().stack()), bytes_(arg_bytes), next_(0) {}

uint16_t PascalFrame::word() {
    next_ = uint16_t(next_ + 2);
    if (next_ > bytes_) return 0;
    return pc::peekw(frame_.seg, uint16_t(frame_.off + 4 + bytes_ - next_));
}

uint32_t PascalFrame::dword() {
    next_ = uint16_t(next_ + 4);
    if (next_ > bytes_) return 0;
    uint16_t at = uint16_t(frame_.off + 4 + bytes_ - next_);
    return MAKELONG(pc::peekw(frame_.seg, at), pc::peekw(frame_.seg, uint16_t(at + 2)));
}

void PascalFrame::ret(uint32_t result) {
    r_.ax = LOWORD(result);
    r_.dx = HIWORD(result);
    sim::Machine::current().set_stack(pc::FarPtr{uint16_t(frame_.off + 4 + bytes_), frame_.seg});
}

FarLocal::FarLocal(uint16_t bytes) : saved_(sim::Machine::current().stack()) {
    at_ = pc::FarPtr{uint16_t((saved_.off - bytes) & ~1u), saved_.seg};
    sim::Machine::current().set_stack(at_);
}

FarLocal::~FarLocal() { sim::Machine::current().set_stack(saved_); }

GuestString::GuestString(const std::string& s) : local_(uint16_t(s.size() + 1)) { write_far_string(ptr(), s); }

std::string read_far_string(pc::FarPtr p, size_t max) {
    std::string s;
    if (pc::is_null(p)) return s;
    for (size_t i = 0; i < max; ++i) {
        char c = char(pc::peekb(p.seg, uint16_t(p.off + i)));
        if (!c) break;
        s += c;
    }
    return s;
}

void write_far_string(pc::FarPtr p, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) pc::pokeb(p.seg, uint16_t(p.off + i), uint8_t(s[i]));
    pc::pokeb(p.seg, uint16_t(p.off + s.size()), 0);
}

}  // namespace win16
