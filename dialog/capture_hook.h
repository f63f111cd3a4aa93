// The keyboard capture hook of the key fields: an INT 09h routine in front
// of the BIOS that records make codes with the live shift word in a ring of
// ten entries and posts marker key words into the BIOS keyboard buffer.
#pragma once
#include <stdint.h>

#include "pc/types.h"

namespace dialog {

constexpr int16_t CAPTURE_RING = 10;                // xmax
constexpr uint16_t KEY_MARKER_CHAR = 0x7F;          // make code * 256 + 7Fh marks a recorded key
constexpr uint16_t KEY_SHIFT_CHORD = 0x2AFF;        // both Shift keys pressed

// The hook's state; it lives in the program's global record, where the
// interrupt routine finds it.
struct CaptureHook {
    uint16_t hooked;                      // 1 while the routine is installed
    int16_t xin;                          // write index, 0 to 9
    int16_t xout;                         // read index, 0 to 9
    int16_t xmax;                         // CAPTURE_RING
    uint8_t byscanbuf[CAPTURE_RING];      // make codes
    uint16_t wtstat[CAPTURE_RING];        // live shift word when each arrived
    pc::FarPtr saved;                     // the INT 09h routine before the hook
    uint16_t DontScan;                    // 1 pass-through mode, 0 capture mode
};

// Installs the routine unless it is installed already; empties the ring in
// every case. The mode is `hook.DontScan` as set before the call. The routine
// works on the record's hook (data().hook, dialog/program_data.h), so that is
// the one to pass.
void start_scan(CaptureHook& hook);
// Puts the saved routine back if the hook is installed.
void end_scan(CaptureHook& hook);

// Whether the ring holds an entry; the oldest one, taken out.
bool capture_pending(const CaptureHook& hook);
void capture_take(CaptureHook& hook, uint8_t& scan, uint16_t& stat);

}  // namespace dialog
