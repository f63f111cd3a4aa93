// Directory search, 4Eh find first and 4Fh find next, into the DTA.
//
// The DTA's 21 reserved bytes hold the search: byte 0 the drive, bytes 1-11
// the order key of the entry returned last, bytes 12-13 the kernel's search
// slot and bytes 14-17 its serial. Entries come in the order of their 8.3
// names ("." and ".." first), and each call continues after the last key, so
// deleting or creating files between calls neither skips nor repeats others.
// The slot holds the directory and the pattern; a DTA whose slot has been
// reused by other searches meanwhile answers 18.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

namespace {

namespace fs = std::filesystem;
using Key = std::array<char, 11>;

constexpr uint32_t DTA_DRIVE = 0, DTA_LAST = 1, DTA_SLOT = 12, DTA_SERIAL = 14;
constexpr uint32_t DTA_ATTR = 21, DTA_TIME = 22, DTA_DATE = 24, DTA_SIZE = 26, DTA_NAME = 30;
constexpr uint8_t SEARCHABLE = pc::ATTR_HIDDEN | pc::ATTR_SYSTEM | pc::ATTR_DIRECTORY;

struct Found {
    Key key;
    std::string name;
    fs::path host;
    uint8_t attributes;
};

Key dot_key(int dots) {
    Key k{};
    k[0] = char(dots);  // below every name character
    return k;
}

bool key_less(const Key& a, const Key& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

bool matches(const std::array<char, 11>& pattern, const Key& name) {
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

// Hidden, system and directory entries only when the search asks for them.
bool wanted(uint8_t search, uint8_t attributes) { return (attributes & SEARCHABLE & ~search) == 0; }

// The first entry after `last` that the search takes. The listing is sorted
// by directory form, so the search starts right after `last`.
std::optional<Found> next_entry(FolderCache& folders, const SearchSlot& s, const Key& last) {
    auto take = [&](const Key& key, const std::string& name, const fs::path& host, bool dots) -> std::optional<Found> {
        if (!matches(s.pattern, dots ? entry_form(name) : key)) return std::nullopt;
        uint8_t attributes = dots ? pc::ATTR_DIRECTORY : entry_attributes(host);
        if (!wanted(s.attributes, attributes)) return std::nullopt;
        return Found{key, name, host, attributes};
    };
    if (!s.root) {
        for (int dots = 1; dots <= 2; ++dots) {
            Key key = dot_key(dots);
            if (!key_less(last, key)) continue;
            auto f = take(key, dots == 1 ? "." : "..", dots == 1 ? s.directory : s.directory.parent_path(), true);
            if (f) return f;
        }
    }
    const std::vector<FolderEntry>& entries = folder_listing(folders, s.directory).entries;
    auto it = std::upper_bound(entries.begin(), entries.end(), last,
                               [](const Key& k, const FolderEntry& e) { return key_less(k, e.form); });
    for (; it != entries.end(); ++it)
        if (auto f = take(it->form, it->name, it->host, false)) return f;
    return std::nullopt;
}

void write_found(Machine& m, pc::FarPtr dta, const Found& f) {
    uint32_t at = pc::linear(dta);
    uint16_t time = 0, date = 0;
    entry_time(f.host, time, date);
    std::error_code ec;
    uint64_t size = (f.attributes & pc::ATTR_DIRECTORY) ? 0 : fs::file_size(f.host, ec);
    if (ec || size > 0xFFFFFFFFu) size = 0;
    m.mem.write8(at + DTA_ATTR, f.attributes);
    m.mem.write16(at + DTA_TIME, time);
    m.mem.write16(at + DTA_DATE, date);
    m.mem.write16(at + DTA_SIZE, uint16_t(size));
    m.mem.write16(at + DTA_SIZE + 2, uint16_t(size >> 16));
    for (uint32_t i = 0; i < 13; ++i)
        m.mem.write8(at + DTA_NAME + i, i < f.name.size() ? uint8_t(f.name[i]) : 0);
    for (uint32_t i = 0; i < 11; ++i) m.mem.write8(at + DTA_LAST + i, uint8_t(f.key[i]));
}

// Continues the search the DTA describes.
int continue_search(Machine& m, pc::FarPtr dta) {
    uint32_t at = pc::linear(dta);
    uint16_t slot = m.mem.read16(at + DTA_SLOT);
    uint32_t serial = m.mem.read16(at + DTA_SERIAL) | (uint32_t(m.mem.read16(at + DTA_SERIAL + 2)) << 16);
    FileTable& t = *m.dos->files;
    if (slot >= t.searches.size() || serial == 0 || t.searches[slot].serial != serial)
        return pc::DOSERR_NO_MORE_FILES;
    Key last;
    for (uint32_t i = 0; i < 11; ++i) last[i] = char(m.mem.read8(at + DTA_LAST + i));
    std::optional<Found> f = next_entry(m.dos->folders, t.searches[slot], last);
    if (!f) return pc::DOSERR_NO_MORE_FILES;
    write_found(m, dta, *f);
    return 0;
}

// A slot for this directory, pattern and attribute: the same search shares one.
uint16_t slot_for(FileTable& t, const SearchSlot& wanted_search) {
    for (size_t i = 0; i < t.searches.size(); ++i) {
        const SearchSlot& s = t.searches[i];
        if (s.serial && s.directory == wanted_search.directory && s.pattern == wanted_search.pattern &&
            s.attributes == wanted_search.attributes)
            return uint16_t(i);
    }
    size_t i = t.next_slot;
    t.next_slot = (t.next_slot + 1) % t.searches.size();
    t.searches[i] = wanted_search;
    t.searches[i].serial = t.next_serial++;
    if (t.next_serial == 0) t.next_serial = 1;
    return uint16_t(i);
}

void find_first(Machine& m, pc::Regs& r) {
    ResolvedPath rp;
    if (int err = resolve_argument(m, r.ds, r.dx, true, rp)) return dos_fail(r, err);
    if (rp.dos == "C:\\") return dos_fail(r, pc::DOSERR_NO_MORE_FILES);  // no name to look for
    uint8_t search = uint8_t(r.cx);
    if (search == pc::ATTR_VOLUME) return dos_fail(r, pc::DOSERR_NO_MORE_FILES);  // the drive has no label
    SearchSlot s;
    s.directory = rp.host.parent_path();
    s.root = rp.dos.find('\\', 3) == std::string::npos;
    s.pattern = entry_form(last_component(rp.dos));
    s.attributes = search;
    FileTable& t = *m.dos->files;
    uint16_t slot = slot_for(t, s);
    pc::FarPtr dta = m.dos->dta;
    uint32_t at = pc::linear(dta);
    m.mem.write8(at + DTA_DRIVE, uint8_t(m.dos->current_drive + 1));
    for (uint32_t i = 0; i < 11; ++i) m.mem.write8(at + DTA_LAST + i, 0);
    m.mem.write16(at + DTA_SLOT, slot);
    m.mem.write16(at + DTA_SERIAL, uint16_t(t.searches[slot].serial));
    m.mem.write16(at + DTA_SERIAL + 2, uint16_t(t.searches[slot].serial >> 16));
    m.mem.write8(at + 18, 0);
    m.mem.write8(at + 19, 0);
    m.mem.write8(at + 20, 0);
    if (int err = continue_search(m, dta)) return dos_fail(r, err);
    dos_ok(r);
}

void find_next(Machine& m, pc::Regs& r) {
    if (int err = continue_search(m, m.dos->dta)) return dos_fail(r, err);
    dos_ok(r);
}

}  // namespace

void register_find_functions(Dos& dos) {
    dos.functions[0x4E] = &find_first;
    dos.functions[0x4F] = &find_next;
}

}  // namespace sim
