// The running module on real Windows: its global record in DGROUP, its start
// (a task's WinMain, a library's LIBMAIN) and its exports by ordinal.
#include "pc/program.h"
#include "pc/realwin/realwin.h"

extern "C" {
extern char realwin_entry_1[];
__attribute__((regparm(0))) uint64_t realwin_export(uint32_t ordinal, uint32_t args_seg, uint32_t args_off);
__attribute__((regparm(0))) int realwin_task_start(uint32_t hInstance, uint32_t hPrevInstance, uint32_t cmd_off,
                                                   uint32_t cmd_seg, uint32_t nCmdShow);
}

namespace {

constexpr uint16_t ENTRY_BYTES = 8;  // entries.S aligns each entry to 8 bytes
constexpr uint16_t ORD_LOAD = 0;     // the library's load (realwin_library_entry)

uint16_t cs() {
    uint16_t v;
    asm volatile("movw %%cs, %0" : "=r"(v));
    return v;
}
}  // namespace

namespace realwin {
uint16_t ds() {
    uint16_t v;
    asm volatile("movw %%ds, %0" : "=r"(v));
    return v;
}
}  // namespace realwin

namespace {

uint16_t near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

uint64_t realwin_export(uint32_t ordinal, uint32_t args_seg, uint32_t args_off) {
    if (ordinal == ORD_LOAD) return realwin::load();
    const realwin::Export* e = realwin::find_export(uint16_t(ordinal));
    if (!e) return 0;  // not exported: no arguments are known to remove
    uint32_t result = e->call(pc::FarPtr{uint16_t(args_off), uint16_t(args_seg)});
    return result | (uint64_t(e->arg_bytes) << 32);
}

namespace realwin {

void start_data() {
    for (char* p = realwin_bss_start; p != realwin_bss_end; ++p) *p = 0;
    const auto* init = static_cast<const char*>(module.data_init);
    for (uint16_t i = 0; i < module.data_size; ++i) realwin_globals[i] = init && i < module.data_init_size ? init[i] : 0;
}

const Export* find_export(uint16_t ordinal) {
    for (uint16_t i = 0; i < module.export_count; ++i)
        if (module.exports[i].ordinal == ordinal) return &module.exports[i];
    return nullptr;
}

pc::FarPtr entry_of(uint16_t ordinal) {
    return pc::FarPtr{uint16_t(near(realwin_entry_1) + (ordinal - 1) * ENTRY_BYTES), cs()};
}

pc::FarPtr far_data(const void* p) { return pc::FarPtr{near(p), realwin::ds()}; }

}  // namespace realwin

namespace pc {

void* globals() { return realwin_globals; }
uint16_t code_segment() { return cs(); }
uint16_t data_segment() { return realwin::ds(); }

}  // namespace pc
