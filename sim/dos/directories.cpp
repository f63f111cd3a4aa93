// Directories and directory entries: make, remove, change and get the current
// directory (39h, 3Ah, 3Bh, 47h); delete (41h), rename (56h) and attributes (43h);
// the free space of the drive (36h).
#include <algorithm>
#include <cctype>
#include <system_error>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

// A directory's full name must leave room for the 64 bytes of 47h.
constexpr size_t MAX_DIRECTORY_PATH = 3 + 63;

// ResolvedPath::dos holds the full name with its drive, so the root is the one name that ends
// right after "C:\".
bool is_root(const ResolvedPath& rp) { return rp.dos == "C:\\"; }
// Gives the form in which Dos::cwd is kept: "C:\GAMES\SAVE" becomes "GAMES\SAVE", and the root
// becomes an empty string.
std::string without_drive(const std::string& dos) { return dos.size() > 3 ? dos.substr(3) : std::string(); }

// Sector writes of directory changes reach the disk service like data does.
int directory_write(Machine& m, pc::FarPtr name) { return disk_transfer(m, true, 1, 0, name); }

// All checks come first, then the simulated sector write, and the host folder is changed last, so
// a refused or failed call leaves the host as it was. The other functions here that change the
// disk keep the same order.
void make_directory(Machine& m, pc::Regs& r) {
    ResolvedPath rp;
    if (resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    // Names of more than 66 characters are refused: "C:\" and the 63 that current_directory can
    // return before its terminating zero.
    if (rp.dos.size() > MAX_DIRECTORY_PATH) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    if (rp.exists || is_root(rp) || device_named(rp.dos) != Device::None)
        return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    if (int err = directory_write(m, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);
    std::error_code ec;
    // The result is tested rather than ec, because create_directory returns false without an error
    // when the directory already exists.
    if (!fs::create_directory(rp.host, ec)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    dos_ok(r);
}

// Empty for DOS: nothing in it but the attribute file. A host file DOS cannot
// name still makes it not empty, so removing never loses host data.
bool empty_directory(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != ATTRIBUTE_FILE) return false;
    // A directory that cannot be opened or read to its end counts as not empty, so it is not
    // removed.
    return !ec;
}

// Tells whether removing rp would take away the current directory or one of its parents. With
// GAMES\SAVE current, GAMES matches because a backslash follows it; GAME is also a prefix, but an
// S follows, so it does not match.
bool is_current_or_above(Machine& m, const ResolvedPath& rp) {
    std::string dir = without_drive(rp.dos), cwd = m.dos->cwd;
    return cwd == dir || (cwd.size() > dir.size() && cwd.compare(0, dir.size(), dir) == 0 && cwd[dir.size()] == '\\');
}

void remove_directory(Machine& m, pc::Regs& r) {
    ResolvedPath rp;
    if (resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    if (!rp.exists || !rp.is_directory) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    // The root has to be refused by itself: with another drive path current or not, it is never a
    // directory to remove.
    if (is_root(rp)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (is_current_or_above(m, rp)) return dos_fail(r, pc::DOSERR_CURRENT_DIR);
    if (!empty_directory(rp.host)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    if (int err = directory_write(m, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);
    std::error_code ec;
    // The attribute file goes first, since fs::remove deletes a directory only when it is empty.
    // Its own result does not matter, as the file need not exist.
    fs::remove(rp.host / ATTRIBUTE_FILE, ec);
    if (!fs::remove(rp.host, ec)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    forget_entry_attributes(rp.host);
    dos_ok(r);
}

void change_directory(Machine& m, pc::Regs& r) {
    ResolvedPath rp;
    if (resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    if (!rp.exists || !rp.is_directory || rp.dos.size() > MAX_DIRECTORY_PATH)
        return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    // Only the name is stored; the host process's own working directory is not touched.
    m.dos->cwd = without_drive(rp.dos);
    dos_ok(r);
}

void current_directory(Machine& m, pc::Regs& r) {
    // DL is 0 for the current drive or 3 for C:.
    if (r.dl() != 0 && r.dl() != 3) return dos_fail(r, pc::DOSERR_INVALID_DRIVE);
    const std::string& cwd = m.dos->cwd;
    uint32_t at = (uint32_t(r.ds) << 4) + r.si;
    // At most 63 characters and a zero are written, which fills the caller's 64 bytes exactly; the
    // name has no drive and no leading backslash.
    for (size_t i = 0; i < cwd.size() && i < 63; ++i) m.mem.write8(at + uint32_t(i), uint8_t(cwd[i]));
    m.mem.write8(at + uint32_t(cwd.size() < 63 ? cwd.size() : 63), 0);
    r.ax = 0x0100;
    dos_ok(r);
}

void delete_file(Machine& m, pc::Regs& r) {
    ResolvedPath rp;
    if (int err = resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, err);
    if (device_named(rp.dos) != Device::None) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (!rp.exists) return dos_fail(r, pc::DOSERR_FILE_NOT_FOUND);
    // Directories and read-only files are refused here, because the host's remove knows nothing of
    // DOS attributes and would also delete an empty directory.
    if (rp.is_directory || (entry_attributes(rp.host) & pc::ATTR_READONLY))
        return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    // A fault set up for deletions ends the call before any sector write, with the file still in
    // place.
    if (int err = injected_fault(m, DiskOp::Delete)) return dos_fail(r, err);
    if (int err = directory_write(m, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);
    std::error_code ec;
    if (!fs::remove(rp.host, ec)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    forget_entry_attributes(rp.host);
    dos_ok(r);
}

// The drive a path names, upper case; the current drive when it names none.
char drive_letter(Machine& m, uint16_t seg, uint16_t off) {
    uint32_t at = (uint32_t(seg) << 4) + off;
    // A colon as second character marks a drive: "d:x" gives D. Without one, current_drive counts
    // from 0 for A, so 2 gives C.
    if (m.mem.read8(at + 1) == ':') return char(std::toupper(m.mem.read8(at)));
    return char('A' + m.dos->current_drive);
}

void rename_entry(Machine& m, pc::Regs& r) {
    // The drives are compared as written in the two arguments, before either is resolved, so
    // different drives give their own error whether or not the files exist.
    if (drive_letter(m, r.ds, r.dx) != drive_letter(m, r.es, r.di))
        return dos_fail(r, pc::DOSERR_NOT_SAME_DEVICE);
    ResolvedPath from, to;
    if (int err = resolve_argument(m, r.ds, r.dx, false, from)) return dos_fail(r, err);
    if (!from.exists || is_root(from)) return dos_fail(r, pc::DOSERR_FILE_NOT_FOUND);
    // For the new name only a missing path keeps its error code; any other failure is reported as
    // access denied.
    if (int err = resolve_argument(m, r.es, r.di, false, to))
        return dos_fail(r, err == pc::DOSERR_PATH_NOT_FOUND ? err : pc::DOSERR_ACCESS_DENIED);
    // An existing target is refused here because fs::rename can replace a file, which the DOS call
    // must not do.
    if (to.exists || is_root(to) || device_named(from.dos) != Device::None || device_named(to.dos) != Device::None)
        return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    // A directory may get a new name but not a new parent.
    if (from.is_directory && from.host.parent_path() != to.host.parent_path())
        return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    if (int err = injected_fault(m, DiskOp::Rename)) return dos_fail(r, err);
    if (int err = directory_write(m, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);
    // Read while the entry still has its old name; once the rename has succeeded, they are
    // recorded under the new one. A failed rename leaves the old record alone.
    uint8_t attributes = entry_attributes(from.host);
    std::error_code ec;
    fs::rename(from.host, to.host, ec);
    if (ec) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    forget_entry_attributes(from.host);
    set_entry_attributes(to.host, attributes);
    dos_ok(r);
}

// AL = 0 reads the attributes and AL = 1 sets them. Unlike deletion and renaming, this works on
// directories too, the root excepted.
void attributes(Machine& m, pc::Regs& r) {
    uint8_t function = r.al();
    if (function > 1) return dos_fail(r, pc::DOSERR_FUNCTION);
    ResolvedPath rp;
    if (int err = resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, err);
    if (is_root(rp)) return dos_fail(r, pc::DOSERR_PATH_NOT_FOUND);
    if (!rp.exists) return dos_fail(r, pc::DOSERR_FILE_NOT_FOUND);
    if (function == 0) {
        r.cx = entry_attributes(rp.host);
        r.ax = r.cx;
        return dos_ok(r);
    }
    // Only read-only, hidden, system and archive can be set; any other bit in CX, such as the
    // directory bit 10h, refuses the whole call and changes nothing.
    if (r.cx & ~uint16_t(pc::ATTR_READONLY | pc::ATTR_HIDDEN | pc::ATTR_SYSTEM | pc::ATTR_ARCHIVE))
        return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    if (int err = directory_write(m, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);
    set_entry_attributes(rp.host, uint8_t(r.cx));
    dos_ok(r);
}

// 36h: C: as 4 KB clusters of 512-byte sectors, at most FFFFh of them free
// (as DOS 5 reports a big drive); a full disk (the test switch) has none.
void free_space(Machine& m, pc::Regs& r) {
    // DL counts drives from 1 while current_drive counts from 0: a current drive of 2 becomes 3,
    // which is C:.
    uint8_t drive = r.dl() == 0 ? uint8_t(m.dos->current_drive + 1) : r.dl();
    if (drive != 3) {
        // FFFFh in AX is how this function reports an invalid drive; it returns no DOS error code.
        r.ax = 0xFFFF;
        return;
    }
    constexpr uint32_t SECTORS = 8, BYTES = 512, CLUSTER = SECTORS * BYTES;
    std::error_code ec;
    std::uintmax_t available = fs::space(m.dos->drive_c, ec).available;
    // On an error fs::space reports the largest possible number, so ec is checked to give 0
    // instead. The limit is applied before narrowing to 32 bits: 1 GB free is 262,144 clusters and
    // is reported as 65,535, or about 256 MB.
    uint32_t clusters = ec ? 0 : uint32_t(std::min<std::uintmax_t>(available / CLUSTER, 0xFFFF));
    if (m.dos->faults.disk_full) clusters = 0;
    r.ax = SECTORS;
    r.bx = uint16_t(clusters);
    r.cx = BYTES;
    // The total is fixed at the same limit, so the free count in BX cannot exceed it.
    r.dx = 0xFFFF;
}

}  // namespace

// Places the handlers in the table at their INT 21h function numbers; they are local to this file
// and are reached through it.
void register_directory_functions(Dos& dos) {
    dos.functions[0x36] = &free_space;
    dos.functions[0x39] = &make_directory;
    dos.functions[0x3A] = &remove_directory;
    dos.functions[0x3B] = &change_directory;
    dos.functions[0x41] = &delete_file;
    dos.functions[0x43] = &attributes;
    dos.functions[0x47] = &current_directory;
    dos.functions[0x56] = &rename_entry;
}

}  // namespace sim
