// Libraries: one instance (one data segment) for all tasks, a usage count,
// LIBMAIN at the first load, WEP at the last free, exports by name and ordinal.
#include "sim/dos/dos.h"
#include "win16/system.h"

namespace win16 {

namespace {

// Handles go up by 2 in order of first load: 0F00h, 0F02h and so on. A library keeps its record in
// s.libraries after unloading, so a later load gives it the same handle.
constexpr HMODULE FIRST_HMODULE = 0x0F00;

// Runs code that makes far entries as the library (its code segment).
class AsInstance {
public:
    // Switches the running instance until the end of the scope. The destructor puts the saved one
    // back, so nested uses unwind in order; copying is barred because a copy would restore a
    // second time.
    AsInstance(sim::Machine& m, sim::Instance* inst) : m_(m), saved_(m.running_instance()) {
        m.set_running_instance(inst);
    }
    ~AsInstance() { m_.set_running_instance(saved_); }
    AsInstance(const AsInstance&) = delete;
    AsInstance& operator=(const AsInstance&) = delete;

private:
    sim::Machine& m_;
    sim::Instance* saved_;
};

// Accepts either the module handle or the data segment, as LoadLibrary returns the one and
// GetModuleHandle the other. An unloaded library matches neither.
Library* library_of(System& s, uint16_t handle) {
    for (auto& lib : s.libraries)
        if (lib->instance && (lib->hmodule == handle || lib->instance->data_seg == handle)) return lib.get();
    return nullptr;
}

pc::FarPtr entry_of(System& s, Library& lib, pc::Handler h) {
    if (!h) return NULL_FAR;
    AsInstance as(s.m, lib.instance);
    return pc::make_entry(h);
}

// The order matters: WEP needs the instance's data, and the hooks must go before the instance
// their code belongs to is released. The null instance then marks the record as unloaded.
void unload(System& s, Library& lib, INT exit_type) {
    pc::FarPtr wep = entry_of(s, lib, lib.module->image.wep);
    if (!pc::is_null(wep)) {
        ++lib.wep_calls;
        lib.last_wep_code = exit_type;
        call_pascal(wep, {word_arg(uint16_t(exit_type))});
    }
    drop_hooks_of(s, lib.instance, true);
    sim::release_instance(s.m, lib.instance);
    lib.instance = nullptr;
    lib.usage = 0;
}

}  // namespace

HINSTANCE LoadLibrary(LPCSTR lpLibFileName) {
    System& s = sys();
    std::string name = read_far_string(lpLibFileName, 128);
    if (!has_extension(name)) name += ".DLL";
    int err = 0;
    std::string path = search_file(s, name, err);
    if (path.empty()) return HINSTANCE(err);
    const RegisteredModule* mod = find_module(program_name_of_file(s, path));
    if (!mod || mod->image.kind != ModuleKind::library) return 11;
    Library* lib = nullptr;
    for (auto& l : s.libraries)
        if (l->module == mod) lib = l.get();
    if (lib && lib->instance) {
        ++lib->usage;
        return lib->instance->data_seg;
    }
    const sim::Program* prog = sim::programs().find(mod->name);
    sim::Instance* inst = nullptr;
    // The heap size is rounded up to 16-byte paragraphs: 1000 bytes give 63.
    sim::NewInstance want{prog, path, "", s.win_psp, false, uint16_t((mod->image.heap_size + 15) / 16)};
    if (sim::create_instance(s.m, want, inst)) return 0;
    inst->windows = true;
    const ModuleImage& img = mod->image;
    initialise_data(s.m, *inst, img);
    if (!lib) {
        s.libraries.push_back(std::make_unique<Library>());
        lib = s.libraries.back().get();
        lib->module = mod;
        lib->hmodule = HMODULE(FIRST_HMODULE + 2 * (s.libraries.size() - 1));
    }
    // Set before LIBMAIN runs, so that calls it makes with its own handle find the library.
    // Records are held by unique_ptr, so lib stays valid even if LIBMAIN loads further libraries
    // and the vector grows.
    lib->instance = inst;
    lib->usage = 1;
    pc::FarPtr main = entry_of(s, *lib, img.lib_main);
    if (!pc::is_null(main)) {
        uint32_t ok = call_pascal(main, {word_arg(inst->data_seg), word_arg(inst->data_seg), word_arg(img.heap_size),
                                         far_arg(NULL_FAR)});
        // LIBMAIN refused by returning 0 in the low word. The load is undone without calling WEP,
        // and the hooks it set are removed without being counted; a library with no LIBMAIN counts
        // as loaded.
        if (LOWORD(ok) == 0) {
            drop_hooks_of(s, inst, false);
            sim::release_instance(s.m, inst);
            lib->instance = nullptr;
            lib->usage = 0;
            return 20;
        }
    }
    return inst->data_seg;
}

void FreeLibrary(HINSTANCE hLibModule) {
    System& s = sys();
    Library* lib = library_of(s, hLibModule);
    // Only the last free unloads: after two loads the first call takes usage from 2 to 1 and
    // returns, the second reaches 0.
    if (!lib || --lib->usage > 0) return;
    unload(s, *lib, WEP_FREE_DLL);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // A zero segment means the offset is an ordinal, not the address of a name.
    if (lpProcName.seg == 0) return GetProcAddress(hModule, UINT(lpProcName.off));
    System& s = sys();
    Library* lib = library_of(s, hModule);
    if (!lib) return NULL_FAR;
    std::string name = upper(read_far_string(lpProcName, 64));
    // Only the requested name is put in upper case, so an export must be listed in upper case to
    // be found.
    for (const Export& e : lib->module->image.exports)
        if (name == e.name) return entry_of(s, *lib, e.handler);
    return NULL_FAR;
}

FARPROC GetProcAddress(HMODULE hModule, UINT ordinal) {
    System& s = sys();
    Library* lib = library_of(s, hModule);
    if (!lib) return NULL_FAR;
    for (const Export& e : lib->module->image.exports)
        if (e.ordinal == ordinal) return entry_of(s, *lib, e.handler);
    return NULL_FAR;
}

// Path and extension are cut off first: c:\lib\foo.dll is looked up as FOO. Libraries come before
// tasks; a library gives its module handle, a task its data segment.
HMODULE GetModuleHandle(LPCSTR lpModuleName) {
    System& s = sys();
    std::string name = upper(read_far_string(lpModuleName, 64));
    auto slash = name.find_last_of("\\:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    for (auto& lib : s.libraries)
        if (lib->instance && lib->module->name == name) return lib->hmodule;
    for (auto& t : s.task_list)
        if (!t->ended && t->module->name == name) return t->instance->data_seg;
    return 0;
}

BOOL UnlockSegment(UINT segment) {
    System& s = sys();
    // FFFFh stands for the current data segment. The call only counts, for the segment and for a
    // library that owns it.
    uint16_t seg = segment == 0xFFFF ? pc::data_segment() : uint16_t(segment);
    ++s.unlocks[seg];
    for (auto& lib : s.libraries)
        if (lib->instance && lib->instance->data_seg == seg) ++lib->unlock_calls;
    return FALSE;
}

// Unloads whatever the usage count says; WEP gets WEP_SYSTEM_EXIT here instead of WEP_FREE_DLL.
void free_all_libraries(System& s) {
    for (auto& lib : s.libraries)
        if (lib->instance) unload(s, *lib, WEP_SYSTEM_EXIT);
}

}  // namespace win16
