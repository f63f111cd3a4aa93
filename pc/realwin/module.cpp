// The running module on real Windows: its global record in DGROUP after the
// zeroed data, its far entries and the calls into them by ordinal.
#include "pc/program.h"
#include "pc/realwin/realwin.h"

extern "C" {
extern char realwin_entry_1[];
__attribute__((regparm(0))) uint64_t realwin_export(uint32_t ordinal, uint32_t args_seg, uint32_t args_off);
}

namespace {

constexpr uint16_t ENTRY_BYTES = 8;  // entries.S aligns each entry to 8 bytes
constexpr uint16_t ORD_LOAD = 0;     // the library's load (realwin_library_entry)

pc::Handler dynamic[realwin::DYNAMIC_ENTRIES];

uint16_t cs() {
    uint16_t v;
    asm volatile("movw %%cs, %0" : "=r"(v));
    return v;
}
uint16_t near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

pc::Handler handler_of(uint16_t ordinal) {
    if (ordinal >= realwin::FIRST_DYNAMIC_ENTRY && ordinal < realwin::FIRST_DYNAMIC_ENTRY + realwin::DYNAMIC_ENTRIES)
        return dynamic[ordinal - realwin::FIRST_DYNAMIC_ENTRY];
    for (const win16::Export& e : realwin::image.exports)
        if (e.ordinal == ordinal) return e.handler;
    return nullptr;
}

}  // namespace

uint64_t realwin_export(uint32_t ordinal, uint32_t args_seg, uint32_t args_off) {
    if (ordinal == ORD_LOAD) return realwin::load();
    pc::Handler h = handler_of(uint16_t(ordinal));
    if (!h) return 0;  // no handler: no arguments are known to remove
    uint16_t bytes = 0;
    uint32_t result = realwin::call_handler(h, pc::FarPtr{uint16_t(args_off), uint16_t(args_seg)}, bytes);
    return result | (uint64_t(bytes) << 32);
}

namespace realwin {

pc::Handler dynamic_handler(uint16_t k) { return k < DYNAMIC_ENTRIES ? dynamic[k] : nullptr; }

uint16_t ds() {
    uint16_t v;
    asm volatile("movw %%ds, %0" : "=r"(v));
    return v;
}

void start_data() {
    for (char* p = realwin_bss_start; p != realwin_bss_end; ++p) *p = 0;
    const auto* init = static_cast<const char*>(image.data_init);
    for (uint16_t i = 0; i < image.data_size; ++i) realwin_globals[i] = init && i < image.data_init_size ? init[i] : 0;
}

// The registers a handler of a far Pascal entry gets: ES:BX its arguments
// (PascalFrame reads them there); its return sets DX:AX and CX the bytes.
uint32_t call_handler(pc::Handler h, pc::FarPtr args, uint16_t& arg_bytes) {
    pc::Regs r{};
    r.es = args.seg, r.bx = args.off;
    h(r);
    arg_bytes = r.cx;
    return r.ax | (uint32_t(r.dx) << 16);
}

pc::FarPtr entry_of(uint16_t ordinal) {
    return pc::FarPtr{uint16_t(near(realwin_entry_1) + (ordinal - 1) * ENTRY_BYTES), cs()};
}

pc::FarPtr far_data(const void* p) { return pc::FarPtr{near(p), ds()}; }

}  // namespace realwin

namespace pc {

void* globals() { return realwin_globals; }
uint16_t code_segment() { return cs(); }
uint16_t data_segment() { return realwin::ds(); }
uint16_t globals_offset() { return near(realwin_globals); }

// An exported handler's own entry, else one of the run-time entries.
FarPtr make_entry(Handler h) {
    for (const win16::Export& e : realwin::image.exports)
        if (e.handler == h) return realwin::entry_of(e.ordinal);
    for (uint16_t i = 0; i < realwin::DYNAMIC_ENTRIES; ++i) {
        if (dynamic[i] == nullptr) dynamic[i] = h;
        if (dynamic[i] == h) return realwin::entry_of(uint16_t(realwin::FIRST_DYNAMIC_ENTRY + i));
    }
    return FarPtr{0, 0};
}

}  // namespace pc
