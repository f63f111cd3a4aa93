// The New Executable format of Windows 3.1 programs and libraries: a module
// described as a record is written as an NE file (an MZ stub that says the
// program needs Windows, then the NE header and its tables), and an NE file
// is read back into the same record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Relocation address types and kinds, as the segment's relocation records hold them.
constexpr uint8_t NE_ADDR_SELECTOR = 2;  // a 16-bit selector
constexpr uint8_t NE_ADDR_FARPTR = 3;    // offset then selector
constexpr uint8_t NE_REL_INTERNAL = 0;   // target: segment number, offset
constexpr uint8_t NE_REL_ORDINAL = 1;    // target: module reference (from 1), ordinal

// Segment flags.
constexpr uint16_t NE_SEG_DATA = 0x0001;
constexpr uint16_t NE_SEG_MOVEABLE = 0x0010;
constexpr uint16_t NE_SEG_SHARED = 0x0020;
constexpr uint16_t NE_SEG_PRELOAD = 0x0040;
constexpr uint16_t NE_SEG_RELOCS = 0x0100;

// Module flags.
constexpr uint16_t NE_SINGLE_DATA = 0x0001;
constexpr uint16_t NE_MULTIPLE_DATA = 0x0002;
constexpr uint16_t NE_PROTECTED_MODE = 0x0008;
constexpr uint16_t NE_I386 = 0x0040;
constexpr uint16_t NE_WINDOWS_API = 0x0300;
constexpr uint16_t NE_LIBRARY = 0x8000;

struct NeRelocation {
    uint8_t address_type = 0;
    uint8_t kind = 0;
    uint16_t offset = 0;  // in the segment
    uint16_t target1 = 0;
    uint16_t target2 = 0;
};

struct NeSegment {
    std::vector<uint8_t> data;  // the bytes in the file
    uint16_t flags = 0;
    uint32_t min_alloc = 0;  // bytes in memory (at least data.size())
    std::vector<NeRelocation> relocations;
};

struct NeEntry {
    uint16_t ordinal = 0;
    uint8_t segment = 0;  // from 1
    uint16_t offset = 0;
    uint8_t flags = 0;    // 1: exported, 2: uses the shared data segment
    std::string name;     // resident name; "" for an entry known by ordinal only
};

struct NeModule {
    std::string name;         // module name (resident name 0)
    std::string description;  // non-resident name 0, in the Windows character set
    bool library = false;
    uint16_t flags = 0;  // module flags as written (set by write from `library`; read back as found)
    std::vector<NeSegment> segments;
    std::vector<std::string> module_references;  // imported module names, referenced from 1
    std::vector<NeEntry> entries;                 // by ordinal, ascending
    uint16_t auto_data = 0;  // segment number of DGROUP
    uint16_t heap = 0;
    uint16_t stack = 0;
    uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
    uint16_t windows_version = 0x030A;
};

// The file's bytes, or "" in `error` and no bytes when the module cannot be
// written (a segment over 64 KB, an entry in no segment, names too long).
std::vector<uint8_t> write_ne(const NeModule& m, std::string& error);
// 0 and the module, or -1 and why not.
int read_ne(const std::vector<uint8_t>& file, NeModule& m, std::string& error);

// UTF-8 text in the Windows character set (code page 1252); false for a
// character it does not have.
bool to_windows_charset(const std::string& utf8, std::string& out);

}  // namespace app
