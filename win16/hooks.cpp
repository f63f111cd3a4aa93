// The WH_GETMESSAGE chain. Removal marks a hook as a tombstone while a walk
// may stand on it, so that DefHookProc from a hook that removed itself (or
// another) still finds its place; tombstones go when no walk runs.
#include "pc/memory.h"
#include "win16/system.h"

namespace win16 {

namespace {

constexpr size_t MAX_HOOKS = 32;

size_t live_hooks(const System& s) {
    size_t n = 0;
    for (const Hook& h : s.hook_chain) n += h.removed ? 0 : 1;
    return n;
}

// Calls the first live hook at or after `from`.
DWORD call_from(System& s, size_t from, INT code, WPARAM wParam, LPARAM lParam) {
    for (size_t i = from; i < s.hook_chain.size(); ++i) {
        if (s.hook_chain[i].removed) continue;
        FARPROC proc = s.hook_chain[i].proc;
        ++s.hook_walks;
        DWORD result = call_hook_proc(proc, code, wParam, lParam);
        --s.hook_walks;
        purge_hooks(s);
        return result;
    }
    return 0;
}

}  // namespace

void purge_hooks(System& s) {
    if (s.hook_walks != 0 || s.hook_tombstones == 0) return;
    std::erase_if(s.hook_chain, [](const Hook& h) { return h.removed; });
    s.hook_tombstones = 0;
}

void drop_hooks_of(System& s, sim::Instance* owner, bool count) {
    for (Hook& h : s.hook_chain) {
        if (h.removed || h.owner != owner) continue;
        h.removed = true;
        ++s.hook_tombstones;
        if (count) ++s.diag.hooks_dropped_at_free;
    }
    purge_hooks(s);
}

void call_getmessage_hooks(System& s, pc::FarPtr msg, UINT flags) {
    call_from(s, 0, HC_ACTION, WPARAM(flags), LPARAM(far_to_dword(msg)));
}

HHOOK SetWindowsHook(INT idHook, FARPROC lpfn) {
    System& s = sys();
    if (idHook != WH_GETMESSAGE || pc::is_null(lpfn)) return 0;
    if (s.faults_.fail_set_windows_hook > 0 && --s.faults_.fail_set_windows_hook == 0) return 0;
    if (live_hooks(s) >= MAX_HOOKS) return 0;
    const sim::Entry* e = s.m.find_entry(lpfn);
    Hook h;
    h.id = s.next_hook_id++;
    h.proc = lpfn;
    h.owner = e ? e->owner : nullptr;
    s.hook_chain.insert(s.hook_chain.begin(), h);
    return h.id;
}

BOOL UnhookWindowsHook(INT idHook, FARPROC lpfn) {
    System& s = sys();
    if (idHook != WH_GETMESSAGE) return FALSE;
    for (Hook& h : s.hook_chain) {
        if (h.removed || !(h.proc == lpfn)) continue;
        h.removed = true;
        ++s.hook_tombstones;
        purge_hooks(s);
        return TRUE;
    }
    return FALSE;
}

DWORD DefHookProc(INT code, WPARAM wParam, LPARAM lParam, pc::FarPtr lphhook) {
    System& s = sys();
    if (pc::is_null(lphhook)) return 0;
    uint32_t at = pc::linear(lphhook);
    HHOOK chain = MAKELONG(s.m.mem.read16(at), s.m.mem.read16(at + 2));  // the caller's data segment
    if (chain == 0) return 0;
    for (size_t i = 0; i < s.hook_chain.size(); ++i)
        if (s.hook_chain[i].id == chain)
            return i + 1 < s.hook_chain.size() ? call_from(s, i + 1, code, wParam, lParam) : 0;  // the last: nothing to call
    return 0;
}

}  // namespace win16
