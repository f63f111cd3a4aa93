// MSGH_DLL: the notification-hook library. Up to five windows register, each
// with a message number of its own; whenever any task retrieves the
// registered message "OTHERWINDOWDESTROYED" from its queue, every registered
// window is posted its own message.
#include "pc/memory.h"
#include "pc/program.h"
#include "windows/images.h"
#include "windows/libentry.h"
#include "windows/ordinals.h"
#include "pc/winmodule.h"

namespace windows {

namespace {

using namespace win16;

constexpr INT NOTIFY_CAPACITY = 5;

#pragma pack(push, 1)
struct MsghDll {
    INT iNotifyCount;  // registered entries; 0: the hook is not installed
    HWND ahWndNotify[NOTIFY_CAPACITY];
    UINT auMsgNotify[NOTIFY_CAPACITY];
    HHOOK hNiHook;
    UINT uMsgOtherDestroyed;  // 0 while the name could not be registered
    char szOtherDestroyed[21];
};
#pragma pack(pop)

constexpr MsghDll AT_LOAD{.szOtherDestroyed = "OTHERWINDOWDESTROYED"};

constexpr WORD REGISTERED = 0;
constexpr WORD TABLE_FULL = 1;

MsghDll& data() { return pc::globals_as<MsghDll>(); }

DWORD NINSHK(INT code, WPARAM wParam, LPSTR lpMsg);

FARPROC ninshk_entry() { return pc::make_entry(&pascal_thunk<&NINSHK>); }

void announce(const MsghDll& g) {
    for (INT i = 0; i < g.iNotifyCount; ++i) PostMessage(g.ahWndNotify[i], g.auMsgNotify[i], 0, NOTIFY_OTHER_DESTROYED);
}

// Number 0 is WM_NULL, not the registered message: with the registration
// failed, nothing is announced.
DWORD NINSHK(INT code, WPARAM wParam, LPSTR lpMsg) {
    MsghDll& g = data();
    pc::FarPtr chain = pc::far_of(&g.hNiHook);
    if (code >= 0 && g.uMsgOtherDestroyed != 0 && pc::peekw(lpMsg.seg, uint16_t(lpMsg.off + MSG_MESSAGE)) == g.uMsgOtherDestroyed) announce(g);
    return DefHookProc(code, wParam, LPARAM(far_to_dword(lpMsg)), chain);
}

WORD INSTNIHOOK(HWND hWnd, UINT uMsg) {
    MsghDll& g = data();
    if (g.iNotifyCount == 0) {
        g.hNiHook = SetWindowsHook(WH_GETMESSAGE, ninshk_entry());
        g.uMsgOtherDestroyed = RegisterWindowMessage(pc::far_of(g.szOtherDestroyed));
    } else if (g.iNotifyCount >= NOTIFY_CAPACITY) {
        return TABLE_FULL;
    }
    g.ahWndNotify[g.iNotifyCount] = hWnd;
    g.auMsgNotify[g.iNotifyCount] = uMsg;
    ++g.iNotifyCount;
    return REGISTERED;
}

// The last entry goes whichever window is named, and takes the hook with it.
// Otherwise the first entry of the window goes; an unknown window changes nothing.
void UNINSTNIHOOK(HWND hWnd) {
    MsghDll& g = data();
    if (g.iNotifyCount <= 1) {
        UnhookWindowsHook(WH_GETMESSAGE, ninshk_entry());
        g.hNiHook = 0;
        g.iNotifyCount = 0;
        return;
    }
    INT at = 0;
    while (at < g.iNotifyCount && g.ahWndNotify[at] != hWnd) ++at;
    if (at == g.iNotifyCount) return;
    for (INT i = at; i + 1 < g.iNotifyCount; ++i) {
        g.ahWndNotify[i] = g.ahWndNotify[i + 1];
        g.auMsgNotify[i] = g.auMsgNotify[i + 1];
    }
    --g.iNotifyCount;
    g.ahWndNotify[g.iNotifyCount] = 0;
    g.auMsgNotify[g.iNotifyCount] = 0;
}

const Export EXPORTS[] = {
    {"LIBMAIN", ORD_MSGH_LIBMAIN, &pascal_thunk<&LIBMAIN>},
    {"NINSHK", ORD_NINSHK, &pascal_thunk<&NINSHK>},
    {"INSTNIHOOK", ORD_INSTNIHOOK, &pascal_thunk<&INSTNIHOOK>},
    {"UNINSTNIHOOK", ORD_UNINSTNIHOOK, &pascal_thunk<&UNINSTNIHOOK>},
    {"WEP", ORD_MSGH_WEP, &pascal_thunk<&WEP>},
};

}  // namespace

const ModuleImage msgh_dll_image{
    .name = "MSGH_DLL",
    .description = "DLL zur Benachrichtigung über Meldungen anderer Prog.",
    .kind = ModuleKind::library,
    .lib_main = &pascal_thunk<&LIBMAIN>,
    .wep = &pascal_thunk<&WEP>,
    .exports = EXPORTS,
    .data_size = sizeof(MsghDll),
    .data_init = &AT_LOAD,
    .data_init_size = sizeof(MsghDll),
};

}  // namespace windows
