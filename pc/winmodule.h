// How a Windows program or library declares itself (its module: name,
// description, entry points, exports by name and ordinal), and far Pascal
// calls: the caller's side (call_pascal) and the callee's (PascalFrame,
// pascal_thunk). Declarations and inline templates only, like pc/windows.h.
//
//     struct DemoData { int16_t calls; };
//     INT ADD(INT a, INT b) { ++pc::globals_as<DemoData>().calls; return INT(a + b); }
//     const win16::Export demo_exports[] = {{"ADD", 2, &win16::pascal_thunk<&ADD>}};
//     const win16::ModuleImage demo_image{.name = "DEMO", .kind = win16::ModuleKind::library,
//                                         .exports = demo_exports, .data_size = sizeof(DemoData)};
//
// and a caller does
//
//     FARPROC add = GetProcAddress(LoadLibrary(name), 2);
//     INT sum = INT(win16::call_pascal(add, {win16::word_arg(2), win16::word_arg(3)}));
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "pc/cpu.h"
#include "pc/windows.h"

namespace win16 {

enum class ModuleKind { task, library };

// WinMain(hInstance, hPrevInstance, lpszCmdLine, nCmdShow): called in the new
// task, in its instance context; the result is the task's exit code.
using WinMainFn = int (*)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, INT nCmdShow);

struct Export {
    const char* name;  // upper case, as the module definition exports it
    UINT ordinal;
    pc::Handler handler;  // a thunk that reads its arguments with PascalFrame
};

// The exports of a module: a constant array of them.
struct ExportList {
    const Export* at = nullptr;
    uint16_t count = 0;
    constexpr ExportList() = default;
    template <size_t N>
    constexpr ExportList(const Export (&list)[N]) : at(list), count(uint16_t(N)) {}
    constexpr const Export* begin() const { return at; }
    constexpr const Export* end() const { return at + count; }
};

struct ModuleImage {
    const char* name = "";  // module name = file base name, e.g. "QM_DLL"
    const char* description = "";
    ModuleKind kind = ModuleKind::task;
    WinMainFn win_main = nullptr;   // tasks
    pc::Handler lib_main = nullptr; // libraries: LIBMAIN(hInstance, wDataSeg, cbHeapSize, lpszCmdLine) -> 0 fails
    pc::Handler wep = nullptr;      // libraries: WEP(nExitType) -> 1
    ExportList exports{};
    uint16_t code_size = 1024;  // room for 4 bytes per far entry
    uint16_t data_size = 256;   // the global record at DS:0
    const void* data_init = nullptr;  // initial bytes of the global record (the rest is zero)
    uint16_t data_init_size = 0;
    uint16_t stack_size = 8192;  // tasks: SS = DS, the stack above data and heap
    uint16_t heap_size = 0;      // the local heap size LIBMAIN is told
    uint16_t icons = 0;          // resources: metadata only
};

// ---------------------------------------------------------------- far Pascal calls

// One argument of a far Pascal call: a word, or a double word (a LONG or a far pointer).
struct PascalArg {
    uint32_t value;
    uint8_t bytes;  // 2 or 4
};
constexpr PascalArg word_arg(uint16_t v) { return PascalArg{v, 2}; }
constexpr PascalArg long_arg(uint32_t v) { return PascalArg{v, 4}; }
constexpr PascalArg far_arg(pc::FarPtr p) { return PascalArg{far_to_dword(p), 4}; }

// Calls the far entry `proc` in the Windows convention: the arguments are pushed
// in source order, then the return address; the entry runs in its owner's
// instance (its DS); the result is DX:AX. An address with no routine gives 0.
uint32_t call_pascal_args(pc::FarPtr proc, const PascalArg* args, uint16_t count);
inline uint32_t call_pascal(pc::FarPtr proc) { return call_pascal_args(proc, nullptr, 0); }
template <size_t N>
uint32_t call_pascal(pc::FarPtr proc, const PascalArg (&args)[N]) {
    return call_pascal_args(proc, args, uint16_t(N));
}

// The callee's side: reads the arguments of a far Pascal call by position, in
// source order, and returns with RETF n.
class PascalFrame {
public:
    PascalFrame(pc::Regs& r, uint16_t arg_bytes);
    uint16_t word() {
        next_ = uint16_t(next_ + 2);
        return next_ > bytes_ ? 0 : read_word(next_);
    }
    int16_t integer() { return int16_t(word()); }
    uint32_t dword() {
        next_ = uint16_t(next_ + 4);
        return next_ > bytes_ ? 0 : MAKELONG(read_word(next_), read_word(uint16_t(next_ - 2)));
    }
    int32_t long_value() { return int32_t(dword()); }
    pc::FarPtr far_ptr() { return dword_to_far(dword()); }
    // Sets DX:AX and removes the return address and the arguments.
    void ret(uint32_t result = 0);

private:
    // The word `from_top` bytes below the end of the arguments: read in place
    // (hook and window procedures run on every message), unless the frame wraps.
    uint16_t read_word(uint16_t from_top) const {
        uint16_t at = uint16_t(bytes_ - from_top);
        return args_ ? uint16_t(args_[at] | args_[at + 1] << 8) : wrapped_word(at);
    }
    uint16_t wrapped_word(uint16_t at) const;
    pc::Regs& r_;
    pc::FarPtr frame_;  // SS:SP at entry: the return address
    uint16_t bytes_;
    uint16_t next_;  // bytes of arguments read so far
    const uint8_t* args_ = nullptr;  // the arguments where they lie
};

// Room on the running task's stack for the lifetime of the object, reachable
// by far pointer (a MSG, a PAINTSTRUCT, a key-state buffer, a string). Made
// and ended in LIFO order, like the locals they are.
class FarLocal {
public:
    explicit FarLocal(uint16_t bytes);
    ~FarLocal();
    FarLocal(const FarLocal&) = delete;
    FarLocal& operator=(const FarLocal&) = delete;
    pc::FarPtr ptr() const { return at_; }

private:
    pc::FarPtr saved_;
    pc::FarPtr at_;
};

// pascal_thunk<&F> is a far entry for F: it reads F's arguments from the
// caller's frame in source order (2 bytes for a 16-bit value, 4 for a 32-bit
// value or a far pointer), calls F and returns its result in DX:AX with RETF n.
namespace pascal_detail {

template <class T>
constexpr uint16_t size() {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4, "a far Pascal argument is a 16-bit or 32-bit value or a far pointer");
    return uint16_t(sizeof(T));
}

template <class T>
T read(PascalFrame& f) {
    if constexpr (sizeof(T) == 4) return T(f.dword());
    else return T(f.word());
}
template <>
inline pc::FarPtr read<pc::FarPtr>(PascalFrame& f) { return f.far_ptr(); }

template <size_t I, class T, class... Rest>
struct At {
    using type = typename At<I - 1, Rest...>::type;
};
template <class T, class... Rest>
struct At<0, T, Rest...> {
    using type = T;
};

template <class T>
constexpr bool is_void = false;
template <>
constexpr bool is_void<void> = true;

// Reads the next argument after those already read, until all are there.
template <class R, class... A, class... Got>
R call_reading(PascalFrame& f, R (*fn)(A...), Got... got) {
    if constexpr (sizeof...(Got) == sizeof...(A)) {
        return fn(got...);
    } else {
        using Next = typename At<sizeof...(Got), A...>::type;
        Next next = read<Next>(f);
        return call_reading(f, fn, got..., next);
    }
}

template <class R, class... A>
void call(R (*fn)(A...), pc::Regs& r) {
    PascalFrame f(r, uint16_t((0 + ... + size<A>())));
    if constexpr (is_void<R>) {
        call_reading(f, fn);
        f.ret(0);
    } else {
        f.ret(uint32_t(call_reading(f, fn)));
    }
}

}  // namespace pascal_detail

template <auto F>
void pascal_thunk(pc::Regs& r) { pascal_detail::call(F, r); }

}  // namespace win16
