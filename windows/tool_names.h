// What QMW_SET and QMW_MAK share: the command line copied into a 128-byte
// buffer, and the active-settings file's full name.
#pragma once
#include "pc/windows.h"

namespace windows {

constexpr int NAME_BUFFER = 128;

// Copies at most NAME_BUFFER - 1 characters of the command line, zero-terminated.
void copy_command_line(char (&dest)[NAME_BUFFER], win16::LPSTR lpszCmdLine);

// "@QM$ADAT.DAT" in `lpDest` (at least 80 bytes), made a full path by
// PFADDAZU when OpenFile finds the file.
void active_settings_name(win16::LPSTR lpDest);

}  // namespace windows
