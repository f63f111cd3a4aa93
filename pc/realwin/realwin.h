// The Windows modules on real Windows 3.1: what the platform files of this
// folder share. A module's far entries are the stubs of entries.S, exported
// by ordinal (qmne writes the entry table); realwin_export finds the
// handler of the entry reached and calls it with the caller's arguments.
#pragma once
#include <stdint.h>

#include "pc/types.h"
#include "pc/winmodule.h"

// An import by ordinal: a far pointer in the code that the loader fills, and
// its place as realwin_far_call takes it. Any file may import what another
// does: one of the same places is kept (a weak symbol).
#define REALWIN_IMPORT(mod, ord)                                                        \
    asm(".pushsection .text.realwin_import_" #mod "_" #ord ",\"ax\",@progbits\n"         \
        ".weak realwin_import_" #mod "_" #ord "\nrealwin_import_" #mod "_" #ord ":\n"  \
        ".word 0xFFFF, 0\n.popsection");                                                 \
    extern "C" char realwin_import_##mod##_##ord[];
#define SLOT(mod, ord) uint32_t(reinterpret_cast<uintptr_t>(realwin_import_##mod##_##ord))

namespace realwin {

// The module this image is (its start file).
extern const win16::ModuleImage& image;

// Entries 1-16 are exported under their number; 17-24 serve handlers made
// entries at run time (window procedures a module registers without
// exporting them).
constexpr uint16_t FIRST_DYNAMIC_ENTRY = 17;
constexpr uint16_t DYNAMIC_ENTRIES = 8;

// The handler of run-time entry K (0 to DYNAMIC_ENTRIES - 1); nullptr for none.
pc::Handler dynamic_handler(uint16_t k);
// The interrupt entry for run-time entry K's handler, and back.
pc::FarPtr interrupt_entry(uint16_t k);
bool is_interrupt_entry(pc::FarPtr p, uint16_t& k);

// The far address of entry `ordinal` of this module.
pc::FarPtr entry_of(uint16_t ordinal);
// The far address of the module's own data (DS) or stack (SS) object.
pc::FarPtr far_data(const void* p);
uint16_t ds();
// The zeroed data and the global record as the module starts.
void start_data();
// A library's load (LIBMAIN, called as entry 0); a task has none.
uint32_t load();
// Calls `h` as the far Pascal entry reached with its arguments at `args`:
// DX:AX, and the bytes of arguments it removes in `arg_bytes`.
uint32_t call_handler(pc::Handler h, pc::FarPtr args, uint16_t& arg_bytes);

// ---------------------------------------------------------------- calls out

// Calls `target` far with `words` pushed in order; DX:AX. The target is a far
// pointer, or (selector 0) the offset of an import's far pointer in the code.
extern "C" __attribute__((regparm(0))) uint32_t realwin_far_call(uint32_t target, const uint16_t* words, uint32_t count);

inline uint32_t far_to_target(pc::FarPtr p) { return p.off | (uint32_t(p.seg) << 16); }

// The words of a far Pascal call's arguments in the order they are pushed.
struct Pusher {
    uint16_t w[24];
    uint16_t n = 0;
    void add(uint16_t v) { w[n++] = v; }
    void add(int16_t v) { w[n++] = uint16_t(v); }
    void add(uint32_t v) { w[n++] = uint16_t(v >> 16), w[n++] = uint16_t(v); }
    void add(int32_t v) { add(uint32_t(v)); }
    void add(pc::FarPtr p) { w[n++] = p.seg, w[n++] = p.off; }
};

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
