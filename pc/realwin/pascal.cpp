// Far Pascal calls on real Windows: the callee's frame (the arguments lie on
// the caller's stack at ES:BX of the handler's registers, the first highest),
// calls through far pointers, and records on a stack of far locals.
#include "pc/memory.h"
#include "pc/realwin/realwin.h"

namespace win16 {

PascalFrame::PascalFrame(pc::Regs& r, uint16_t arg_bytes) : r_(r), frame_{r.bx, r.es}, bytes_(arg_bytes), next_(0) {}

// The arguments lie on the caller's stack, reached by far pointer (frame_
// is where they start here, args_ stays null).
uint16_t PascalFrame::wrapped_word(uint16_t at) const { return pc::peekw(frame_.seg, uint16_t(frame_.off + at)); }

void PascalFrame::ret(uint32_t result) {
    r_.ax = uint16_t(result);
    r_.dx = uint16_t(result >> 16);
    r_.cx = bytes_;
}

uint32_t call_pascal_args(pc::FarPtr proc, const PascalArg* args, uint16_t count) {
    if (pc::is_null(proc)) return 0;
    realwin::Pusher p;
    for (uint16_t i = 0; i < count; ++i) {
        if (args[i].bytes == 4) p.add(uint32_t(args[i].value));
        else p.add(uint16_t(args[i].value));
    }
    return realwin::realwin_far_call(realwin::far_to_target(proc), p.w, p.n);
}

}  // namespace win16

namespace {

// Far locals live in DGROUP, made and ended in LIFO order like the frames
// they belong to; a library's are shared by the calls that nest in it.
constexpr uint16_t FAR_LOCAL_BYTES = 2048;
alignas(2) char far_locals[FAR_LOCAL_BYTES];
uint16_t far_local_used;

}  // namespace

namespace win16 {

FarLocal::FarLocal(uint16_t bytes) : saved_{far_local_used, 0}, at_{0, 0} {
    uint16_t rounded = uint16_t((bytes + 1) & ~1u);
    if (rounded > FAR_LOCAL_BYTES - far_local_used) return;  // no room: a null pointer
    at_ = realwin::far_data(far_locals + far_local_used);
    far_local_used = uint16_t(far_local_used + rounded);
}

FarLocal::~FarLocal() { far_local_used = saved_.off; }

}  // namespace win16
