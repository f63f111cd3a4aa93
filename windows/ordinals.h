// Export ordinals of the two libraries, as their callers import them.
#pragma once
#include "pc/windows.h"

namespace windows {

// QM_DLL
constexpr win16::UINT ORD_QM_LIBMAIN = 1;
constexpr win16::UINT ORD_KEYHK = 2;
constexpr win16::UINT ORD_INSTKEYHOOK = 3;
constexpr win16::UINT ORD_UNINSTKEYHOOK = 4;
constexpr win16::UINT ORD_QM_WEP = 5;

// MSGH_DLL
constexpr win16::UINT ORD_MSGH_LIBMAIN = 1;
constexpr win16::UINT ORD_NINSHK = 2;
constexpr win16::UINT ORD_INSTNIHOOK = 3;
constexpr win16::UINT ORD_UNINSTNIHOOK = 4;
constexpr win16::UINT ORD_MSGH_WEP = 5;

// What KEYHK sends with uMsgNotify in lParam, and what NINSHK posts.
constexpr win16::LPARAM NOTIFY_PAINT = 1;
constexpr win16::LPARAM NOTIFY_FOCUS = 2;
constexpr win16::LPARAM NOTIFY_DISABLED_POST_FAILED = 3;
constexpr win16::LPARAM NOTIFY_OTHER_DESTROYED = 4;

}  // namespace windows
