// A stackful coroutine: the virtual CPU's guest code runs on one, so the host
// can stop it wherever it waits and resume it later.
#pragma once
#include <ucontext.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sim {

class Fiber {
public:
    explicit Fiber(std::function<void()> body, size_t stack_size = 8u << 20);
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    void resume();  // host: run the fiber until it yields or ends
    void yield();   // fiber: go back to the host
    bool finished() const { return finished_; }
    bool is_current() const { return inside_; }
    // Bytes of stack left below the caller's frame; call it on the fiber only.
    // Inline: every far call checks it.
    [[gnu::always_inline]] size_t stack_left() const {
        auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        auto low = reinterpret_cast<uintptr_t>(stack_);
        return here > low ? size_t(here - low) : 0;
    }

private:
    static void trampoline(unsigned lo, unsigned hi);
    std::function<void()> body_;
    void* stack_ = nullptr;
    size_t stack_size_;
    ucontext_t fiber_ctx_{};
    ucontext_t host_ctx_{};
    bool finished_ = false;
    bool inside_ = false;
    void* host_fake_stack_ = nullptr;
    void* fiber_fake_stack_ = nullptr;
    const void* host_stack_bottom_ = nullptr;
    size_t host_stack_size_ = 0;
};

}  // namespace sim
