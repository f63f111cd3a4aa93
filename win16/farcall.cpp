// Far Pascal calls on the guest stack: the caller pushes, the callee's frame
// reads and removes (RETF n).
#include <cstring>
#include <iterator>

#include "pc/memory.h"
#include "sim/machine.h"
#include "win16/module.h"
#include "win16/session.h"

namespace win16 {

namespace {

// Writes a call frame: the words in push order (arguments in source order,
// a 32-bit one high word first), then a null return address, below SS:SP.
// In one piece where the stack does not wrap (guest stacks lie in plain
// memory), else word by word.
[[gnu::always_inline]] inline void push_frame(sim::Machine& m, const uint16_t* pushed, size_t n) {
    pc::FarPtr sp = m.stack();
    uint16_t total = uint16_t(2 * n + 4);
    if (sp.off >= total && pc::linear(sp) >= total) {
        sp.off = uint16_t(sp.off - total);
        uint8_t* p = m.mem.at(pc::linear(sp)) + total;
        for (size_t i = 0; i < n; ++i) {
            p -= 2;
            p[0] = uint8_t(pushed[i]), p[1] = uint8_t(pushed[i] >> 8);
        }
        std::memset(p - 4, 0, 4);
    } else {
        for (size_t i = 0; i < n + 2; ++i) {
            sp.off = uint16_t(sp.off - 2);
            m.mem.write16(pc::linear(sp), i < n ? pushed[i] : 0);
        }
    }
    m.set_stack(sp);
}

// The same for a frame known at compile time: its bytes, lowest address
// first (the null return address, then the words in reverse push order),
// copied in one piece.
template <size_t N>
[[gnu::always_inline]] inline void push_words(sim::Machine& m, const uint16_t (&pushed)[N]) {
    pc::FarPtr sp = m.stack();
    constexpr uint16_t total = uint16_t(2 * N + 4);
    if (sp.off < total || pc::linear(sp) < total) return push_frame(m, pushed, N);
    uint8_t bytes[total] = {};
    for (size_t i = 0; i < N; ++i) {
        bytes[total - 2 - 2 * i] = uint8_t(pushed[i]);
        bytes[total - 1 - 2 * i] = uint8_t(pushed[i] >> 8);
    }
    sp.off = uint16_t(sp.off - total);
    std::memcpy(m.mem.at(pc::linear(sp)), bytes, total);
    m.set_stack(sp);
}

// Runs the entry on the frame just pushed; SS:SP is `before` again afterwards.
[[gnu::always_inline]] inline uint32_t run_frame(sim::Machine& m, pc::FarPtr proc, pc::FarPtr before) {
    pc::Regs r{};
    r.flags = m.flags_image();
    if (!m.call_entry(proc, r)) [[unlikely]] {  // nothing there: a stray call giving 0
        m.set_stack(before);
        return 0;
    }
    if (!(m.stack() == before)) [[unlikely]] {
        ++session(m).diagnostics().unbalanced_pascal_calls;
        m.set_stack(before);
    }
    return MAKELONG(r.ax, r.dx);
}

template <size_t N>
uint32_t call_words(pc::FarPtr proc, const uint16_t (&pushed)[N]) {
    sim::Machine& m = sim::Machine::current();
    pc::FarPtr before = m.stack();
    push_words(m, pushed);
    return run_frame(m, proc, before);
}

}  // namespace

uint32_t call_pascal_args(pc::FarPtr proc, const PascalArg* args, uint16_t count) {
    sim::Machine& m = sim::Machine::current();
    uint16_t pushed[64];
    size_t n = 0;
    for (uint16_t i = 0; i < count && n + 2 <= std::size(pushed); ++i) {
        if (args[i].bytes == 4) pushed[n++] = HIWORD(args[i].value);
        pushed[n++] = LOWORD(args[i].value);
    }
    pc::FarPtr before = m.stack();
    push_frame(m, pushed, n);
    return run_frame(m, proc, before);
}

LRESULT call_window_proc(FARPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return LRESULT(call_words(proc, {hwnd, uint16_t(msg), wParam, HIWORD(uint32_t(lParam)), LOWORD(uint32_t(lParam))}));
}

DWORD call_hook_proc(FARPROC proc, INT code, WPARAM wParam, LPARAM lParam) {
    return call_words(proc, {uint16_t(code), wParam, HIWORD(uint32_t(lParam)), LOWORD(uint32_t(lParam))});
}

PascalFrame::PascalFrame(pc::Regs& r, uint16_t arg_bytes) : r_(r), bytes_(arg_bytes), next_(0) {
    sim::Machine& m = sim::Machine::current();
    frame_ = m.stack();
    uint32_t at = pc::linear(frame_) + 4;
    if (frame_.off + 4u + bytes_ <= 0x10000u && at + bytes_ <= sim::MEMORY_SIZE) args_ = m.mem.at(at);
}

uint16_t PascalFrame::wrapped_word(uint16_t at) const {
    return pc::peekw(frame_.seg, uint16_t(frame_.off + 4 + at));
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
