// Readers of settings files for the configuration program. Each opens the
// file, reads what it needs and closes it. Errors are negative: minus the DOS
// error, or minus ERR_SHORT_READ when the file ends early, or minus
// ERR_BAD_DATA when a count is negative or beyond what the caller can hold.
#pragma once
#include <stdint.h>

namespace up {

// The filter list into arrays of `capacity` entries. Returns its n; 0 when the
// section is absent.
int GetFilterDa(const char* szEiDaNam, uint8_t* byScan, uint16_t* wStat, int capacity);

// The lock hot key (scan −1 and shift 0 when absent), the mouse value (0 when
// absent) and the after-login list into `wTxt` of `capacity` words. Returns
// the list's n; when the list is absent, 0 with `rest` 0 and wTxt[0] = 0.
int GetEiVer(const char* szEiDaNam, uint16_t* wTxt, int capacity, int16_t& scan, uint16_t& stat, int16_t& mouse,
             int16_t& rest);
// The same for a list of any length: its first `capacity` words into `wTxt`,
// the rest read over; returns the whole list's n.
int GetEiVerCut(const char* szEiDaNam, uint16_t* wTxt, int capacity, int16_t& scan, uint16_t& stat,
                int16_t& mouse, int16_t& rest);

// Makes the array for one record's key words; null when there is no memory.
using KeyArrayAlloc = uint16_t* (*)(int words);

// The reassignment records, at most 140, into arrays of 140 entries; every
// record's key words go into an array made by `alloc`, which stays with the
// caller (also on failure; entries not reached stay as they were). Returns
// the number of records; 0 when the section is absent; −999 when `alloc`
// fails.
constexpr int NBELEG_NO_MEMORY = -999;
int GetNBeleg(const char* szEiDaNam, uint8_t* byScan, uint16_t* wStat, uint16_t** wTxt, int* lens,
              KeyArrayAlloc alloc);

// Walks the whole file: the modes and flags of the filter, hot key, mouse,
// after-login, macro and reassignment sections and of menu blocks A and B.
// 0 when the end mark follows, 990 when it does not.
int GetDatInfo(const char* szEiDaNam, uint16_t* info /* [8] */);

}  // namespace up
