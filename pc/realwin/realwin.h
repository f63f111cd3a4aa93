// The Windows modules on real Windows 3.1: what the platform files share and
// what a module's start file declares. A module's far Pascal exports are
// reached through the entries of entries.S by ordinal; realwin_export finds
// the export and calls it with its arguments read from the caller's stack.
#pragma once
#include <stdint.h>

#include "pc/memory.h"
#include "pc/types.h"

// An import by ordinal: a far pointer in the code that the loader fills, and
// its place as realwin_far_call takes it.
#define REALWIN_IMPORT(mod, ord)                                                        \
    asm(".pushsection .text.realwin_import_" #mod "_" #ord ",\"ax\",@progbits\n"         \
        ".globl realwin_import_" #mod "_" #ord "\nrealwin_import_" #mod "_" #ord ":\n" \
        ".word 0xFFFF, 0\n.popsection");                                                 \
    extern "C" char realwin_import_##mod##_##ord[];
#define SLOT(mod, ord) uint32_t(reinterpret_cast<uintptr_t>(realwin_import_##mod##_##ord))

namespace realwin {

// One far Pascal export: its ordinal, the bytes of arguments it removes, and
// the call that reads them (the first argument lies highest).
struct Export {
    uint16_t ordinal;
    uint16_t arg_bytes;
    uint32_t (*call)(pc::FarPtr args);
};

using WinMain = int (*)(uint16_t hInstance, uint16_t hPrevInstance, pc::FarPtr lpszCmdLine, int16_t nCmdShow);

struct Module {
    WinMain win_main;          // tasks
    const Export* exports;
    uint16_t export_count;
    uint16_t lib_main;         // libraries: the ordinal of LIBMAIN(hInstance, wDataSeg, cbHeapSize, lpszCmdLine)
    uint16_t data_size;        // the global record
    const void* data_init;     // its first bytes; the rest is zero
    uint16_t data_init_size;
};

// The module this image is (its start file).
extern const Module& module;

// The far address of entry `ordinal` of this module.
pc::FarPtr entry_of(uint16_t ordinal);
// The far address of the module's own data (DS) or stack (SS) object.
pc::FarPtr far_data(const void* p);
// The zeroed data and the global record as the module starts.
void start_data();
// The export under `ordinal`; nullptr when there is none.
const Export* find_export(uint16_t ordinal);
// A library's load (its LIBMAIN, as export 0); a task has none.
uint32_t load();
uint16_t ds();

// ---------------------------------------------------------------- exports

template <class T> struct ArgSize { static constexpr uint16_t value = sizeof(T) == 4 ? 4 : 2; };

template <class T> T read_arg(pc::FarPtr at) {
    if constexpr (sizeof(T) == 4) {
        uint32_t v = pc::peekw(at.seg, at.off) | (uint32_t(pc::peekw(at.seg, uint16_t(at.off + 2))) << 16);
        if constexpr (__is_same(T, pc::FarPtr)) return pc::FarPtr{uint16_t(v), uint16_t(v >> 16)};
        else return T(v);
    } else {
        return T(pc::peekw(at.seg, at.off));
    }
}

template <class T> uint32_t to_result(T v) {
    if constexpr (__is_same(T, pc::FarPtr)) return v.off | (uint32_t(v.seg) << 16);
    else return uint32_t(v);
}

template <class... A> struct Args;
template <> struct Args<> { static constexpr uint16_t bytes = 0; };
template <class First, class... Rest> struct Args<First, Rest...> {
    static constexpr uint16_t bytes = ArgSize<First>::value + Args<Rest...>::bytes;
};

// Reads the arguments one by one, from the first (highest) down, then calls fn.
template <class Fn, class... Left> struct Reader;
template <class R, class... All> struct Reader<R (*)(All...)> {
    template <class... Done> static uint32_t run(R (*fn)(All...), pc::FarPtr, Done... done) {
        if constexpr (__is_same(R, void)) {
            fn(done...);
            return 0;
        } else {
            return to_result(fn(done...));
        }
    }
};
template <class R, class... All, class Next, class... Rest> struct Reader<R (*)(All...), Next, Rest...> {
    template <class... Done> static uint32_t run(R (*fn)(All...), pc::FarPtr top, Done... done) {
        pc::FarPtr at{uint16_t(top.off - ArgSize<Next>::value), top.seg};
        return Reader<R (*)(All...), Rest...>::run(fn, at, done..., read_arg<Next>(at));
    }
};

template <auto F> struct PascalCall;
template <class R, class... A, R (*F)(A...)> struct PascalCall<F> {
    static uint32_t call(pc::FarPtr args) {
        pc::FarPtr top{uint16_t(args.off + Args<A...>::bytes), args.seg};
        return Reader<R (*)(A...), A...>::run(F, top);
    }
    static constexpr uint16_t bytes = Args<A...>::bytes;
};

// The export of F under `ordinal`.
template <auto F> constexpr Export pascal_export(uint16_t ordinal) {
    return Export{ordinal, PascalCall<F>::bytes, &PascalCall<F>::call};
}

// ---------------------------------------------------------------- calls out

// Calls `target` far with `words` pushed in order; DX:AX. The target is a far
// pointer, or (selector 0) the offset of an import's far pointer in the code.
extern "C" __attribute__((regparm(0))) uint32_t realwin_far_call(uint32_t target, const uint16_t* words, uint32_t count);

template <class T> constexpr uint16_t words_of() { return ArgSize<T>::value / 2; }

// The words of a far Pascal call's arguments in the order they are pushed.
struct Pusher {
    uint16_t w[16];
    uint16_t n = 0;
    void add(uint16_t v) { w[n++] = v; }
    void add(int16_t v) { w[n++] = uint16_t(v); }
    void add(uint32_t v) { w[n++] = uint16_t(v >> 16), w[n++] = uint16_t(v); }
    void add(int32_t v) { add(uint32_t(v)); }
    void add(pc::FarPtr p) { w[n++] = p.seg, w[n++] = p.off; }
};

// A far pointer as realwin_far_call's target.
inline uint32_t far_to_target(pc::FarPtr p) { return p.off | (uint32_t(p.seg) << 16); }

template <class... A> uint32_t call_far(uint32_t target, A... args) {
    Pusher p;
    (p.add(args), ...);
    return realwin_far_call(target, p.w, p.n);
}

}  // namespace realwin

extern "C" {
// The loader's registers for a library: DI, CX, SI, ES.
extern uint16_t realwin_load_registers[4];
extern char realwin_bss_start[], realwin_bss_end[], realwin_globals[];
}
