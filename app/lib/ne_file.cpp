/*
 * Converts between a NeModule in memory and the bytes of a 16-bit Windows NE executable. write_ne
 * checks the module, builds each table in a buffer of its own, derives the header's offsets from
 * the buffer sizes and then appends stub, header, tables and segment data; read_ne follows those
 * offsets back into a module. Failures are told in `error`, with an empty vector from write_ne and
 * -1 from read_ne. Header offsets count from the NE header, except that of the nonresident names,
 * which counts from the start of the file. The character set conversion at the end stands apart
 * from both.
 */
#include "app/lib/ne_file.h"

#include <algorithm>
#include <map>

namespace app {

namespace {

constexpr uint16_t NE_OFFSET = 0x80;  // the NE header follows the MZ stub
constexpr uint16_t NE_HEADER_SIZE = 0x40;
constexpr uint16_t SEGMENT_RECORD = 8;
constexpr uint8_t ALIGN_SHIFT = 4;
// In the place of a segment number this says that each entry of the bundle carries its own.
constexpr uint8_t MOVEABLE_BUNDLE = 0xFF;
constexpr uint8_t TARGET_WINDOWS = 2;
// Names are stored behind a single length byte.
constexpr size_t MAX_NAME = 255;

// A growing little-endian buffer. The writers append; put16 alone overwrites, and the two bytes it
// changes must already exist.
struct Out {
    std::vector<uint8_t> b;
    void u8(unsigned v) { b.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void bytes(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
    void pascal(const std::string& s) {
        u8(unsigned(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    // Never shortens the buffer: an `at` before the present end changes nothing.
    void pad_to(size_t at) { b.resize(std::max(b.size(), at), 0); }
    void put16(size_t at, unsigned v) { b[at] = uint8_t(v & 0xFF), b[at + 1] = uint8_t(v >> 8); }
};

// Changes ASCII letters only; bytes from 80h up stay as they are.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Bundles of consecutive ordinals in one segment; gaps as empty bundles.
std::vector<uint8_t> entry_table(const NeModule& m, std::string& error) {
    // The table stores no ordinals, a reader counts them from 1. The entries must therefore be
    // written in ascending order, whatever their order in the module.
    std::map<uint16_t, const NeEntry*> by_ordinal;
    for (const NeEntry& e : m.entries) {
        if (e.ordinal == 0 || !by_ordinal.emplace(e.ordinal, &e).second) {
            error = "entry ordinal " + std::to_string(e.ordinal) + " is 0 or given twice";
            return {};
        }
        // Segment numbers start at 1; the lookup with seg - 1 below relies on this check.
        if (e.segment == 0 || e.segment > m.segments.size()) {
            error = "entry " + std::to_string(e.ordinal) + " lies in no segment";
            return {};
        }
    }
    Out t;
    uint16_t next = 1;
    for (auto it = by_ordinal.begin(); it != by_ordinal.end();) {
        while (next < it->first) {
            // A bundle's count is one byte, so wide gaps are split. With ordinals 1 and 300,
            // `next` is 2 after the first entry, and the gap of 298 becomes empty bundles of 255
            // and 43.
            unsigned gap = std::min<unsigned>(255, it->first - next);
            t.u8(gap), t.u8(0);
            next = uint16_t(next + gap);
        }
        uint8_t seg = it->second->segment;
        bool moveable = (m.segments[seg - 1].flags & NE_SEG_MOVEABLE) != 0;
        auto end = it;
        unsigned count = 0;
        // A bundle ends at a gap, at a change of segment or at 255 entries. Ordinals 1 and 2 in
        // segment 1 and 3 in segment 2 make two bundles.
        while (end != by_ordinal.end() && end->first == next + count && end->second->segment == seg && count < 255)
            ++end, ++count;
        t.u8(count), t.u8(moveable ? MOVEABLE_BUNDLE : seg);
        for (; it != end; ++it) {
            // A fixed entry takes 3 bytes and a moveable one 6; read_ne steps by the same sizes.
            t.u8(it->second->flags);
            if (moveable) t.u8(0xCD), t.u8(0x3F), t.u8(seg);  // INT 3Fh, the segment loader's call
            t.u16(it->second->offset);
        }
        next = uint16_t(next + count);
    }
    // A count of zero ends the table, so a valid table is never empty.
    t.u8(0);
    return t.b;
}

std::vector<uint8_t> mz_stub() {
    static const char text[] = "This program requires Windows.\r\n$";
    Out s;
    s.b = {'M', 'Z'};
    // The header is 4 paragraphs long, so CS:IP 0:0 is the byte at file offset 40h, where the code
    // below lands. The page fields give the DOS program a size of 80h bytes, which ends it just
    // before the NE header.
    s.u16(NE_OFFSET), s.u16(1), s.u16(0), s.u16(4), s.u16(0), s.u16(0xFFFF), s.u16(0), s.u16(0xB8), s.u16(0),
        s.u16(0), s.u16(0), s.u16(0x40), s.u16(0);
    // The field at 3Ch holds the position of the NE header; read_ne starts from it.
    s.pad_to(0x3C);
    s.u32(NE_OFFSET);
    // push cs; pop ds; mov dx, text; mov ah, 9; int 21h; mov ax, 4C01h; int 21h
    for (uint8_t c : {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21}) s.u8(c);
    // The 14 bytes of code put the text at offset 0Eh, the value loaded into DX, so a change in
    // the code's length must change that operand too. The `$` ends the string for DOS; the closing
    // zero of the C string is left out. The stub comes to 111 bytes, within the 128 before the NE
    // header.
    s.b.insert(s.b.end(), text, text + sizeof text - 1);
    return s.b;
}

}  // namespace

std::vector<uint8_t> write_ne(const NeModule& m, std::string& error) {
    error.clear();
    if (m.name.empty() || m.name.size() > 8) {
        error = "the module name must have 1 to 8 characters";
        return {};
    }
    if (m.description.size() > MAX_NAME) {
        error = "the description is longer than 255 bytes";
        return {};
    }
    for (size_t i = 0; i < m.segments.size(); ++i) {
        const NeSegment& s = m.segments[i];
        // The length in the file must fit 16 bits, while the size in memory may be a full 64 KB.
        // It may not be smaller than the data that is loaded into it.
        if (s.data.size() > 0xFFFF || s.min_alloc > 0x10000 || s.min_alloc < s.data.size()) {
            error = "segment " + std::to_string(i + 1) + " does not fit 64 KB (" + std::to_string(s.data.size()) +
                    " bytes in the file, " + std::to_string(s.min_alloc) + " in memory)";
            return {};
        }
    }
    std::vector<uint8_t> entries = entry_table(m, error);
    if (!error.empty()) return {};

    Out resident, modrefs, imported, nonresident;
    // The first resident name, with ordinal 0, is the module's own; read_ne takes it from that
    // place. Exports follow with their ordinals.
    resident.pascal(upper(m.name)), resident.u16(0);
    for (const NeEntry& e : m.entries)
        if (!e.name.empty()) {
            if (e.name.size() > MAX_NAME) {
                error = "export name " + e.name + " is too long";
                return {};
            }
            resident.pascal(upper(e.name)), resident.u16(e.ordinal);
        }
    resident.u8(0);
    imported.u8(0);
    // Each reference is the offset of its name in the imported names. The empty name at offset 0
    // moves the first to 1; if that is KERNEL, which takes 7 bytes, the second gets 8.
    for (const std::string& r : m.module_references) modrefs.u16(unsigned(imported.b.size())), imported.pascal(r);
    nonresident.pascal(m.description), nonresident.u16(0), nonresident.u8(0);

    // The offsets assume that the tables follow one another without gaps, in the order in which
    // they are appended further down; both places must change together. Two segments give a
    // segment table at 40h and the next table at 50h.
    const uint16_t segtab = NE_HEADER_SIZE;
    const uint16_t restab = uint16_t(segtab + SEGMENT_RECORD * m.segments.size());
    const uint16_t modtab = uint16_t(restab + resident.b.size());
    const uint16_t imptab = uint16_t(modtab + modrefs.b.size());
    const uint16_t enttab = uint16_t(imptab + imported.b.size());
    const uint32_t nonres_at = NE_OFFSET + enttab + entries.size();

    // The flags come from `library` alone; the `flags` that read_ne fills in is not consulted.
    uint16_t flags = m.library ? uint16_t(NE_LIBRARY | NE_SINGLE_DATA) : NE_MULTIPLE_DATA;
    flags |= NE_PROTECTED_MODE | NE_I386 | NE_WINDOWS_API;
    Out f;
    f.b = mz_stub();
    f.pad_to(NE_OFFSET);
    f.b.push_back('N'), f.b.push_back('E');
    f.u8(5), f.u8(10);  // linker version
    f.u16(enttab), f.u16(unsigned(entries.size()));
    f.u32(0);  // CRC
    f.u16(flags), f.u16(m.auto_data), f.u16(m.heap), f.u16(m.stack);
    f.u16(m.ip), f.u16(m.cs), f.u16(m.sp), f.u16(m.ss);
    f.u16(unsigned(m.segments.size())), f.u16(unsigned(m.module_references.size())),
        f.u16(unsigned(nonresident.b.size()));
    // The resource table gets the same offset as the resident names after it, which marks it as
    // empty.
    f.u16(segtab), f.u16(restab), f.u16(restab), f.u16(modtab), f.u16(imptab);  // no resources
    f.u32(nonres_at);
    f.u16(0), f.u16(ALIGN_SHIFT), f.u16(0);  // moveable entry count (unused), alignment, resource segments
    f.u8(TARGET_WINDOWS), f.u8(0);
    f.u16(0), f.u16(0), f.u16(0), f.u16(m.windows_version);
    const size_t segment_records = f.b.size();
    // Reserves the segment records as zeros. They are filled in by the loop below, once the
    // position of each segment's data is known.
    f.pad_to(segment_records + SEGMENT_RECORD * m.segments.size());
    f.bytes(resident.b), f.bytes(modrefs.b), f.bytes(imported.b), f.bytes(entries), f.bytes(nonresident.b);

    for (size_t i = 0; i < m.segments.size(); ++i) {
        const NeSegment& s = m.segments[i];
        const size_t unit = size_t(1) << ALIGN_SHIFT;
        // Rounds up to the next 16 bytes: a size of 1A5h becomes 1B0h, which the segment table
        // records as sector 1Bh.
        f.pad_to((f.b.size() + unit - 1) / unit * unit);
        // Sector 0 means that the segment has no bytes in the file.
        size_t sector = s.data.empty() ? 0 : f.b.size() >> ALIGN_SHIFT;
        if (sector > 0xFFFF) {
            error = "the file is too large for its segment table";
            return {};
        }
        // The relocation flag follows from the list itself, so callers need not set it; read_ne
        // removes it again.
        uint16_t seg_flags = uint16_t(s.flags | (s.relocations.empty() ? 0 : NE_SEG_RELOCS));
        size_t rec = segment_records + SEGMENT_RECORD * i;
        f.put16(rec, unsigned(sector)), f.put16(rec + 2, unsigned(s.data.size()));
        f.put16(rec + 4, seg_flags), f.put16(rec + 6, unsigned(s.min_alloc & 0xFFFF));  // 0: 64 KB
        f.bytes(s.data);
        if (s.relocations.empty()) continue;
        // The relocations stand directly behind the data, a count and then 8 bytes each; no offset
        // to them is stored.
        f.u16(unsigned(s.relocations.size()));
        for (const NeRelocation& r : s.relocations)
            f.u8(r.address_type), f.u8(r.kind), f.u16(r.offset), f.u16(r.target1), f.u16(r.target2);
    }
    return f.b;
}

namespace {

// A reader with a lasting error state: a read past the end gives 0 and clears `ok`, and later good
// reads do not set it again. Many fields can so be read in a row and tested once.
struct In {
    const std::vector<uint8_t>& b;
    bool ok = true;
    unsigned u8(size_t at) {
        if (at >= b.size()) return ok = false, 0;
        return b[at];
    }
    unsigned u16(size_t at) { return u8(at) | (u8(at + 1) << 8); }
    uint32_t u32(size_t at) { return u16(at) | (uint32_t(u16(at + 2)) << 16); }
    std::string pascal(size_t at) {
        unsigned n = u8(at);
        if (at + 1 + n > b.size()) return ok = false, std::string();
        return std::string(b.begin() + long(at) + 1, b.begin() + long(at + 1 + n));
    }
};

// Name tables: (length, bytes, ordinal) until a zero length.
std::vector<std::pair<std::string, uint16_t>> names_at(In& in, size_t at) {
    std::vector<std::pair<std::string, uint16_t>> out;
    // A read past the end also yields 0, so a table that is cut short ends the loop.
    while (in.ok && in.u8(at) != 0) {
        std::string s = in.pascal(at);
        at += 1 + s.size();
        out.emplace_back(s, uint16_t(in.u16(at)));
        at += 2;
    }
    return out;
}

}  // namespace

int read_ne(const std::vector<uint8_t>& file, NeModule& m, std::string& error) {
    // Old contents are dropped first; after a failure `m` may be partly filled.
    m = NeModule{};
    In in{file};
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return error = "no MZ header", -1;
    const size_t ne = in.u32(0x3C);
    if (in.u8(ne) != 'N' || in.u8(ne + 1) != 'E') return error = "no NE header", -1;
    const size_t enttab = ne + in.u16(ne + 4), entlen = in.u16(ne + 6);
    m.flags = uint16_t(in.u16(ne + 0x0C));
    m.library = (m.flags & NE_LIBRARY) != 0;
    m.auto_data = uint16_t(in.u16(ne + 0x0E));
    m.heap = uint16_t(in.u16(ne + 0x10)), m.stack = uint16_t(in.u16(ne + 0x12));
    m.ip = uint16_t(in.u16(ne + 0x14)), m.cs = uint16_t(in.u16(ne + 0x16));
    m.sp = uint16_t(in.u16(ne + 0x18)), m.ss = uint16_t(in.u16(ne + 0x1A));
    const unsigned nseg = in.u16(ne + 0x1C), nmod = in.u16(ne + 0x1E);
    const size_t segtab = ne + in.u16(ne + 0x22), restab = ne + in.u16(ne + 0x26);
    const size_t modtab = ne + in.u16(ne + 0x28), imptab = ne + in.u16(ne + 0x2A);
    const size_t nonres = in.u32(ne + 0x2C);
    const unsigned shift = in.u16(ne + 0x32);
    m.windows_version = uint16_t(in.u16(ne + 0x3E));
    // With a shift of at most 15, a 16-bit sector number gives a position below 2 GB.
    if (!in.ok || shift > 15) return error = "the NE header is cut short", -1;

    for (unsigned i = 0; i < nseg && in.ok; ++i) {
        size_t rec = segtab + SEGMENT_RECORD * i;
        NeSegment s;
        size_t at = size_t(in.u16(rec)) << shift, len = in.u16(rec + 2);
        s.flags = uint16_t(in.u16(rec + 4));
        unsigned min = in.u16(rec + 6);
        // The 16-bit field cannot hold 10000h, so 0 stands for 64 KB.
        s.min_alloc = min == 0 ? 0x10000 : min;
        if (at != 0) {
            if (at + len > file.size()) return error = "segment " + std::to_string(i + 1) + " lies past the end", -1;
            s.data.assign(file.begin() + long(at), file.begin() + long(at + len));
        }
        if (s.flags & NE_SEG_RELOCS) {
            size_t r = at + len;
            unsigned count = in.u16(r);
            for (unsigned k = 0; k < count && in.ok; ++k) {
                size_t p = r + 2 + 8 * k;
                s.relocations.push_back(NeRelocation{uint8_t(in.u8(p)), uint8_t(in.u8(p + 1)), uint16_t(in.u16(p + 2)),
                                                     uint16_t(in.u16(p + 4)), uint16_t(in.u16(p + 6))});
            }
        }
        s.flags = uint16_t(s.flags & ~NE_SEG_RELOCS);
        m.segments.push_back(std::move(s));
    }
    for (unsigned i = 0; i < nmod && in.ok; ++i) m.module_references.push_back(in.pascal(imptab + in.u16(modtab + 2 * i)));

    std::map<uint16_t, std::string> names;
    auto resident = names_at(in, restab);
    if (resident.empty()) return error = "no module name", -1;
    m.name = resident.front().first;
    // Starts at 1 because the first name is the module's, not an export's.
    for (size_t i = 1; i < resident.size(); ++i) names[resident[i].second] = resident[i].first;
    auto nonresident = names_at(in, nonres);
    if (!nonresident.empty()) m.description = nonresident.front().first;

    uint16_t ordinal = 1;
    for (size_t at = enttab; in.ok && at < enttab + entlen;) {
        unsigned count = in.u8(at), kind = in.u8(at + 1);
        if (count == 0) break;
        at += 2;
        for (unsigned k = 0; k < count && kind != 0; ++k, ++ordinal) {
            NeEntry e;
            e.ordinal = ordinal;
            e.flags = uint8_t(in.u8(at));
            if (kind == MOVEABLE_BUNDLE) {
                // The two bytes after the flags are the INT 3Fh instruction and are passed over.
                e.segment = uint8_t(in.u8(at + 3)), e.offset = uint16_t(in.u16(at + 4));
                at += 6;
            } else {
                e.segment = uint8_t(kind), e.offset = uint16_t(in.u16(at + 1));
                at += 3;
            }
            if (auto n = names.find(ordinal); n != names.end()) e.name = n->second;
            m.entries.push_back(e);
        }
        // An empty bundle has no entry bytes but uses up its ordinals: one entry, an empty bundle
        // of 2 and another entry get the ordinals 1 and 4.
        if (kind == 0) ordinal = uint16_t(ordinal + count);
    }
    // One test covers the reads since the header, because `ok` stays false after the first bad
    // one.
    if (!in.ok) return error = "a table lies past the end of the file", -1;
    return 0;
}

// Returns false at the first character it cannot convert, with the part before it left in `out`.
bool to_windows_charset(const std::string& utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // Code page 1252 matches Latin-1 from A0h on: two-byte sequences C2/C3 only.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return false;
        auto next = static_cast<unsigned char>(utf8[++i]);
        // For C3 A9 this is (3 << 6) | 29h = E9h, the letter é.
        unsigned code = ((c & 0x1F) << 6) | (next & 0x3F);
        // C2 80 to C2 9F are control characters in Latin-1, while code page 1252 has other
        // characters at those values.
        if (code < 0xA0) return false;
        out += char(code);
    }
    return true;
}

}  // namespace app
