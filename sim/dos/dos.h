// The DOS kernel of the virtual PC: INT 21h dispatch, memory blocks, processes,
// drive C: on a host folder. File and console functions live in files.cpp and
// console.cpp and register themselves in the function table.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/types.h"
#include "sim/dos/folders.h"
#include "sim/dos/programs.h"

namespace sim {

class Machine;
struct FileTable;  // sim/dos/files.h

// Test switches that make DOS fail as a real disk would.
struct DosFaults {
    bool disk_full = false;  // writes that extend a file fail (and write nothing)
    bool read_only = false;  // creates, writes, deletes, renames and attribute changes fail with 19
    // Fail the n-th following operation of that kind (1 = the next); 0 = off.
    int fail_create = 0;
    int fail_write = 0;
    int fail_read = 0;
    int fail_rename = 0;
    int fail_delete = 0;
};

// Thrown by the exit functions; caught where the program was started.
struct ProgramExit {
    uint8_t code;
    bool keep;
    uint16_t paragraphs;
};

struct Dos {
    using Function = void (*)(Machine&, pc::Regs&);
    std::array<Function, 256> functions{};

    uint16_t current_psp = 0;
    uint16_t root_psp = 0;
    pc::FarPtr dta{0x80, 0};
    uint16_t last_exit = 0;  // AL code, AH 0 normal / 3 resident
    uint8_t current_drive = 2;  // C:
    std::filesystem::path drive_c;  // host folder of C:
    std::string cwd;                 // current directory of C:, "" or "QM\\SUB" (no leading backslash)
    DosFaults faults;
    std::unique_ptr<FileTable> files;
    std::vector<std::unique_ptr<Instance>> instances;
    uint16_t transfer_top = 0;  // free offset in the transfer segment used by pc/dos calls
    std::string captured_output;  // everything written to the console device, for tests
    FolderCache folders;          // host folder listings of drive C:
    // Upper memory (off until add_upper_memory): whether the upper block
    // chain follows the conventional one, and the allocation strategy (58h).
    bool upper_memory = false;
    bool upper_linked = false;
    uint16_t strategy = 0;
    uint16_t year = 1994;  // the DOS date; the time of day is the BIOS tick count
    uint8_t month = 3, day = 15;

    Dos();
    ~Dos();
};

constexpr uint16_t DOS_INDOS_OFFSET = 0x0010;  // InDOS byte at DOS_SEG:0010h
constexpr uint16_t FIRST_MCB = 0x0200;
constexpr uint16_t MEMORY_TOP = 0xA000;  // first paragraph after conventional memory
constexpr uint16_t TRANSFER_SEG = 0xD000;
// Upper memory as DOS 5 lays it out: a system block at 9FFFh covers the
// adapter area up to the upper memory block, which ends below the host's
// entry segment's last part and the BIOS.
constexpr uint16_t UPPER_COVER_MCB = 0x9FFF;
constexpr uint16_t UPPER_FIRST_MCB = 0xE100;
constexpr uint16_t UPPER_TOP = 0xF000;
// Allocation strategy bits (58h): fit in the low bits, upper memory above.
constexpr uint16_t STRATEGY_FIT = 0x03;  // 0 first, 1 best, 2 last fit
constexpr uint16_t STRATEGY_UPPER_ONLY = 0x40;
constexpr uint16_t STRATEGY_UPPER_FIRST = 0x80;  // scratch segment outside DOS memory for pc/dos calls

// InDOS byte.
uint8_t& indos(Machine& m);

// Strings in far memory.
std::string read_asciiz(Machine& m, uint16_t seg, uint16_t off, size_t max = 128);
void write_asciiz(Machine& m, uint16_t seg, uint16_t off, const std::string& s);

// Sets CF and AX to a DOS error, or clears CF.
void dos_fail(pc::Regs& r, int error);
inline void dos_ok(pc::Regs& r) { r.set_carry(false); }

// ---- paths (paths.cpp)
struct ResolvedPath {
    int error = 0;                 // 0, 2 (file), 3 (path), 15 (drive)
    std::string dos;               // canonical, e.g. "C:\\QM\\FILE.DAT"
    std::filesystem::path host;    // host path (last component upper case when it does not exist)
    bool exists = false;
    bool is_directory = false;
};
// Resolves a DOS path against the current drive and directory. Names are made
// upper case and cut to 8.3 as DOS does; wildcards and bad characters give 3
// (or 2 for the last component when `wildcards_ok` is false).
ResolvedPath resolve_path(Machine& m, const std::string& dos_path, bool wildcards_ok = false);
// Splits a name into 8.3 parts: false when it is not a valid DOS name.
bool valid_83(const std::string& name, bool wildcards_ok);

// ---- memory blocks (memory.cpp)
int mcb_allocate(Machine& m, uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest);
int mcb_free(Machine& m, uint16_t segment);
int mcb_resize(Machine& m, uint16_t segment, uint16_t paragraphs, uint16_t& largest);
void mcb_free_owned_by(Machine& m, uint16_t psp);
void mcb_set_owner(Machine& m, uint16_t segment, uint16_t owner, const std::string& name);
uint16_t mcb_largest_free(Machine& m);
// Gives the machine an upper memory block of 60 KB, not linked, as DOS 5
// with DOS=UMB does (the last conventional paragraph becomes the system
// block's header). Once only, before programs run.
void add_upper_memory(Machine& m);
// 58h subfunction 03h: links (true) or unlinks the upper memory chain; false without upper memory.
bool link_upper_memory(Machine& m, bool link);

// ---- processes (process.cpp)
// A copy of a program in memory, not started: its block (PSP, environment and
// handles when `with_psp`, else code and data only, owned by `parent_psp`),
// zeroed data and `extra_paras` more (stack, heap) behind it.
struct NewInstance {
    const Program* program;
    std::string path;  // DOS path of its file (environment, block names)
    std::string tail;
    uint16_t parent_psp;
    bool with_psp;
    uint16_t extra_paras;
};
int create_instance(Machine& m, const NewInstance& want, Instance*& out);
// Closes its files and frees its blocks (and ends it once no routine of it runs).
void release_instance(Machine& m, Instance* inst);
// Runs a program file and waits for it; returns 0 or a DOS error.
int exec_program(Machine& m, const std::string& dos_path, const std::string& tail);
Instance* instance_at_psp(Machine& m, uint16_t psp);
void end_instance(Machine& m, Instance* inst);
// Environment block contents ("NAME=value" strings) of the root process.
void set_root_environment(Machine& m, const std::vector<std::string>& vars);

// ---- date and time (kernel.cpp)
struct DosDateTime {
    int year = 1994, month = 3, day = 15, hour = 8, minute = 0;
};
// Whether DOS can hold it: 1980 to 2099, a real day, a time of day.
bool valid_date_time(const DosDateTime& t);
// Sets the DOS date and the BIOS time of day (at the start of that minute).
void set_date_time(Machine& m, const DosDateTime& t);

// ---- files and console (files.cpp, console.cpp)
void register_file_functions(Dos& dos);
void register_console_functions(Dos& dos);
void inherit_handles(Machine& m, uint16_t parent_psp, uint16_t child_psp);
void close_process_files(Machine& m, uint16_t psp);

}  // namespace sim
