// Real DOS programs whose code needs several 64 KB segments (g++ -m16 makes
// near calls only): the split of the code over segments and the post-link
// step that joins them. Code segment k is linked at (k+1) << 16, so an
// address names its segment; every code segment starts with the same table
// of slots, 8 bytes each, and its gate, so that both lie at the same offsets
// in every segment. The step, driven by the linker's relocations
// (ld --emit-relocs), sends each call or jump to a function in another
// segment to that function's slot in the caller's segment and turns every
// function address into its slot's offset, valid in every segment. A slot
// jumps to its function in the function's own segment and, elsewhere, goes
// through the segment's gate, which makes the far call and the far return.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace segs {

constexpr uint32_t SEGMENT_BYTES = 0x10000;
constexpr uint32_t SLOT_BYTES = 8;
constexpr uint32_t MAX_SEGMENTS = 8;

struct Section {
    std::string name;
    uint32_t type = 0, addr = 0, offset = 0, size = 0, link = 0, info = 0;
};

struct Symbol {
    std::string name;
    uint32_t value = 0;
    uint16_t section = 0;  // index, or SHN_ABS and the like
    uint8_t kind = 0;      // STT_*
};

struct Relocation {
    uint32_t place = 0;  // address
    uint32_t type = 0;   // R_386_*
    uint32_t symbol = 0;
    std::string section;  // the section the place lies in
};

// An ELF32 file held in memory: its sections, symbols and relocations.
struct Elf {
    std::vector<uint8_t> bytes;
    std::vector<Section> sections;
    std::vector<Symbol> symbols;
    std::vector<Relocation> relocations;

    // Empty when it could be read, else why not.
    std::string load(const std::string& path);
    std::string save(const std::string& path) const;
    const Section* section(const std::string& name) const;
    const Symbol* symbol(const std::string& name) const;
    // The file bytes behind an address of a loaded section, or null.
    uint8_t* at(uint32_t addr, uint32_t n);
    uint32_t get(uint32_t addr, uint32_t n);
    void put(uint32_t addr, uint32_t n, uint32_t value);
};

// What a relocation of code or data refers to, read back from the linked
// bytes: the address it reaches and whether it is relative to its place.
struct Reference {
    uint32_t place = 0, target = 0, width = 0;
    bool relative = false;
};

// Reads the references that reach code (addresses from `code_begin` up to
// `code_end`); a relocation of a kind the step does not know that reaches
// code is an error (empty when all is well).
std::string code_references(Elf& elf, uint32_t code_begin, uint32_t code_end, std::vector<Reference>& out);

// Every function start: FUNC symbols, and labels of hand-written code, in the code range.
std::set<uint32_t> function_starts(const Elf& elf, uint32_t code_begin, uint32_t code_end);

// ---- the split

// One object file's code as a first link (all code in one run) placed it.
struct ObjectCode {
    std::string file;
    uint32_t begin = 0, end = 0;
};

// Reads the code objects and the gate's size from that link's map
// (ld -Map): the input sections of output section `.text0`.
std::string read_map(const std::string& map_text, std::vector<ObjectCode>& objects, uint32_t& gate_bytes);

struct Split {
    std::vector<std::vector<std::string>> segments;  // object files, in link order
    std::vector<uint32_t> code_bytes;                // each segment's code, gate and slots left out
    uint32_t slots = 0;
};

// Fills the segments in link order, each as far as it goes with the slot
// table and the gate (or up to `limit` bytes of code), from the first link's objects and references. Empty
// when it fits, else why not (an object larger than a segment holds, more
// than MAX_SEGMENTS segments).
std::string split(const std::vector<ObjectCode>& objects, const std::vector<Reference>& refs,
                  const std::set<uint32_t>& starts, uint32_t gate_bytes, Split& out,
                  uint32_t limit = SEGMENT_BYTES);

// The linker script's part for the code segments (INCLUDEd by segments.ld).
std::string code_script(const Split& s);

// ---- the post-link step

struct PatchReport {
    uint32_t segments = 0, calls = 0, addresses = 0, offsets = 0, slots = 0, reserved = 0;
    std::vector<uint32_t> segment_bytes;
};

// Rewrites a program linked with code_script's segments. Empty when done,
// else why it cannot be (and the file is not to be used).
std::string patch(Elf& elf, PatchReport& report);

// Checks a patched program: no call, jump or code address reaches into
// another segment, and every slot leads to a function start. Empty when so.
std::string verify(Elf& elf);

}  // namespace segs
