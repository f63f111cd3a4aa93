// The probe library's exports and results, as its test task calls them, and
// the exit codes of the probe tasks of the real libraries.
#pragma once
#include <stdint.h>

namespace rwprobe {

constexpr uint16_t ORD_LIBMAIN = 1, ORD_PROBEHK = 2, ORD_INSTPROBE = 3, ORD_UNINSTPROBE = 4, ORD_WEP = 5,
                   ORD_PROBERES = 6;
constexpr uint16_t RESULT_LOADED = 0, RESULT_HOOK_CALLS = 1, RESULT_MAX_DEPTH = 2, RESULT_FRAME_WHOLE = 3,
                   RESULT_OUTER_SP = 4, RESULT_INNER_SP = 5;

// RWTEST's exit code: 0, or these bits for what did not hold.
constexpr int FAIL_LOAD = 1;         // the library did not load, or LIBMAIN did not run
constexpr int FAIL_INSTALL = 2;      // no hook
constexpr int FAIL_DEPTH = 4;        // the hook was not entered again while it waited
constexpr int FAIL_FRAME = 8;        // the waiting frame was overwritten
constexpr int FAIL_BELOW = 16;       // the inner call did not run below the waiting frame
constexpr int FAIL_CALLER_STACK = 32; // the window procedure did not run on its task's stack

// RWKEYS's exit code: 0, or these bits.
constexpr int KEYS_LOAD = 1;    // QM_DLL did not load
constexpr int KEYS_NEW = 2;     // a new key-down was not reported once
constexpr int KEYS_REPEAT = 4;  // the same key-down with the same key data was reported again
constexpr int KEYS_FOCUS = 8;   // a key-down for a window without the focus did not go to the focus window with a notice

// RWMSGH's exit code: 0, or these bits.
constexpr int MSGH_LOAD = 1;      // MSGH_DLL did not load
constexpr int MSGH_REGISTER = 2;  // a window could not register
constexpr int MSGH_ANNOUNCE = 4;  // the registered windows were not each told once, with lParam 4
constexpr int MSGH_AFTER = 8;     // a window was told after it unregistered

}  // namespace rwprobe
