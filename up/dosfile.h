// File helpers of the data layer: exact reads and writes over DOS handles, and
// the temporary file beside a target that every in-place rewrite goes through.
#pragma once
#include <stdint.h>

namespace up {

// Error numbers besides the DOS error codes. A transfer that moves fewer bytes
// than asked has no DOS error of its own; these name it, so that a short file
// never reads as success.
constexpr int ERR_BAD_DATA = 13;     // a count outside the format's limits
constexpr int ERR_SHORT_READ = 38;   // the file ended before the bytes asked for
constexpr int ERR_SHORT_WRITE = 39;  // fewer bytes written than asked (disk full)

// Stands for "no file" where a routine copies or only skips.
constexpr uint16_t NO_FILE = 0xFFFF;

// 0, the DOS error, or ERR_SHORT_READ / ERR_SHORT_WRITE.
int read_exact(uint16_t handle, void* buf, uint16_t count);
int write_exact(uint16_t handle, const void* buf, uint16_t count);
int read_word(uint16_t handle, uint16_t& word);
int write_word(uint16_t handle, uint16_t word);
inline int read_int(uint16_t handle, int16_t& value) { return read_word(handle, reinterpret_cast<uint16_t&>(value)); }

// Opens a data file (settings, macro, text, user or code table) with DOS
// function 3Dh. A name DOS takes for a character device (CON, AUX, NUL, with
// any extension or directory) would read the keyboard or a port: it is closed
// again and refused with DOSERR_ACCESS_DENIED, like a file that cannot be opened.
int open_data_file(const char* name, uint8_t mode, uint16_t& handle);

// Reads `count` bytes from `in` and writes them to `out`, or only reads them
// when `out` is NO_FILE, through `buf`.
int pass_bytes(uint16_t in, uint16_t out, uint32_t count, uint8_t* buf, uint16_t buf_size);

// The temporary-file rule: the target's last character, or the one before a
// final ".", becomes '@', 'A', ... 'Z' (skipping the letter already there),
// and the first name that can be created exclusively is taken. `temp` needs
// 80 bytes. Returns 0 or the error of the last attempt.
int create_temp_beside(const char* target, char* temp, uint16_t& handle);

// Closes the handle (when it is one) and deletes the file; for failure paths.
void discard_file(uint16_t handle, const char* name);

}  // namespace up
