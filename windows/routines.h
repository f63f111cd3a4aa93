// The shared routines as the Windows tools call them: PFADDAZU over OpenFile,
// and the capital names of the data layer's routines.
#pragma once
#include "up/aktueins.h"
#include "up/einstell.h"
#include "up/makeind0.h"
#include "pc/windows.h"

namespace windows {

// Replaces the name in `lpName` (at least 80 bytes) with the full path that
// OpenFile finds with `wMode`, unless that path has 79 characters or more.
// -1 when OpenFile fails, else its result.
int PFADDAZU(win16::LPSTR lpName, win16::UINT wMode);

inline int AKTUEINS(const char* byAkDat, const char* byDatNam) { return up::AktuEins(byAkDat, byDatNam); }
inline int EINSTELL(const char* byDatNam) { return up::einstell(byDatNam); }
inline int MAKEIND0(const char* szEinDat, char* szEiMeNam) { return up::MakEinD0(szEinDat, szEiMeNam); }

}  // namespace windows
