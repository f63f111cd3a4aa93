/*
 * Reads a linked 32-bit ELF into memory, divides its code over 64 KB segments, and later rewrites
 * the linked bytes so that code in different segments can reach each other. Elf::load fills the
 * tables that the rest works from, while at, get and put act on the raw bytes by address. For the
 * division, read_map, code_references and function_starts feed split, whose result code_script
 * turns into linker script text. After the final link, patch numbers the needed slots, redirects
 * references to them and writes the slots and the far table. It has to run once, on the linker's
 * own bytes, because targets are recovered from the fields it overwrites; verify then reads the
 * result back.
 */
#include "app/qmsegs/segments.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace segs {

namespace {

std::string hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

template <class T>
bool read_at(const std::vector<uint8_t>& b, size_t off, T& out) {
    // Testing the offset first and then subtracting avoids the sum off + sizeof(T), which could
    // wrap for a bad offset.
    if (off > b.size() || b.size() - off < sizeof(T)) return false;
    std::memcpy(&out, b.data() + off, sizeof(T));
    return true;
}

// Stops at the end of the file as well as at a zero byte, so an offset past the end gives an empty
// name.
std::string c_string(const std::vector<uint8_t>& b, size_t off) {
    std::string s;
    while (off < b.size() && b[off]) s += char(b[off++]);
    return s;
}

// Accepts ".text0" or ".text12", but neither plain ".text" nor ".text.foo": only the numbered
// output sections count as code segments.
bool is_code_name(const std::string& n) {
    return n.size() > 5 && n.compare(0, 5, ".text") == 0 &&
           std::all_of(n.begin() + 5, n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string Elf::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    Elf32_Ehdr h;
    if (!read_at(bytes, 0, h) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS32 ||
        h.e_machine != EM_386)
        return path + " is not an ELF32 i386 file";
    std::vector<Elf32_Shdr> raw(h.e_shnum);
    for (size_t i = 0; i < raw.size(); ++i)
        if (!read_at(bytes, h.e_shoff + i * sizeof(Elf32_Shdr), raw[i])) return path + ": section table cut short";
    // The name table's index is checked here because the loop below uses it for every section.
    if (h.e_shstrndx >= raw.size()) return path + ": no section names";
    // Sections keep the order of the file's table, as symbols and relocations name them by index.
    sections.clear();
    for (const auto& s : raw)
        sections.push_back(Section{c_string(bytes, raw[h.e_shstrndx].sh_offset + s.sh_name), s.sh_type, s.sh_addr,
                                   s.sh_offset, s.sh_size, s.sh_link, s.sh_info});
    // Symbols are kept in table order with the null entry included, so a relocation's symbol
    // number indexes this vector directly.
    symbols.clear();
    relocations.clear();
    for (const auto& s : raw) {
        if (s.sh_type == SHT_SYMTAB) {
            if (s.sh_link >= raw.size()) return path + ": symbol table without names";
            for (uint32_t off = 0; off + sizeof(Elf32_Sym) <= s.sh_size; off += sizeof(Elf32_Sym)) {
                Elf32_Sym y;
                if (!read_at(bytes, s.sh_offset + off, y)) return path + ": symbol table cut short";
                symbols.push_back(Symbol{c_string(bytes, raw[s.sh_link].sh_offset + y.st_name), y.st_value,
                                         y.st_shndx, uint8_t(ELF32_ST_TYPE(y.st_info))});
            }
        }
    }
    for (const auto& s : raw) {
        // REL relocations keep the addend in the relocated field, and code_references depends on
        // reading it there; RELA keeps it apart, so such a file is refused.
        if (s.sh_type == SHT_RELA) return path + ": RELA relocations (expected REL)";
        if (s.sh_type != SHT_REL || s.sh_info >= raw.size()) continue;
        // Relocations of sections that are not loaded, such as debug information, describe bytes
        // the program never runs or reads, and are left out.
        if (!(raw[s.sh_info].sh_flags & SHF_ALLOC)) continue;
        for (uint32_t off = 0; off + sizeof(Elf32_Rel) <= s.sh_size; off += sizeof(Elf32_Rel)) {
            Elf32_Rel r;
            if (!read_at(bytes, s.sh_offset + off, r)) return path + ": relocations cut short";
            // In a linked file r_offset is an address, not an offset in the section, so it can go
            // straight to Elf::at.
            relocations.push_back(Relocation{r.r_offset, ELF32_R_TYPE(r.r_info), ELF32_R_SYM(r.r_info),
                                             sections[s.sh_info].name});
        }
    }
    return {};
}

// Writes only `bytes`; a change made to the section, symbol or relocation vectors would not reach
// the file.
std::string Elf::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? std::string() : "cannot write " + path;
}

const Section* Elf::section(const std::string& name) const {
    for (const auto& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

const Symbol* Elf::symbol(const std::string& name) const {
    for (const auto& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

// The whole range of n bytes must lie in one PROGBITS section and in the file, so an address in
// .bss gives null. The pointer holds only until `bytes` is resized.
uint8_t* Elf::at(uint32_t addr, uint32_t n) {
    for (const auto& s : sections)
        if (s.type == SHT_PROGBITS && s.size && addr >= s.addr && addr - s.addr + n <= s.size &&
            s.offset + (addr - s.addr) + n <= bytes.size())
            return bytes.data() + s.offset + (addr - s.addr);
    return nullptr;
}

// Reads little-endian. An address without file bytes gives 0, the same as stored zeros, so a
// caller that must tell them apart asks `at` first.
uint32_t Elf::get(uint32_t addr, uint32_t n) {
    uint8_t* p = at(addr, n);
    uint32_t v = 0;
    for (uint32_t i = 0; p && i < n; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// Stores the low n bytes little-endian and drops higher bits; does nothing when the address has no
// file bytes.
void Elf::put(uint32_t addr, uint32_t n, uint32_t value) {
    uint8_t* p = at(addr, n);
    for (uint32_t i = 0; p && i < n; ++i) p[i] = uint8_t(value >> (8 * i));
}

// Works out each target from the bytes the linker wrote, using the symbol's value S only to
// restore the upper bits that a 16-bit field cannot hold. Results are appended to `out`, which is
// not cleared.
std::string code_references(Elf& elf, uint32_t code_begin, uint32_t code_end, std::vector<Reference>& out) {
    auto in_code = [&](uint32_t a) { return a >= code_begin && a < code_end; };
    for (const auto& r : elf.relocations) {
        if (r.type == R_386_NONE) continue;
        uint32_t S = 0;
        bool symbol_in_code = false;
        if (r.symbol < elf.symbols.size()) {
            const Symbol& y = elf.symbols[r.symbol];
            S = y.value;
            // Judging by the symbol's section as well as by the target keeps a reference whose
            // addend carries it out of the code range; patch can then report it instead of missing
            // it.
            symbol_in_code = y.section < elf.sections.size() && y.section != SHN_UNDEF &&
                             is_code_name(elf.sections[y.section].name);
        }
        if (!elf.at(r.place, 1)) return "a relocation at " + hex(r.place) + " lies outside the program's bytes";
        Reference ref{r.place, 0, 0, false};
        switch (r.type) {
            case R_386_32: ref.width = 4; ref.target = elf.get(r.place, 4); break;
            // The field has only the low 16 bits, so the target is taken to lie 0 to 0xFFFF bytes
            // above S. With S = 0x20010 and a field of 0x0030 the difference is 0x20 and the
            // target 0x20030.
            case R_386_16: ref.width = 2; ref.target = S + ((elf.get(r.place, 2) - S) & 0xFFFF); break;
            case R_386_PC32: {
                ref.width = 4;
                ref.relative = true;
                // The displacement counts from the end of the field, hence the 4 added to the
                // place.
                ref.target = r.place + 4 + elf.get(r.place, 4);
                break;
            }
            case R_386_PC16:
                ref.width = 2;
                ref.relative = true;
                // A 16-bit displacement loses the segment distance, and S brings it back. For a
                // call at 0x20100 to S = 0x10040 the linker leaves 0xFF3E; 0x20102 + 0xFF3E is
                // 0x30040, which differs from S by 0 in the low 16 bits, so the target is 0x10040.
                ref.target = S + ((r.place + 2 + elf.get(r.place, 2) - S) & 0xFFFF);
                break;
            case R_386_PC8:
                ref.width = 1;
                ref.relative = true;
                // The byte is signed: 0xFE means two bytes back from the end of the field.
                ref.target = r.place + 1 + uint32_t(int32_t(int8_t(elf.get(r.place, 1))));
                break;
            default:
                // The field's layout is unknown here, so only the symbol can tell whether code is
                // concerned; other relocations of such kinds are passed over.
                if (symbol_in_code || in_code(S))
                    return "relocation kind " + std::to_string(r.type) + " at " + hex(r.place) +
                           " reaches code: the post-link step does not know it";
                continue;
        }
        if (symbol_in_code || in_code(ref.target)) out.push_back(ref);
    }
    return {};
}

// Labels without a type count as starts because assembly code often leaves them untyped. The
// qm_slots labels mark tables, not functions, and are excluded. Several names for one address give
// one entry, and so later one slot.
std::set<uint32_t> function_starts(const Elf& elf, uint32_t code_begin, uint32_t code_end) {
    std::set<uint32_t> starts;
    for (const auto& y : elf.symbols)
        if ((y.kind == STT_FUNC || (y.kind == STT_NOTYPE && !y.name.empty())) && y.section != SHN_UNDEF &&
            y.section < elf.sections.size() && is_code_name(elf.sections[y.section].name) && y.value >= code_begin &&
            y.value < code_end && y.name.compare(0, 8, "qm_slots") != 0)
            starts.insert(y.value);
    return starts;
}

// ---- the split

std::string read_map(const std::string& map_text, std::vector<ObjectCode>& objects, uint32_t& gate_bytes) {
    std::istringstream in(map_text);
    std::string line, pending;
    bool memory_map = false, in_text = false;
    gate_bytes = 0;
    objects.clear();
    while (std::getline(in, line)) {
        if (!memory_map) {
            // Everything before this heading is skipped, since the map can list discarded sections
            // in the same line format.
            memory_map = line.rfind("Linker script and memory map", 0) == 0;
            continue;
        }
        if (!line.empty() && line[0] != ' ') {  // an output section
            // The character after the name is checked so that a longer name such as ".text01" does
            // not match. Any other line starting in the first column ends the section.
            in_text = line.rfind(".text0", 0) == 0 && (line.size() == 6 || line[6] == ' ');
            continue;
        }
        if (!in_text) continue;
        // An input section: " NAME ADDR SIZE FILE", the name alone on its line when long.
        std::istringstream words(line);
        std::string name, addr, size, file;
        if (line.size() > 1 && line[1] == '.' && line[0] == ' ') {
            words >> name;
            // When the name fills the line, it is held in `pending` and the address, size and file
            // are taken from the next line.
            if (!(words >> addr)) {
                pending = name;
                continue;
            }
        } else if (!pending.empty()) {
            name = pending;
            words >> addr;
        } else {
            // Pattern lines, fill lines and symbol lines end up here: none has a dot in its second
            // column and no name is waiting.
            continue;
        }
        pending.clear();
        if (!(words >> size >> file) || addr.rfind("0x", 0) != 0) continue;
        uint32_t a = uint32_t(std::stoul(addr, nullptr, 16)), n = uint32_t(std::stoul(size, nullptr, 16));
        if (n == 0) continue;
        // The gate is counted apart from the objects because split must reserve room for one in
        // every segment.
        if (name == ".text.qm_gate") {
            gate_bytes += n;
            continue;
        }
        // Consecutive sections of one file become one object, with any gap between them included:
        // 0x10020 to 0x10054 followed by 16 bytes at 0x10060 gives 0x10020 to 0x10070.
        if (!objects.empty() && objects.back().file == file) objects.back().end = a + n;
        else objects.push_back(ObjectCode{file, a, a + n});
    }
    if (objects.empty()) return "the map names no code in .text0";
    // The order by address, without overlaps, is what the binary search in split's object_of
    // relies on.
    for (size_t i = 1; i < objects.size(); ++i)
        if (objects[i].begin < objects[i - 1].end) return "the map's code of " + objects[i].file + " overlaps";
    return {};
}

// Slots take room from the code, yet their number depends on where the code is divided. So each
// round fills the segments for an assumed slot count, counts the slots that division needs, and
// repeats with the larger number if they do not fit. An object file is never divided.
std::string split(const std::vector<ObjectCode>& objects, const std::vector<Reference>& refs,
                  const std::set<uint32_t>& starts, uint32_t gate_bytes, Split& out, uint32_t limit) {
    // Room for the alignment of each object's first function, which may differ from the first link's.
    constexpr uint32_t ALIGN_ROOM = 16;
    // Finds the last object that begins at or before the address; gives -1 before the first object
    // or in a gap, which includes the gate's own code.
    auto object_of = [&](uint32_t addr) -> int {
        auto it = std::upper_bound(objects.begin(), objects.end(), addr,
                                   [](uint32_t a, const ObjectCode& o) { return a < o.begin; });
        if (it == objects.begin()) return -1;
        --it;
        return addr < it->end ? int(it - objects.begin()) : -1;
    };
    // A function whose address is taken needs a slot however the code is divided, because patch
    // replaces every such address with a slot offset. This count is the starting guess.
    std::set<uint32_t> addressed;
    for (const auto& r : refs)
        if (!r.relative && starts.count(r.target)) addressed.insert(r.target);
    uint32_t slots = uint32_t(addressed.size());
    std::vector<int> segment_of(objects.size());
    // The count strictly grows from round to round, since a further round comes only when more
    // slots are needed than were assumed.
    for (int round = 0; round < 20; ++round) {
        // With 100 slots and a gate of 32 bytes, 65536 - 16 - 800 - 32 leaves 64688 bytes.
        uint32_t room = SEGMENT_BYTES - 16 - slots * SLOT_BYTES - gate_bytes;  // 16: offset 0 stays empty
        uint32_t capacity = limit < room ? limit : room;
        out = Split{};
        out.segments.emplace_back();
        out.code_bytes.push_back(0);
        for (size_t i = 0; i < objects.size(); ++i) {
            // Measured to the next object's start, so that padding between the two is counted; the
            // last object has only its own end.
            uint32_t size = (i + 1 < objects.size() ? objects[i + 1].begin : objects[i].end) - objects[i].begin;
            if (size + ALIGN_ROOM > capacity)
                return objects[i].file + ": its code (" + std::to_string(size) + " bytes) is larger than a code segment holds (" +
                       std::to_string(capacity - ALIGN_ROOM) + " bytes beside " + std::to_string(slots) + " slots and the gate)";
            // A segment once left is not filled further, even if a later small object would fit,
            // which keeps the link order.
            if (out.code_bytes.back() + size + ALIGN_ROOM > capacity) {
                if (out.segments.size() == MAX_SEGMENTS)
                    return "the code needs more than " + std::to_string(MAX_SEGMENTS) + " segments";
                out.segments.emplace_back();
                out.code_bytes.push_back(0);
            }
            out.segments.back().push_back(objects[i].file);
            out.code_bytes.back() += size;
            segment_of[i] = int(out.segments.size() - 1);
        }
        // Only calls and jumps between segments add slots, and the set makes many callers of one
        // function share a slot.
        std::set<uint32_t> needed = addressed;
        for (const auto& r : refs) {
            if (!r.relative) continue;
            int from = object_of(r.place), to = object_of(r.target);
            if (from >= 0 && to >= 0 && segment_of[size_t(from)] != segment_of[size_t(to)]) needed.insert(r.target);
        }
        // Fewer needed than reserved is also fine: the division was made with the reserved count,
        // so that count goes into the script.
        if (needed.size() <= slots) {
            out.slots = slots;
            return {};
        }
        slots = uint32_t(needed.size());
    }
    return "the slot count does not settle";
}

std::string code_script(const Split& s) {
    std::ostringstream o;
    o << "/* Generated by qmsegs split: the code segments, filled in link order. */\n";
    o << "QM_SLOTS = " << s.slots << ";\n";
    // The linked addresses are 64 KB apart, but the load addresses follow each other at 16-byte
    // steps. If .text0 has 0x1234 bytes, it is rounded up to 0x1240 and code1_para is 0x124.
    for (size_t k = 0; k < s.segments.size(); ++k) {
        o << "code" << k << "_para = " << (k == 0 ? std::string("0") :
              "code" + std::to_string(k - 1) + "_para + ALIGN(SIZEOF(.text" + std::to_string(k - 1) + "), 16) / 16")
          << ";\n";
        o << ".text" << k << " " << hex(uint32_t(k + 1) << 16) << " : AT(0x20 + code" << k << "_para * 16)\n{\n";
        // Offset 0 stays empty: a function's address is its slot's offset, and 0 is the null pointer.
        o << "  . += 16;\n  qm_slots" << k << " = .; . += QM_SLOTS * " << SLOT_BYTES << ";\n";
        // KEEP holds the gate when the linker drops unreferenced sections. It comes before all
        // other code so that its offset depends only on the slot count, not on the segment's
        // contents.
        o << "  KEEP(*gate" << k << ".S.o(.text.qm_gate))\n";
        if (k == 0) o << "  KEEP(*(.text.real_far_start))\n";
        for (const auto& f : s.segments[k]) o << "  " << f << "(.text .text.*)\n";
        // The last segment also takes code that no earlier pattern claimed, so none is left
        // outside the numbered sections.
        if (k + 1 == s.segments.size()) o << "  *(.text .text.*)\n";
        o << "}\n";
        o << "ASSERT(SIZEOF(.text" << k << ") <= 0x10000, \"code segment " << k << " is over 64 KB\")\n";
        // One offset, qm_ret_gate_off below, stands for the return gate of every segment, so the
        // link must fail if they differ.
        o << "ASSERT(qm_ret_gate" << k << " - ADDR(.text" << k << ") == qm_ret_gate0 - ADDR(.text0), "
          << "\"the gate of code segment " << k << " is not where the others are\")\n";
    }
    size_t last = s.segments.size() - 1;
    o << "real_code_paragraphs = code" << last << "_para + ALIGN(SIZEOF(.text" << last << "), 16) / 16;\n";
    o << "qm_ret_gate_off = qm_ret_gate0 - ADDR(.text0);\n";
    return o.str();
}

// ---- the post-link step

namespace {

// slots_base is an offset within a segment, while far_table and the dispatch entries are full
// linked addresses. The three vectors are indexed by segment number.
struct Layout {
    uint32_t segments = 0, slots_base = 0, slots = 0, far_table = 0;
    std::vector<uint32_t> dispatch, paragraphs, sizes;
};

// Segments are counted upwards from .text0 until a number is absent. The symbols looked up here
// must survive in the linked file's symbol table.
std::string layout_of(const Elf& elf, Layout& l) {
    while (elf.section(".text" + std::to_string(l.segments))) ++l.segments;
    if (l.segments == 0) return "no code segments (.text0, .text1, ...)";
    auto need = [&](const std::string& name, uint32_t& v) -> std::string {
        const Symbol* y = elf.symbol(name);
        if (!y) return "the program has no symbol " + name;
        v = y->value;
        return {};
    };
    std::string e;
    uint32_t slots0 = 0;
    // The chain stops at the first symbol not found, with its message left in `e`.
    if (!(e = need("qm_slots0", slots0)).empty() || !(e = need("QM_SLOTS", l.slots)).empty() ||
        !(e = need("qm_far_table", l.far_table)).empty())
        return e;
    l.slots_base = slots0 - elf.section(".text0")->addr;
    for (uint32_t k = 0; k < l.segments; ++k) {
        uint32_t d = 0, p = 0;
        if (!(e = need("qm_far_dispatch" + std::to_string(k), d)).empty() ||
            !(e = need("code" + std::to_string(k) + "_para", p)).empty())
            return e;
        const Section* s = elf.section(".text" + std::to_string(k));
        // segment_of and the slot arithmetic derive the segment from the address alone, so a
        // section linked elsewhere would be patched wrongly.
        if (s->addr != (k + 1) << 16) return s->name + " is not linked at " + hex((k + 1) << 16);
        if (s->size > SEGMENT_BYTES) return s->name + " is over 64 KB";
        l.dispatch.push_back(d);
        l.paragraphs.push_back(p);
        l.sizes.push_back(s->size);
    }
    return {};
}

// The upper half of the address less one is the segment: 0x2ABCD lies in segment 1. Data and other
// addresses outside the code give -1.
int segment_of(const Layout& l, uint32_t addr) {
    return addr >= 0x10000 && addr < (l.segments + 1) << 16 ? int(addr >> 16) - 1 : -1;
}

// Names the nearest symbol at or below the address for error messages, as in "0x20034 (name+0x4)",
// and leaves it out when it is 64 KB or more away.
std::string where(const Elf& elf, uint32_t addr) {
    const Symbol* best = nullptr;
    for (const auto& y : elf.symbols)
        if ((y.kind == STT_FUNC || y.kind == STT_NOTYPE) && !y.name.empty() && y.value <= addr &&
            (!best || y.value > best->value))
            best = &y;
    return hex(addr) + (best && addr - best->value < 0x10000 ? " (" + best->name + "+" + hex(addr - best->value) + ")" : "");
}

}  // namespace

// All references are collected before a byte changes; then they are redirected, which assigns the
// slots, and last the assigned slots are written. An error can come after some bytes have changed,
// so the Elf must not be saved then.
std::string patch(Elf& elf, PatchReport& report) {
    Layout l;
    if (std::string e = layout_of(elf, l); !e.empty()) return e;
    std::vector<Reference> refs;
    uint32_t begin = 0x10000, end = (l.segments + 1) << 16;
    if (std::string e = code_references(elf, begin, end, refs); !e.empty()) return e;
    std::set<uint32_t> starts = function_starts(elf, begin, end);
    std::map<uint32_t, uint32_t> slot_of;
    // Slots are numbered in the order their targets are first met, and later references to a
    // target get the same number.
    auto slot = [&](uint32_t target) {
        auto it = slot_of.find(target);
        if (it != slot_of.end()) return it->second;
        uint32_t s = uint32_t(slot_of.size());
        slot_of[target] = s;
        return s;
    };
    report = PatchReport{};
    for (const auto& r : refs) {
        int from = segment_of(l, r.place), to = segment_of(l, r.target);
        if (to < 0) return "a reference at " + where(elf, r.place) + " reaches " + hex(r.target) + ", outside the code segments";
        if (r.relative) {
            if (from < 0) return "a relative reference to code from outside the code at " + hex(r.place);
            // Within one segment the linker's displacement is already right, so the call needs no
            // slot.
            if (from == to) continue;
            // Slots stand for function starts only, the same set from which split counted them.
            if (!starts.count(r.target))
                return "a jump across segments into the middle of a function, from " + where(elf, r.place) + " to " +
                       where(elf, r.target);
            if (r.width == 1) return "a short jump across segments at " + where(elf, r.place);
            uint32_t s = slot(r.target);
            // The displacement leads from the end of the field to the slot in the caller's own
            // segment. With slots_base 0x10, slot 2 is at 0x20; a 2-byte field at 0x10100 ends at
            // 0x102, so 0x20 - 0x102 is stored as 0xFF1E.
            elf.put(r.place, r.width, l.slots_base + SLOT_BYTES * s - ((r.place & 0xFFFF) + r.width));
            ++report.calls;
        } else if (starts.count(r.target)) {
            // The slot is used even when the function is in the same segment, because the stored
            // address may be called from another one.
            elf.put(r.place, r.width, l.slots_base + SLOT_BYTES * slot(r.target));
            ++report.addresses;
        } else {
            // A code address that is not a function's (a jump table's entry, a
            // label of hand-written code): valid only in its own segment.
            if (from >= 0 && from != to)
                return "code at " + where(elf, r.place) + " refers to " + where(elf, r.target) +
                       " in another segment, which is not a function start";
            // From data there is no segment to compare with, so a jump table's entry is accepted
            // and holds an offset in its target's segment.
            elf.put(r.place, r.width, r.target & 0xFFFF);
            ++report.offsets;
        }
    }
    // This must precede the writing below: the gate follows the reserved slots, and a slot too
    // many would overwrite it.
    if (slot_of.size() > l.slots)
        return std::to_string(slot_of.size()) + " slots needed, " + std::to_string(l.slots) + " reserved";
    for (const auto& [target, s] : slot_of) {
        int seg = segment_of(l, target);
        uint32_t off = target & 0xFFFF;
        // A far table entry is 4 bytes, the offset first and then the segment's paragraph number;
        // a function at 0x20034 with code1_para 0x124 gives 0x0034 and 0x0124.
        elf.put(l.far_table + 4 * s, 2, off);
        elf.put(l.far_table + 4 * s + 2, 2, l.paragraphs[size_t(seg)]);
        // Every segment gets its own copy of the slot at the same offset, which is what makes a
        // slot offset valid whichever segment is running.
        for (uint32_t k = 0; k < l.segments; ++k) {
            uint32_t at = ((k + 1) << 16) + l.slots_base + SLOT_BYTES * s;
            uint8_t* p = elf.at(at, SLOT_BYTES);
            if (!p) return "slot " + std::to_string(s) + " of code segment " + std::to_string(k) + " is not in the file";
            uint32_t a = at & 0xFFFF;
            // Bytes behind the instructions stay as NOPs: five after a plain jump, two after a
            // push and jump.
            std::memset(p, 0x90, SLOT_BYTES);
            if (int(k) == seg) {  // jmp near
                // The jump is 3 bytes long and counts from its end: from a slot at 0x20 to offset
                // 0x34 the displacement is 0x11. The mask lets backward jumps wrap within 16 bits.
                uint32_t rel = (off - (a + 3)) & 0xFFFF;
                p[0] = 0xE9, p[1] = uint8_t(rel), p[2] = uint8_t(rel >> 8);
            } else {  // push index; jmp near to the gate
                // Push and jump take 3 bytes each, so the displacement counts from a + 6. The
                // pushed index tells the gate which far table entry is meant.
                uint32_t rel = ((l.dispatch[k] & 0xFFFF) - (a + 6)) & 0xFFFF;
                p[0] = 0x68, p[1] = uint8_t(s), p[2] = uint8_t(s >> 8);
                p[3] = 0xE9, p[4] = uint8_t(rel), p[5] = uint8_t(rel >> 8);
            }
        }
    }
    report.segments = l.segments;
    report.slots = uint32_t(slot_of.size());
    report.reserved = l.slots;
    report.segment_bytes = l.sizes;
    return {};
}

// Decodes the written bytes again, taking nothing from patch's own records, so it also needs the
// symbols and relocations of the loaded file.
std::string verify(Elf& elf) {
    Layout l;
    if (std::string e = layout_of(elf, l); !e.empty()) return e;
    uint32_t slots_end = l.slots_base + SLOT_BYTES * l.slots;
    std::set<uint32_t> used_slots;
    // The slots: near jumps to a function start of their own segment, or a
    // push of their index and a jump to their segment's gate.
    std::set<uint32_t> starts = function_starts(elf, 0x10000, (l.segments + 1) << 16);
    for (uint32_t s = 0; s < l.slots; ++s) {
        uint32_t off = elf.get(l.far_table + 4 * s, 2), para = elf.get(l.far_table + 4 * s + 2, 2);
        auto seg = std::find(l.paragraphs.begin(), l.paragraphs.end(), para);
        // An entry of two zeros is unused. No function can have offset 0, since the first 16 bytes
        // of each segment stay empty, so a used entry is not mistaken for one.
        bool used = off != 0 || para != 0;
        if (!used) continue;
        if (seg == l.paragraphs.end()) return "slot " + std::to_string(s) + " names no code segment";
        uint32_t target_seg = uint32_t(seg - l.paragraphs.begin()), target = ((target_seg + 1) << 16) + off;
        if (!starts.count(target)) return "slot " + std::to_string(s) + " leads to " + where(elf, target) + ", not a function start";
        // Only the slot's first byte is recorded, so a reference into the middle of a slot fails
        // below.
        used_slots.insert(l.slots_base + SLOT_BYTES * s);
        for (uint32_t k = 0; k < l.segments; ++k) {
            uint32_t at = ((k + 1) << 16) + l.slots_base + SLOT_BYTES * s, a = at & 0xFFFF;
            if (k == target_seg) {
                if (elf.get(at, 1) != 0xE9 || ((a + 3 + elf.get(at + 1, 2)) & 0xFFFF) != off)
                    return "slot " + std::to_string(s) + " of code segment " + std::to_string(k) + " does not jump to its function";
            } else if (elf.get(at, 1) != 0x68 || elf.get(at + 1, 2) != s || elf.get(at + 3, 1) != 0xE9 ||
                       ((a + 6 + elf.get(at + 4, 2)) & 0xFFFF) != (l.dispatch[k] & 0xFFFF)) {
                return "slot " + std::to_string(s) + " of code segment " + std::to_string(k) + " does not go through its gate";
            }
        }
    }
    // Every reference of the code: relative ones land in their own segment
    // (at a used slot when in the slot table), absolute ones hold a 16-bit
    // offset, a used slot's or one inside the segment they are used from.
    auto fits = [&](uint32_t off, uint32_t seg_size) {
        // Below the end of the table only the start of a used slot will do; the empty bytes at
        // offset 0 and unused slots are refused.
        if (off < slots_end) return off >= l.slots_base && used_slots.count(off) > 0;
        return off < seg_size;
    };
    // The relocation's symbol decides whether code is meant, because the patched field now holds a
    // slot's offset and no longer shows the first target.
    for (const auto& r : elf.relocations) {
        if (r.symbol >= elf.symbols.size()) continue;
        const Symbol& y = elf.symbols[r.symbol];
        if (y.section == SHN_UNDEF || y.section >= elf.sections.size() || !is_code_name(elf.sections[y.section].name))
            continue;
        int from = segment_of(l, r.place);
        // A reference from data has no segment of its own, so its offset is held only to the 64 KB
        // bound.
        uint32_t own = from >= 0 ? l.sizes[size_t(from)] : SEGMENT_BYTES;
        switch (r.type) {
            case R_386_PC32:
            case R_386_PC16:
            case R_386_PC8: {
                uint32_t w = r.type == R_386_PC32 ? 4 : r.type == R_386_PC16 ? 2 : 1;
                uint32_t v = elf.get(r.place, w);
                if (w == 1) v = uint32_t(int32_t(int8_t(v)));
                // Only the 16-bit form wraps at 64 KB. For the other widths the sum stays
                // unmasked, so a displacement that runs past either end of the segment gives a
                // large value and fails.
                uint32_t off = (r.place & 0xFFFF) + w + v;
                if (w == 2) off &= 0xFFFF;
                if (from < 0 || !fits(off, own)) return "the jump at " + where(elf, r.place) + " leaves its segment";
                break;
            }
            case R_386_32:
            case R_386_16: {
                uint32_t v = elf.get(r.place, r.type == R_386_32 ? 4 : 2);
                // A full linked address that was left unpatched, such as 0x20034, is caught by the
                // first test.
                if (v >= SEGMENT_BYTES || !fits(v, own))
                    return "the code address at " + where(elf, r.place) + " (" + hex(v) + ") is not one for every segment";
                break;
            }
            default: return "relocation kind " + std::to_string(r.type) + " at " + hex(r.place) + " reaches code";
        }
    }
    return {};
}

}  // namespace segs
