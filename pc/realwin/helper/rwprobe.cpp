// RWPROBE: a library that tries the entry and exit of a library's exports on
// real Windows. Its message-retrieval hook, on the trigger message, sends
// the notice message to the target window, whose handling retrieves a
// message and so enters the hook again while the first call waits; the
// results say whether the inner call ran below the waiting frame and left
// it whole, and whether every call found the library's own data.
#include "pc/program.h"
#include "pc/realwin/helper/rwprobe.h"
#include "pc/realwin/realwin.h"
#include "pc/windows.h"
#include "pc/winmodule.h"

namespace {

using namespace win16;

struct Probe {
    WORD loaded;        // LIBMAIN ran
    WORD hook_calls;
    WORD depth, max_depth;
    WORD frame_whole;   // the outer call's locals were the same after the inner call
    WORD outer_sp, inner_sp;
    HHOOK hook;
    HWND target;
    UINT trigger, notice;
};

Probe& probe() { return pc::globals_as<Probe>(); }

uint16_t stack_pointer() {
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    return sp;
}

INT LIBMAIN(HINSTANCE, WORD, WORD, LPSTR) {
    probe().loaded = 1;
    return 1;
}

// Sends the notice with a pattern in the frame, and checks the pattern after.
void send_with_pattern(Probe& p) {
    volatile uint16_t pattern[32];
    for (uint16_t i = 0; i < 32; ++i) pattern[i] = uint16_t(0xA5C3 ^ (i * 0x0101));
    p.outer_sp = stack_pointer();
    SendMessage(p.target, p.notice, 0, 0);
    p.frame_whole = 1;
    for (uint16_t i = 0; i < 32; ++i)
        if (pattern[i] != uint16_t(0xA5C3 ^ (i * 0x0101))) p.frame_whole = 0;
}

DWORD PROBEHK(INT code, WPARAM wParam, LPSTR lpMsg) {
    Probe& p = probe();
    ++p.hook_calls;
    if (++p.depth > p.max_depth) p.max_depth = p.depth;
    if (code >= 0) {
        UINT message = read_msg(lpMsg).message;
        if (message == p.trigger && p.depth == 1) send_with_pattern(p);
        else if (p.depth == 2) p.inner_sp = stack_pointer();
    }
    DWORD result = DefHookProc(code, wParam, LPARAM(far_to_dword(lpMsg)), realwin::far_data(&p.hook));
    --p.depth;
    return result;
}

WORD INSTPROBE(HWND target, UINT trigger, UINT notice) {
    Probe& p = probe();
    p.target = target, p.trigger = trigger, p.notice = notice;
    p.hook = SetWindowsHook(WH_GETMESSAGE, pc::make_entry(&pascal_thunk<&PROBEHK>));
    return p.hook != 0;
}

void UNINSTPROBE() { UnhookWindowsHook(WH_GETMESSAGE, pc::make_entry(&pascal_thunk<&PROBEHK>)); }

// One result by number (rwprobe::RESULT_...).
WORD PROBERES(WORD which) {
    const Probe& p = probe();
    const WORD values[] = {p.loaded, p.hook_calls, p.max_depth, p.frame_whole, p.outer_sp, p.inner_sp};
    return which < sizeof values / sizeof values[0] ? values[which] : 0;
}

INT WEP(INT) { return 1; }

const Export EXPORTS[] = {
    {"LIBMAIN", rwprobe::ORD_LIBMAIN, &pascal_thunk<&LIBMAIN>},
    {"PROBEHK", rwprobe::ORD_PROBEHK, &pascal_thunk<&PROBEHK>},
    {"INSTPROBE", rwprobe::ORD_INSTPROBE, &pascal_thunk<&INSTPROBE>},
    {"UNINSTPROBE", rwprobe::ORD_UNINSTPROBE, &pascal_thunk<&UNINSTPROBE>},
    {"WEP", rwprobe::ORD_WEP, &pascal_thunk<&WEP>},
    {"PROBERES", rwprobe::ORD_PROBERES, &pascal_thunk<&PROBERES>},
};

const ModuleImage IMAGE{.name = "RWPROBE",
                        .description = "Library entry probe",
                        .kind = ModuleKind::library,
                        .lib_main = &pascal_thunk<&LIBMAIN>,
                        .wep = &pascal_thunk<&WEP>,
                        .exports = EXPORTS,
                        .data_size = sizeof(Probe)};

}  // namespace

const win16::ModuleImage& realwin::image = IMAGE;
