// qmne: the NE writer of the real Windows build. It takes a module linked as
// ELF with pc/realwin/ne.ld (code at offset 0 of segment 1, DGROUP at offset
// 0 of segment 2) and writes the NE file Windows loads. The fixups come from
// the names of symbols the platform files place where the loader must write:
//   realwin_import_MODULE_ORDINAL[_...]  a far pointer to MODULE's entry ORDINAL
//   realwin_dgroup_...                   the selector of DGROUP
// and the exports' addresses from realwin_entry_ORDINAL. With --image NAME
// the module's name, description, kind, exports, data and stack sizes come
// from its module image, as the Windows substitute registers it.
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/lib/catalog.h"
#include "app/lib/ne_file.h"
#include "win16/module.h"

namespace {

// Turns a linked 32-bit ELF module into a two-segment NE file. The module's description comes from
// the command line or, with --image, from a registered image that from_image copies into Options.
// load_elf then indexes the sections and symbols, build turns them into an NeModule with
// add_fixups supplying the relocations, and write_ne makes the bytes. Functions return -1 with the
// reason in a shared error string, which main prints. The section pointers in Elf point into its
// own bytes, so bytes must not change after loading and a copied Elf would still refer to the
// first one.
struct Elf {
    std::vector<uint8_t> bytes;
    std::map<std::string, const Elf32_Shdr*> sections;
    // Holds defined, named symbols. When a name occurs twice, the later one in the table replaces
    // the earlier.
    std::map<std::string, uint32_t> symbols;  // by name: value
};

const char USAGE[] =
    "usage: qmne --elf FILE --out FILE (--image NAME | --name NAME --kind task|library [--description TEXT]\n"
    "            [--stack BYTES] [--heap BYTES] [--data BYTES] [--export NAME@ORDINAL]...)\n";

int load_elf(const std::string& path, Elf& e, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes and is then reported as not being a 32-bit ELF
    // file.
    e.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (e.bytes.size() < sizeof(Elf32_Ehdr) || std::memcmp(e.bytes.data(), ELFMAG, SELFMAG) != 0 ||
        e.bytes[EI_CLASS] != ELFCLASS32)
        return error = path + ": not a 32-bit ELF file", -1;
    const auto* h = reinterpret_cast<const Elf32_Ehdr*>(e.bytes.data());
    // The section headers are read in place, so the whole table must lie inside the file, and the
    // index of the section that holds the names must be a valid one.
    if (h->e_shoff + size_t(h->e_shnum) * sizeof(Elf32_Shdr) > e.bytes.size() || h->e_shstrndx >= h->e_shnum)
        return error = path + ": section table past the end", -1;
    const auto* sh = reinterpret_cast<const Elf32_Shdr*>(e.bytes.data() + h->e_shoff);
    const char* names = reinterpret_cast<const char*>(e.bytes.data() + sh[h->e_shstrndx].sh_offset);
    for (int i = 0; i < h->e_shnum; ++i) e.sections[names + sh[i].sh_name] = &sh[i];
    for (int i = 0; i < h->e_shnum; ++i) {
        // Symbols come from the full symbol table. A stripped file has none, and build then stops
        // at the first symbol it needs.
        if (sh[i].sh_type != SHT_SYMTAB) continue;
        const auto* sym = reinterpret_cast<const Elf32_Sym*>(e.bytes.data() + sh[i].sh_offset);
        // A symbol table's sh_link is the index of the string table with its names.
        const char* str = reinterpret_cast<const char*>(e.bytes.data() + sh[sh[i].sh_link].sh_offset);
        for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf32_Sym); ++k)
            if (sym[k].st_name && sym[k].st_shndx != SHN_UNDEF) e.symbols[str + sym[k].st_name] = sym[k].st_value;
    }
    return 0;
}

// Gives an empty result for a section that is missing or, as with SHT_NOBITS, takes no space in
// the file.
std::vector<uint8_t> section_bytes(const Elf& e, const std::string& name) {
    auto it = e.sections.find(name);
    if (it == e.sections.end() || it->second->sh_type == SHT_NOBITS) return {};
    const uint8_t* p = e.bytes.data() + it->second->sh_offset;
    return std::vector<uint8_t>(p, p + it->second->sh_size);
}

struct Options {
    std::string elf, out, name, description, kind, image;
    unsigned stack = 0, heap = 0, data = 0;
    std::vector<std::pair<std::string, unsigned>> exports;
};

int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Every option here takes a value, so one at the end of the line is a usage error.
        if (i + 1 >= argc) return -1;
        std::string v = argv[++i];
        if (a == "--elf") o.elf = v;
        else if (a == "--out") o.out = v;
        else if (a == "--name") o.name = v;
        else if (a == "--image") o.image = v;
        else if (a == "--description") o.description = v;
        else if (a == "--kind") o.kind = v;
        else if (a == "--stack") o.stack = unsigned(std::stoul(v, nullptr, 0));
        else if (a == "--heap") o.heap = unsigned(std::stoul(v, nullptr, 0));
        else if (a == "--data") o.data = unsigned(std::stoul(v, nullptr, 0));
        else if (a == "--export") {
            // Splits at the first '@': "WNDPROC@3" becomes the name WNDPROC with ordinal 3.
            size_t at = v.find('@');
            if (at == std::string::npos) return -1;
            o.exports.emplace_back(v.substr(0, at), unsigned(std::stoul(v.substr(at + 1))));
        } else return -1;
    }
    if (o.elf.empty() || o.out.empty()) return -1;
    // A name and a valid kind are required just without --image, because from_image overwrites
    // both.
    return o.image.empty() && (o.name.empty() || (o.kind != "task" && o.kind != "library")) ? -1 : 0;
}

// The module as the catalogue registers it.
int from_image(Options& o, std::string& error) {
    // Registration comes first, as the lookup below searches the registered images.
    app::register_deliverables();
    const win16::ModuleImage* image = win16::find_module_image(o.image);
    if (!image) return error = "no module image " + o.image, -1;
    o.name = image->name;
    o.description = image->description;
    o.kind = image->kind == win16::ModuleKind::library ? "library" : "task";
    // A library gets no stack of its own, so its stack size is set to 0.
    o.stack = image->kind == win16::ModuleKind::task ? image->stack_size : 0;
    o.heap = image->heap_size;
    o.data = image->data_size;
    // Exports given with --export are dropped in favour of the image's list.
    o.exports.clear();
    for (const win16::Export& e : image->exports) o.exports.emplace_back(e.name, e.ordinal);
    return 0;
}

// Every fixup place holds FFFFh: the loader follows a chain of places
// through the words it replaces, and FFFFh ends it.
bool chain_end(const app::NeSegment& code, uint32_t at, uint32_t size) {
    // The range check covers the whole place, 4 bytes for a far pointer or 2 for a selector, but
    // just the first word is compared, since that is where the loader reads the chain link.
    return at + size <= code.data.size() && code.data[at] == 0xFF && code.data[at + 1] == 0xFF;
}

// Makes one relocation for each symbol with either prefix, the symbol's value being the place in
// the code segment. The module's segments and its first module references must be set before the
// call.
int add_fixups(const Elf& e, app::NeModule& m, std::string& error) {
    app::NeSegment& code = m.segments[0];
    const std::string imp = "realwin_import_", sel = "realwin_dgroup_";
    for (const auto& [name, value] : e.symbols) {
        if (name.rfind(imp, 0) == 0) {
            // For realwin_import_USER_57_x the rest is "USER_57_x": the module is USER, and stoul
            // reads 57 and stops at the second underscore. The tail lets several places import the
            // same entry under different symbol names.
            std::string rest = name.substr(imp.size());
            size_t bar = rest.find('_');
            std::string module = rest.substr(0, bar);
            if (module != "KERNEL" && module != "USER" && module != "GDI" && module != "KEYBOARD")
                return error = name + ": only KERNEL, USER, GDI and KEYBOARD are imported", -1;
            // stoul throws when it finds no number, so the digit is checked beforehand.
            if (bar == std::string::npos || bar + 1 >= rest.size() || !isdigit(static_cast<unsigned char>(rest[bar + 1])))
                return error = name + ": no ordinal", -1;
            unsigned ordinal = unsigned(std::stoul(rest.substr(bar + 1)));
            auto at = std::find(m.module_references.begin(), m.module_references.end(), module);
            // The index is taken before push_back, which may invalidate the iterator. References
            // count from 1 in the NE file: with KERNEL and USER listed, a first GDI import gets
            // index 2 here and is written as 3.
            size_t ref = size_t(at - m.module_references.begin());
            if (at == m.module_references.end()) m.module_references.push_back(module);
            if (!chain_end(code, value, 4)) return error = name + ": the fixup's place does not hold FFFFh", -1;
            code.relocations.push_back(
                {app::NE_ADDR_FARPTR, app::NE_REL_ORDINAL, uint16_t(value), uint16_t(ref + 1), uint16_t(ordinal)});
        } else if (name.rfind(sel, 0) == 0) {
            if (!chain_end(code, value, 2)) return error = name + ": the fixup's place does not hold FFFFh", -1;
            // The target is segment 2 at offset 0, the start of DGROUP.
            code.relocations.push_back({app::NE_ADDR_SELECTOR, app::NE_REL_INTERNAL, uint16_t(value), 2, 0});
        }
    }
    return 0;
}

int build(const Options& o, const Elf& e, app::NeModule& m, std::string& error) {
    m.name = o.name;
    if (!app::to_windows_charset(o.description, m.description))
        return error = "the description has a character the Windows character set lacks", -1;
    m.library = o.kind == "library";
    // Puts a symbol's value into v, or sets the error and returns false when the symbol is not
    // defined.
    auto need = [&](const char* sym, uint32_t& v) {
        auto it = e.symbols.find(sym);
        if (it == e.symbols.end()) return error = std::string("no symbol ") + sym, false;
        return v = it->second, true;
    };
    uint32_t globals = 0, entry = 0;
    if (!need("realwin_globals", globals) || !need(m.library ? "realwin_library_entry" : "_start", entry)) return -1;
    app::NeSegment code{section_bytes(e, ".text"), app::NE_SEG_MOVEABLE | app::NE_SEG_PRELOAD, 0, {}};
    code.min_alloc = uint32_t(code.data.size());
    uint16_t data_flags = app::NE_SEG_DATA | app::NE_SEG_MOVEABLE | app::NE_SEG_PRELOAD;
    if (m.library) data_flags |= app::NE_SEG_SHARED;
    // The size in memory is the value of realwin_globals plus the data size and may exceed the
    // bytes in the file: 0x1200 and 0x800 give 0x1A00.
    app::NeSegment data{section_bytes(e, ".dgroup"), data_flags, globals + o.data, {}};
    m.segments = {code, data};
    m.auto_data = 2;
    m.heap = uint16_t(o.heap);
    m.cs = 1, m.ip = uint16_t(entry);
    // With SS naming the automatic data segment and SP 0, the loader itself sets the stack pointer
    // to the top of the stack it adds there.
    if (!m.library) m.stack = uint16_t(o.stack), m.ss = 2, m.sp = 0;
    m.module_references = {"KERNEL", "USER"};
    if (add_fixups(e, m, error) != 0) return -1;
    for (const auto& [name, ordinal] : o.exports) {
        uint32_t at = 0;
        // An export's code is found by ordinal alone: ordinal 3 needs the symbol realwin_entry_3,
        // whatever the export's name is.
        std::string sym = "realwin_entry_" + std::to_string(ordinal);
        if (!need(sym.c_str(), at)) return -1;
        m.entries.push_back({uint16_t(ordinal), 1, uint16_t(at), uint8_t(m.library ? 3 : 1), name});
    }
    std::sort(m.entries.begin(), m.entries.end(), [](const auto& a, const auto& b) { return a.ordinal < b.ordinal; });
    // A task's heap and stack share the 64 KB segment with its data, so they count too. Data of
    // 0xC000 with 0x2000 each for heap and stack makes exactly 0x10000 and passes; one byte more
    // fails.
    uint32_t in_memory = m.segments[1].min_alloc + (m.library ? 0 : o.heap + o.stack);
    if (in_memory > 0x10000) return error = "DGROUP with heap and stack exceeds 64 KB (" + std::to_string(in_memory) + ")", -1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (parse(argc, argv, o) != 0) {
        std::cerr << USAGE;
        return 2;
    }
    Elf e;
    app::NeModule m;
    std::string error;
    // The order matters: from_image fills in the options that build reads, and build needs the
    // loaded symbols. The first step to fail ends the chain and leaves its reason in error.
    if ((!o.image.empty() && from_image(o, error) != 0) || load_elf(o.elf, e, error) != 0 || build(o, e, m, error) != 0) {
        std::cerr << "qmne: " << o.out << ": " << error << '\n';
        return 1;
    }
    std::vector<uint8_t> file = app::write_ne(m, error);
    if (file.empty()) {
        std::cerr << "qmne: " << o.out << ": " << error << '\n';
        return 1;
    }
    std::ofstream(o.out, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // printed.
    std::cout << o.out.substr(o.out.find_last_of('/') + 1) << ": " << file.size() << " bytes; code "
              << m.segments[0].data.size() << ", DGROUP " << m.segments[1].min_alloc << " (" << m.segments[1].data.size()
              << " in the file)" << (m.library ? "" : ", stack " + std::to_string(m.stack)) << "; "
              << m.entries.size() << " exports, " << m.segments[0].relocations.size() << " fixups\n";
    return 0;
}
