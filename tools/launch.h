// The launchers' common part: starting another program of the system, waiting
// for it, and turning its exit code into a message by a table.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace tools {

// What the launchers report when the program could not be started.
constexpr int NOT_STARTED = -1;

// The longest command tail DOS passes (the PSP holds 127 bytes with the CR).
constexpr size_t TAIL_MAX = 126;

// Starts `program` (looked up in the current directory, then along PATH) with
// the command tail `tail` and waits for it. Its exit code, or NOT_STARTED; a
// tail longer than TAIL_MAX is not cut but refused, as the run-time library's
// spawn refuses it.
int run_and_wait(const char* program, const char* tail);

// One row of an exit-code table: the text shown for `code`, its fallback, and
// the driver function called after the message (0: none).
struct ExitReport {
    int16_t code;
    int16_t text;
    const char* fallback;
    uint8_t fkt;
};

// Shows the row for `code` and calls its driver function (arguments 0, 0; the
// result is not looked at). Returns the row, or null when the table has none:
// then nothing is shown.
const ExitReport* report_exit(const ExitReport* table, size_t rows, int code, const char* byOutNam);

}  // namespace tools
