/*
 * Switches between the host's context and a body that runs on its own mmap'd stack. The
 * constructor prepares a context that enters trampoline(); the first resume() starts the body, and
 * each later one continues it after its last yield(). Each switch is bracketed by start_switch and
 * finish_switch, which report the stack change to AddressSanitizer and do nothing in other builds.
 */
#include "sim/fiber.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_ASAN 1
#endif
#endif

#ifdef SIM_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim {

namespace {
void start_switch(void** fake_save, const void* bottom, size_t size) {
#ifdef SIM_ASAN
    __sanitizer_start_switch_fiber(fake_save, bottom, size);
#else
    (void)fake_save, (void)bottom, (void)size;
#endif
}
void finish_switch(void* fake_save, const void** old_bottom, size_t* old_size) {
#ifdef SIM_ASAN
    __sanitizer_finish_switch_fiber(fake_save, old_bottom, old_size);
#else
    (void)fake_save, (void)old_bottom, (void)old_size;
#endif
}
}  // namespace

Fiber::Fiber(std::function<void()> body, size_t stack_size) : body_(std::move(body)), stack_size_(stack_size) {
    stack_ = mmap(nullptr, stack_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (stack_ == MAP_FAILED) std::abort();
    getcontext(&fiber_ctx_);
    fiber_ctx_.uc_stack.ss_sp = stack_;
    fiber_ctx_.uc_stack.ss_size = stack_size_;
    fiber_ctx_.uc_link = nullptr;
    auto self = reinterpret_cast<uintptr_t>(this);
    // makecontext passes int-sized arguments, so the object's address travels as two 32-bit
    // halves: 0x7F1234567890 becomes lo 0x34567890 and hi 0x7F12, which trampoline() joins again.
    makecontext(&fiber_ctx_, reinterpret_cast<void (*)()>(&Fiber::trampoline), 2, unsigned(self & 0xFFFFFFFFu),
                unsigned(uint64_t(self) >> 32));
}

Fiber::~Fiber() {
#ifdef SIM_ASAN
    // An abandoned fiber leaves its frames' redzones poisoned; a later stack at
    // the same address must not inherit them.
    __asan_unpoison_memory_region(stack_, stack_size_);
#endif
    munmap(stack_, stack_size_);
}

void Fiber::trampoline(unsigned lo, unsigned hi) {
    auto* f = reinterpret_cast<Fiber*>((uintptr_t(hi) << 32) | lo);
    finish_switch(nullptr, &f->host_stack_bottom_, &f->host_stack_size_);
    f->body_();
    // Both flags must be set before the jump, because setcontext does not come back here;
    // finished_ then makes a later resume() return at once. The null save slot tells the sanitizer
    // that this stack is done with.
    f->finished_ = true;
    f->inside_ = false;
    start_switch(nullptr, f->host_stack_bottom_, f->host_stack_size_);
    setcontext(&f->host_ctx_);
}

void Fiber::resume() {
    if (finished_ || inside_) return;
    inside_ = true;
    start_switch(&host_fake_stack_, stack_, stack_size_);
    swapcontext(&host_ctx_, &fiber_ctx_);
    finish_switch(host_fake_stack_, nullptr, nullptr);
}

void Fiber::yield() {
    inside_ = false;
    start_switch(&fiber_fake_stack_, host_stack_bottom_, host_stack_size_);
    swapcontext(&fiber_ctx_, &host_ctx_);
    finish_switch(fiber_fake_stack_, &host_stack_bottom_, &host_stack_size_);
    inside_ = true;
}

}  // namespace sim
