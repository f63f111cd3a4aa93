// INSTALL: puts the system from the release disk into a folder (C:\QM unless
// told otherwise), keeps the user's own files on an upgrade, and offers to
// start the controller from AUTOEXEC.BAT and the Windows side from WIN.INI.
// The parts of the installer share these declarations.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "rt/path.h"

namespace tools::install {

// Exit codes.
constexpr int INSTALLED = 0;
constexpr int UNDER_WINDOWS = 1;
constexpr int BAD_COMMAND_LINE = 2;
constexpr int NO_SYSTEM_FILES = 3;
constexpr int NO_FOLDER = 4;
constexpr int COPY_FAILED = 5;
constexpr int STARTUP_FAILED = 6;

enum class Answer : uint8_t { ask, yes, no };

constexpr size_t NAME_CAP = 13;  // an 8.3 name and its zero
constexpr size_t MAX_FILES = 64;
constexpr size_t BUFFER_BYTES = 4096;

// The temporary name a file is written under before it takes its own.
constexpr char TEMP_NAME[] = "INSTALL.$$$";
// The old copy of a file while the new one takes its name.
constexpr char OLD_NAME[] = "INSTALL.OLD";

// Folders are kept as "C:\QM", or "C:\" for a root.
void join(char* out, const char* folder, const char* name);

// The result of writing one file: 0, or what went wrong and with which file.
struct Failure {
    int dos_error;   // 0 when the disk was full
    bool reading;    // the source could not be read
    char file[rt::PATH_CAPACITY];
};
void report_failure(const Failure& f);

// Copies `from` to `to` through TEMP_NAME in `to`'s folder, so that `to` is
// either the old file or the whole new one. 0 or COPY_FAILED (with `f` set).
int copy_through_temp(const char* from, const char* folder, const char* name, uint8_t* buffer, Failure& f);

// Offers the start lines in AUTOEXEC.BAT and WIN.INI. 0 or STARTUP_FAILED.
int add_to_autoexec(const char* target, Answer answer, uint8_t* buffer);
int add_to_win_ini(const char* target, Answer answer, uint8_t* buffer);

// Asks a yes/no question (unless `answer` says it already); true for yes.
bool agreed(const char* question, Answer answer);

}  // namespace tools::install
