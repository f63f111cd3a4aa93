// qmsegs: the build's tool for real DOS programs whose code needs several
// 64 KB segments.
//
//   qmsegs split [--limit BYTES] FIRST.elf FIRST.map OUT.ld
//       fills the code segments from a first link (--limit: at most BYTES of
//       code in a segment, to spread a small program over several)
//   qmsegs patch LINKED.elf PROGRAM.elf
//       joins the segments of the final link and says how full each is
//
// Both say what they did on standard output, and why they failed on standard
// error with exit code 1.
#include <fstream>
#include <iostream>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "app/qmsegs/segments.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "qmsegs: " << why << "\n";
    return 1;
}

int split(const std::string& elf_path, const std::string& map_path, const std::string& out_path, uint32_t limit) {
    segs::Elf elf;
    if (std::string e = elf.load(elf_path); !e.empty()) return fail(e);
    std::ifstream in(map_path);
    if (!in) return fail("cannot read " + map_path);
    std::string map((std::istreambuf_iterator<char>(in)), {});
    std::vector<segs::ObjectCode> objects;
    uint32_t gate = 0;
    if (std::string e = segs::read_map(map, objects, gate); !e.empty()) return fail(map_path + ": " + e);
    std::vector<segs::Reference> refs;
    uint32_t begin = 0x10000, end = 0x10000 + segs::MAX_SEGMENTS * segs::SEGMENT_BYTES;
    if (std::string e = segs::code_references(elf, begin, end, refs); !e.empty()) return fail(e);
    segs::Split s;
    if (std::string e = segs::split(objects, refs, segs::function_starts(elf, begin, end), gate, s, limit); !e.empty())
        return fail(e);
    std::string script = segs::code_script(s);
    std::ofstream out(out_path, std::ios::trunc);
    out << script;
    if (!out) return fail("cannot write " + out_path);
    return 0;
}

int patch(const std::string& in, const std::string& path) {
    segs::Elf elf;
    if (std::string e = elf.load(in); !e.empty()) return fail(e);
    segs::PatchReport r;
    if (std::string e = segs::patch(elf, r); !e.empty()) return fail(path + ": " + e);
    if (std::string e = segs::verify(elf); !e.empty()) return fail(path + " after the patch: " + e);
    if (std::string e = elf.save(path); !e.empty()) return fail(e);
    for (uint32_t k = 0; k < r.segments; ++k)
        std::cout << "code segment " << k << ": " << r.segment_bytes[k] << " of 65536 bytes (" << r.reserved
                  << " slots of 8 bytes and the gate included)\n";
    const segs::Section* data = elf.section(".data");
    const segs::Section* bss = elf.section(".bss");
    const segs::Section* stack = elf.section(".stack");
    const segs::Symbol* globals = elf.symbol("real_globals");
    if (data && bss && stack && globals)
        std::cout << "data segment: " << data->size << " bytes of constants, data and far table, " << bss->size
                  << " zeroed (with the shadow stack), " << stack->size << " of stack; the global record and the heap from offset "
                  << globals->value << " to the end of the segment\n";
    std::cout << r.calls << " calls and jumps across segments, " << r.addresses << " function addresses, "
              << r.offsets << " other code offsets; " << r.slots << " slots\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    uint32_t limit = segs::SEGMENT_BYTES;
    if (args.size() >= 3 && args[0] == "split" && args[1] == "--limit") {
        limit = uint32_t(std::strtoul(args[2].c_str(), nullptr, 0));
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    if (args.size() == 4 && args[0] == "split") return split(args[1], args[2], args[3], limit);
    if (args.size() == 3 && args[0] == "patch") return patch(args[1], args[2]);
    std::cerr << "usage: qmsegs split [--limit BYTES] FIRST.elf FIRST.map OUT.ld | qmsegs patch LINKED.elf PROGRAM.elf\n";
    return 2;
}
