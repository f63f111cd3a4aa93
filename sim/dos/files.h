// Open files of the DOS kernel: the system file table behind the PSP handles,
// the console's line state and the directory searches in progress; and the
// helpers the file, directory, search and console functions share.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/types.h"

namespace sim {

class Machine;
struct Dos;
struct ResolvedPath;

enum class Device : uint8_t { None, Con, Aux, Prn, Nul, Clock };

// One entry of the system file table. A job file table (PSP:18h) names
// entries by index; `refs` counts those names.
struct OpenFile {
    int refs = 0;
    Device device = Device::None;  // None: a disk file
    int fd = -1;                   // host descriptor of a disk file
    std::filesystem::path host;
    std::string dos_name;          // canonical, "C:\\QM\\X.DAT"
    uint8_t mode = 0;              // open mode: access in bits 0-2, 80h = not inherited
    uint32_t position = 0;
    bool written = false;          // changed since it was opened
    bool time_set = false;         // 5701h gave it a time the close must keep
    uint16_t set_time = 0, set_date = 0;
};

constexpr size_t SYSTEM_FILES = 40;  // as FILES=40

// The largest file the drive holds. A program may seek far past the end of a
// file and write there; DOS extends the file to that size, but on the
// virtual drive a file stops at 32 MB, as if the disk were full, so that no
// seek makes the host allocate gigabytes.
constexpr uint32_t MAX_FILE_SIZE = 32u << 20;
// The standard devices lie in the first entries and are never handed out again.
constexpr uint8_t SFT_CON = 0, SFT_AUX = 1, SFT_PRN = 2;
constexpr uint8_t FIRST_OPEN_ENTRY = 3;
constexpr uint8_t JFT_FREE = 0xFF;

struct ConsoleState {
    bool scan_pending = false;  // the second byte of an extended key is due
    uint8_t pending_scan = 0;
    uint16_t column = 0;        // DOS's own idea of the cursor column, for tab stops
    std::string line;           // the rest of a line read from CON through a handle
    std::string template_line;  // the line entered last, for F1 and F3
    std::vector<std::string> history;  // lines entered before, oldest first, for Up and Down
};

// A directory search: 4Eh stores the slot and its serial in the DTA; 4Fh
// finds the directory and the pattern here and continues after the name the
// DTA returned last.
struct SearchSlot {
    uint32_t serial = 0;  // 0 = unused
    std::filesystem::path directory;
    bool root = false;
    std::array<char, 11> pattern{};
    uint8_t attributes = 0;
};

struct FileTable {
    std::array<OpenFile, SYSTEM_FILES> files;
    ConsoleState console;
    std::array<SearchSlot, 32> searches;
    uint32_t next_serial = 1;
    size_t next_slot = 0;

    FileTable();
    ~FileTable();  // closes the host descriptors
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;
};

// ---- handles (files.cpp)
// The entry a handle of the current process names, or null (error 6).
OpenFile* file_of_handle(Machine& m, uint16_t handle);
bool readable(const OpenFile& f);
bool writable(const OpenFile& f);

// ---- reading and writing disk files (file_io.cpp)
// Writes `count` bytes from far memory at `source` at the file's position.
// Returns 0 and in `written` the bytes written (fewer when the disk is full),
// or a DOS error with nothing written.
int write_to_file(Machine& m, OpenFile& f, pc::FarPtr source, uint16_t count, uint16_t& written);

// ---- the console (console.cpp)
void console_write(Machine& m, pc::FarPtr source, uint16_t count);  // to the CON device
// Cooked read from CON through a handle: a line with editing, then CR LF.
uint16_t console_read(Machine& m, pc::FarPtr dest, uint16_t count);
bool console_input_ready(Machine& m);

// ---- faults and the disk (faults.cpp)
enum class DiskOp { Create, Write, Read, Rename, Delete };
// The error a fault switch injects into this operation, or 0. Each call counts
// towards the n-th-operation switches.
int injected_fault(Machine& m, DiskOp op);
bool write_protected(Machine& m);  // 19 for anything that changes the drive
// One INT 13h transfer through the vector before data moves, so that code
// watching the disk sees the activity; 29/30 when the disk service fails it.
int disk_transfer(Machine& m, bool write, uint32_t bytes, uint32_t file_position, pc::FarPtr buffer);

// ---- directory entries on the host (entries.cpp)
// The attributes of an existing entry (read-only, hidden, system, archive,
// directory). They are kept in a small hidden file per host directory.
uint8_t entry_attributes(const std::filesystem::path& host);
void set_entry_attributes(const std::filesystem::path& host, uint8_t attributes);
void forget_entry_attributes(const std::filesystem::path& host);
// The name of the per-directory attribute file; never a valid DOS name.
extern const char* const ATTRIBUTE_FILE;

// DOS time and date words.
void entry_time(const std::filesystem::path& host, uint16_t& time, uint16_t& date);
void set_descriptor_time(int fd, uint16_t time, uint16_t date);
void dos_clock(Machine& m, uint16_t& time, uint16_t& date);  // now, by the DOS clock

// Reads the ASCIIZ path argument at seg:off and resolves it. Returns 0, the
// error of resolve_path, or 3 for a path longer than DOS accepts.
int resolve_argument(Machine& m, uint16_t seg, uint16_t off, bool wildcards_ok, ResolvedPath& out);
// A device name in the last component ("CON", "NUL.TXT", ...), or None.
Device device_named(const std::string& dos_path);
// The file name part of a canonical path.
std::string last_component(const std::string& dos_path);
// "NAME.EXT" as the 11 characters of a directory entry; '*' fills its field with '?'.
std::array<char, 11> entry_form(const std::string& name);

// ---- registration of the function groups
void register_io_functions(Dos& dos);         // file_io.cpp
void register_directory_functions(Dos& dos);  // directories.cpp
void register_find_functions(Dos& dos);       // find.cpp

// Byte `i` of a caller's buffer. Data moves through Machine::cpu_read8 and
// cpu_write8, as the CPU would move it (video planes included), wrapping at 1 MB.
inline uint32_t far_linear(pc::FarPtr p, uint32_t i) { return pc::linear(p) + i; }

}  // namespace sim
