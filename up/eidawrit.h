// Writers of settings files, as the configuration program links them: each
// Set routine replaces one section of a file and keeps every other section
// byte for byte, by writing a complete new file under a temporary name that
// then replaces the old one.
//
// The current settings file, which the configuration program keeps, is the
// first argument of SetFilter, SetEiVer and SetNBeleg. Results: 0; 492 no file
// name; 495 arguments beyond the format's limits or a mode other than NEU or
// DAZU (nothing touched); 400 + error number when the temporary file, a read
// or a write fails (the target unchanged, the temporary file deleted); 490
// when the target was deleted but the temporary file could not take its name.
#pragma once
#include <stdint.h>

namespace up {

int SetFilter(const char* szEiDaNam, const uint8_t* byScan, const uint16_t* wStat, int n, int mode);
// Sections 2, 3 and 4: the lock hot key (stored only when `scan`, as a signed
// byte, is above 0 and `stat` above 2), the mouse value, the after-login list.
int SetEiVer(const char* szEiDaNam, const uint16_t* wTxt, int n, int scan, uint16_t stat, int16_t mouse,
             int16_t rest, int mode);
// The macro list of the named file.
int SetMakro(const char* szDatNam, const uint16_t* wTxt, int n, int16_t rest, int mode);
// Record i: scan code i, shift word i, lens[i] key words from wTxt[i]. Fewer
// than 140 records and fewer than 1024 key words in all.
int SetNBeleg(const char* szEiDaNam, const uint8_t* byScan, const uint16_t* wStat, const uint16_t* const* wTxt,
              const int* lens, int n, int mode);

// Copy one section from the old file to the new one through a work buffer of
// at least 2048 bytes; 0 or the error number. Both files are left after it.
int CopyFilterDa(uint16_t hNew, uint16_t hOld, uint8_t* buf);
int CopyEiVerDa(uint16_t hNew, uint16_t hOld, uint8_t* buf);   // sections 2, 3 and 4
int CopyMakroDa(uint16_t hNew, uint16_t hOld, uint8_t* buf);
int CopyNBelegDa(uint16_t hNew, uint16_t hOld, uint8_t* buf);  // up to and including the end record
int CopyMenuDaDa(uint16_t hNew, uint16_t hOld, uint8_t* buf);  // both menu blocks

}  // namespace up
