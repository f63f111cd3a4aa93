// One-line far Pascal thunks: pascal_thunk<&F> reads F's arguments from the
// caller's frame in source order (2 bytes for a 16-bit value, 4 for a 32-bit
// value or a far pointer), calls F and returns its result in DX:AX with RETF n.
#pragma once
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "win16/module.h"

namespace windows {

template <class T>
constexpr uint16_t pascal_size() {
    static_assert(std::is_same_v<T, pc::FarPtr> || (std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4)),
                  "a far Pascal argument is a 16-bit or 32-bit value or a far pointer");
    return std::is_same_v<T, pc::FarPtr> ? 4 : uint16_t(sizeof(T));
}

template <class T>
T pascal_read(win16::PascalFrame& f) {
    if constexpr (std::is_same_v<T, pc::FarPtr>) return f.far_ptr();
    else if constexpr (sizeof(T) == 4) return T(f.dword());
    else return T(f.word());
}

template <class R, class... A>
void pascal_call(R (*fn)(A...), pc::Regs& r) {
    win16::PascalFrame f(r, uint16_t((0 + ... + pascal_size<A>())));
    std::tuple<A...> args{pascal_read<A>(f)...};  // braces: read left to right
    if constexpr (std::is_void_v<R>) {
        std::apply(fn, args);
        f.ret(0);
    } else {
        f.ret(uint32_t(std::apply(fn, args)));
    }
}

template <auto F>
void pascal_thunk(pc::Regs& r) { pascal_call(F, r); }

}  // namespace windows
