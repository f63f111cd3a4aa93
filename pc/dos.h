// DOS services (INT 21h), one function per documented call. Each returns 0 or
// the DOS error code the call sets with CF, unless it says otherwise.
#pragma once
#include "pc/cpu.h"
#include "pc/types.h"

namespace pc {

// DOS error codes.
constexpr int DOSERR_FUNCTION = 1;
constexpr int DOSERR_FILE_NOT_FOUND = 2;
constexpr int DOSERR_PATH_NOT_FOUND = 3;
constexpr int DOSERR_NO_HANDLES = 4;
constexpr int DOSERR_ACCESS_DENIED = 5;
constexpr int DOSERR_INVALID_HANDLE = 6;
constexpr int DOSERR_MCB_DESTROYED = 7;
constexpr int DOSERR_NO_MEMORY = 8;
constexpr int DOSERR_INVALID_BLOCK = 9;
constexpr int DOSERR_BAD_ENVIRONMENT = 10;
constexpr int DOSERR_BAD_FORMAT = 11;
constexpr int DOSERR_INVALID_ACCESS = 12;
constexpr int DOSERR_INVALID_DRIVE = 15;
constexpr int DOSERR_CURRENT_DIR = 16;
constexpr int DOSERR_NOT_SAME_DEVICE = 17;
constexpr int DOSERR_NO_MORE_FILES = 18;
constexpr int DOSERR_WRITE_PROTECT = 19;
constexpr int DOSERR_WRITE_FAULT = 29;
constexpr int DOSERR_READ_FAULT = 30;
constexpr int DOSERR_FILE_EXISTS = 80;

// File attributes.
constexpr uint16_t ATTR_READONLY = 0x01;
constexpr uint16_t ATTR_HIDDEN = 0x02;
constexpr uint16_t ATTR_SYSTEM = 0x04;
constexpr uint16_t ATTR_VOLUME = 0x08;
constexpr uint16_t ATTR_DIRECTORY = 0x10;
constexpr uint16_t ATTR_ARCHIVE = 0x20;

// Open modes (AL of 3Dh) and seek origins (AL of 42h).
constexpr uint8_t OPEN_READ = 0;
constexpr uint8_t OPEN_WRITE = 1;
constexpr uint8_t OPEN_READWRITE = 2;
constexpr uint8_t SEEK_FROM_START = 0;
constexpr uint8_t SEEK_FROM_CURRENT = 1;
constexpr uint8_t SEEK_FROM_END = 2;

constexpr uint16_t STDIN = 0, STDOUT = 1, STDERR = 2;

// Console (01h, 02h, 06h, 07h, 08h, 09h, 0Ah, 0Bh).
uint8_t dos_read_char_echo();                 // 01h
void dos_write_char(char c);                  // 02h
bool dos_direct_input(uint8_t& c);            // 06h DL=FFh: false when no character waits
uint8_t dos_read_char_raw();                  // 07h
uint8_t dos_read_char();                      // 08h
void dos_write_string_dollar(const char* s);  // 09h, ends at '$'
// 0Ah: reads a line of at most `capacity`-1 characters into `line`, zero-terminated; returns its length.
uint16_t dos_read_line(char* line, uint16_t capacity);
bool dos_input_ready();                       // 0Bh

// Drives and directories (0Eh, 19h, 39h, 3Ah, 3Bh, 47h).
uint8_t dos_get_drive();                      // 19h: 0 = A:
uint8_t dos_set_drive(uint8_t drive);         // 0Eh: returns the number of drives
int dos_mkdir(const char* path);              // 39h
int dos_rmdir(const char* path);              // 3Ah
int dos_chdir(const char* path);              // 3Bh
int dos_getcwd(uint8_t drive, char* dir64);   // 47h: drive 0 = current, 1 = A:; no leading backslash
// 36h: the free bytes of a drive (0 = current, 1 = A:); false for a drive that is not there.
bool dos_free_bytes(uint8_t drive, uint32_t& bytes);

// DTA and directory search (1Ah, 2Fh, 4Eh, 4Fh).
void dos_set_dta(FarPtr dta);
FarPtr dos_get_dta();
struct __attribute__((packed)) FindData {  // the 43-byte DTA layout of 4Eh/4Fh
    uint8_t reserved[21];
    uint8_t attr;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
};
int dos_find_first(const char* pattern, uint16_t attr, FindData& found);
int dos_find_next(FindData& found);

// Interrupt vectors (25h, 35h).
void dos_set_vector(uint8_t n, FarPtr handler);
FarPtr dos_get_vector(uint8_t n);

// Date and time (2Ah, 2Ch).
struct DosDate { uint16_t year; uint8_t month, day, weekday; };
struct DosTime { uint8_t hour, minute, second, hundredths; };
DosDate dos_get_date();
DosTime dos_get_time();

// Files (3Ch to 43h, 45h, 46h, 56h, 5Bh).
int dos_create(const char* path, uint16_t attr, uint16_t& handle);      // 3Ch
int dos_create_new(const char* path, uint16_t attr, uint16_t& handle);  // 5Bh
int dos_open(const char* path, uint8_t mode, uint16_t& handle);         // 3Dh
int dos_close(uint16_t handle);                                         // 3Eh
int dos_read(uint16_t handle, void* buf, uint16_t count, uint16_t& done);         // 3Fh
int dos_write(uint16_t handle, const void* buf, uint16_t count, uint16_t& done);  // 40h
int dos_delete(const char* path);                                       // 41h
int dos_seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);  // 42h
int dos_get_attributes(const char* path, uint16_t& attr);               // 4300h
int dos_set_attributes(const char* path, uint16_t attr);                // 4301h
int dos_duplicate(uint16_t handle, uint16_t& copy);                     // 45h
int dos_force_duplicate(uint16_t handle, uint16_t target);              // 46h
int dos_rename(const char* from, const char* to);                       // 56h

// 4400h: the device information word of a handle; bit 7 set means a
// character device (CON, AUX, NUL ...), clear a disk file.
constexpr uint16_t DEVINFO_DEVICE = 0x0080;
inline int dos_device_info(uint16_t handle, uint16_t& info) {
    Regs r{};
    r.ax = 0x4400;
    r.bx = handle;
    int86(0x21, r);
    if (r.carry()) return r.ax;
    info = r.dx;
    return 0;
}

// Memory (48h, 49h, 4Ah). `largest` receives the largest block on failure.
int dos_allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
int dos_free(uint16_t segment);
int dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);

// Processes (31h, 4B00h, 4Ch, 4Dh, 50h, 51h, 62h, 34h).
// 4B00h: run `path` with the command tail `tail` (without its length byte or CR)
// and the parent's environment; waits for it.
int dos_exec(const char* path, const char* tail);
uint16_t dos_child_exit_code();  // 4Dh: AL exit code, AH 0 normal, 3 resident
[[noreturn]] void dos_exit(uint8_t code);
[[noreturn]] void dos_keep_resident(uint8_t code, uint16_t paragraphs);
uint16_t dos_get_psp();
void dos_set_psp(uint16_t psp);
FarPtr dos_indos_flag();  // 34h

}  // namespace pc
