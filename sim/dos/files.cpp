// Handles of INT 21h: the job file table in each PSP and the system file
// table behind it; create (3Ch, 5Bh), open (3Dh), close (3Eh), duplicate (45h,
// 46h); what exec and exit do with a process's handles.
#include "sim/dos/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

namespace {

// A process's job file table: where it lies and how many handles it has.
struct Jft {
    uint32_t at = 0;
    uint16_t count = 0;
};

constexpr uint16_t PSP_JFT_SIZE = 0x32;
constexpr uint16_t PSP_JFT_POINTER = 0x34;
constexpr uint16_t MAX_HANDLES = 255;
constexpr uint8_t ACCESS_BITS = 0x07;  // of an open mode; bits 4-6 share, bit 7 no-inherit

Jft jft_of(Machine& m, uint16_t psp) {
    uint32_t p = uint32_t(psp) << 4;
    uint16_t count = m.mem.read16(p + PSP_JFT_SIZE);
    pc::FarPtr table{m.mem.read16(p + PSP_JFT_POINTER), m.mem.read16(p + PSP_JFT_POINTER + 2)};
    return Jft{pc::linear(table), count > MAX_HANDLES ? MAX_HANDLES : count};
}

uint8_t& jft_entry(Machine& m, const Jft& j, uint16_t handle) { return *m.mem.at(j.at + handle); }

FileTable& table(Machine& m) { return *m.dos->files; }

// The standard devices are always open: a job file table overwritten with
// zeros names CON twenty times, and closing it must not close the console
// of every other process.
OpenFile* entry_at(Machine& m, uint8_t index) {
    if (index >= SYSTEM_FILES) return nullptr;
    OpenFile& f = table(m).files[index];
    return f.refs > 0 || index < FIRST_OPEN_ENTRY ? &f : nullptr;
}

int free_handle(Machine& m, const Jft& j) {
    for (uint16_t h = 0; h < j.count; ++h)
        if (jft_entry(m, j, h) == JFT_FREE) return h;
    return -1;
}

int free_entry(Machine& m) {
    for (size_t i = FIRST_OPEN_ENTRY; i < SYSTEM_FILES; ++i)
        if (table(m).files[i].refs == 0) return int(i);
    return -1;
}

// Drops one reference; the last one closes the host file.
void release(Machine& m, uint8_t index) {
    OpenFile& f = table(m).files[index];
    if (f.refs <= 0) return;
    if (--f.refs > 0 || index < FIRST_OPEN_ENTRY) return;
    if (f.fd >= 0) {
        // The directory entry gets its time at close: the one 5701h set, or now when written.
        uint16_t time = f.set_time, date = f.set_date;
        if (!f.time_set) dos_clock(m, time, date);
        if (f.time_set || f.written) set_descriptor_time(f.fd, time, date);
        ::close(f.fd);
    }
    f = OpenFile{};
}

// Room for one more open file: a free handle and a free table entry.
int reserve(Machine& m, int& handle, int& index) {
    Jft j = jft_of(m, m.dos->current_psp);
    handle = free_handle(m, j);
    index = free_entry(m);
    return (handle < 0 || index < 0) ? pc::DOSERR_NO_HANDLES : 0;
}

void install(Machine& m, int handle, int index, OpenFile entry, pc::Regs& r) {
    entry.refs = 1;
    table(m).files[size_t(index)] = std::move(entry);
    jft_entry(m, jft_of(m, m.dos->current_psp), uint16_t(handle)) = uint8_t(index);
    r.ax = uint16_t(handle);
    dos_ok(r);
}

OpenFile device_entry(Device d, const std::string& name, uint8_t mode) {
    OpenFile f;
    f.device = d;
    f.dos_name = name;
    f.mode = mode;
    return f;
}

int host_open_flags(uint8_t access) {
    switch (access) {
        case pc::OPEN_READ: return O_RDONLY;
        case pc::OPEN_WRITE: return O_WRONLY;
        default: return O_RDWR;
    }
}

void open_file(Machine& m, pc::Regs& r) {
    uint8_t mode = r.al();
    uint8_t access = mode & ACCESS_BITS;
    if (access > pc::OPEN_READWRITE) return dos_fail(r, pc::DOSERR_INVALID_ACCESS);
    ResolvedPath rp;
    if (int err = resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, err);
    Device dev = device_named(rp.dos);
    if (dev == Device::None) {
        if (!rp.exists) return dos_fail(r, pc::DOSERR_FILE_NOT_FOUND);
        if (rp.is_directory) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
        if (access != pc::OPEN_READ && (entry_attributes(rp.host) & pc::ATTR_READONLY))
            return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    }
    int handle = 0, index = 0;
    if (int err = reserve(m, handle, index)) return dos_fail(r, err);
    OpenFile f = device_entry(dev, rp.dos, mode);
    if (dev == Device::None) {
        f.host = rp.host;
        f.fd = ::open(rp.host.c_str(), host_open_flags(access) | O_CLOEXEC);
        if (f.fd < 0)
            return dos_fail(r, errno == ENOENT ? pc::DOSERR_FILE_NOT_FOUND : pc::DOSERR_ACCESS_DENIED);
    }
    install(m, handle, index, std::move(f), r);
}

// 3Ch truncates an existing file; 5Bh refuses one with 80.
void create(Machine& m, pc::Regs& r, bool must_be_new) {
    uint16_t attributes = r.cx;
    if (attributes & (pc::ATTR_VOLUME | pc::ATTR_DIRECTORY)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    ResolvedPath rp;
    if (int err = resolve_argument(m, r.ds, r.dx, false, rp)) return dos_fail(r, err);
    Device dev = device_named(rp.dos);
    int handle = 0, index = 0;
    if (dev != Device::None) {
        if (int err = reserve(m, handle, index)) return dos_fail(r, err);
        return install(m, handle, index, device_entry(dev, rp.dos, pc::OPEN_READWRITE), r);
    }
    if (rp.exists) {
        if (must_be_new) return dos_fail(r, pc::DOSERR_FILE_EXISTS);
        if (rp.is_directory || (entry_attributes(rp.host) & pc::ATTR_READONLY))
            return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    }
    if (int err = reserve(m, handle, index)) return dos_fail(r, err);
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    if (int err = injected_fault(m, DiskOp::Create)) return dos_fail(r, err);
    if (int err = disk_transfer(m, true, 1, 0, pc::FarPtr{r.dx, r.ds})) return dos_fail(r, err);

    OpenFile f = device_entry(Device::None, rp.dos, pc::OPEN_READWRITE);
    f.host = rp.host;
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (must_be_new ? O_EXCL : O_TRUNC);
    f.fd = ::open(rp.host.c_str(), flags, 0666);
    if (f.fd < 0) return dos_fail(r, errno == EEXIST ? pc::DOSERR_FILE_EXISTS : pc::DOSERR_ACCESS_DENIED);
    // A file created read-only still gets a handle that may write, as on DOS.
    set_entry_attributes(rp.host, uint8_t((attributes & (pc::ATTR_READONLY | pc::ATTR_HIDDEN | pc::ATTR_SYSTEM)) |
                                          pc::ATTR_ARCHIVE));
    uint16_t time = 0, date = 0;
    dos_clock(m, time, date);
    set_descriptor_time(f.fd, time, date);
    install(m, handle, index, std::move(f), r);
}

void create_file(Machine& m, pc::Regs& r) { create(m, r, false); }
void create_new_file(Machine& m, pc::Regs& r) { create(m, r, true); }

// Closes `handle` of the current process; false when it names nothing.
bool close_handle(Machine& m, uint16_t handle) {
    Jft j = jft_of(m, m.dos->current_psp);
    if (handle >= j.count) return false;
    uint8_t& slot = jft_entry(m, j, handle);
    bool named = entry_at(m, slot) != nullptr;
    if (named) release(m, slot);
    slot = JFT_FREE;
    return named;
}

void close_file(Machine& m, pc::Regs& r) {
    if (!file_of_handle(m, r.bx)) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    close_handle(m, r.bx);
    dos_ok(r);
}

void duplicate(Machine& m, pc::Regs& r) {
    if (!file_of_handle(m, r.bx)) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    Jft j = jft_of(m, m.dos->current_psp);
    int copy = free_handle(m, j);
    if (copy < 0) return dos_fail(r, pc::DOSERR_NO_HANDLES);
    uint8_t index = jft_entry(m, j, r.bx);
    ++table(m).files[index].refs;
    jft_entry(m, j, uint16_t(copy)) = index;
    r.ax = uint16_t(copy);
    dos_ok(r);
}

// Makes handle CX name what BX names, closing CX first.
void force_duplicate(Machine& m, pc::Regs& r) {
    Jft j = jft_of(m, m.dos->current_psp);
    if (!file_of_handle(m, r.bx) || r.cx >= j.count) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    if (r.cx != r.bx) {  // closing the target first would otherwise close the source
        close_handle(m, r.cx);
        uint8_t index = jft_entry(m, j, r.bx);
        ++table(m).files[index].refs;
        jft_entry(m, j, r.cx) = index;
    }
    dos_ok(r);
}

}  // namespace

FileTable::FileTable() {
    files[SFT_CON] = device_entry(Device::Con, "CON", pc::OPEN_READWRITE);
    files[SFT_AUX] = device_entry(Device::Aux, "AUX", pc::OPEN_READWRITE);
    files[SFT_PRN] = device_entry(Device::Prn, "PRN", pc::OPEN_READWRITE);
}

FileTable::~FileTable() {
    for (auto& f : files)
        if (f.fd >= 0) ::close(f.fd);
}

OpenFile* file_of_handle(Machine& m, uint16_t handle) {
    Jft j = jft_of(m, m.dos->current_psp);
    if (handle >= j.count) return nullptr;
    return entry_at(m, jft_entry(m, j, handle));
}

bool readable(const OpenFile& f) { return (f.mode & ACCESS_BITS) != pc::OPEN_WRITE; }
bool writable(const OpenFile& f) { return (f.mode & ACCESS_BITS) != pc::OPEN_READ; }

void inherit_handles(Machine& m, uint16_t parent_psp, uint16_t child_psp) {
    Jft child = jft_of(m, child_psp);
    for (uint16_t h = 0; h < child.count; ++h) jft_entry(m, child, h) = JFT_FREE;
    if (parent_psp == 0) {
        const uint8_t standard[] = {SFT_CON, SFT_CON, SFT_CON, SFT_AUX, SFT_PRN};
        for (uint16_t h = 0; h < 5 && h < child.count; ++h) {
            jft_entry(m, child, h) = standard[h];
            ++table(m).files[standard[h]].refs;
        }
        return;
    }
    Jft parent = jft_of(m, parent_psp);
    for (uint16_t h = 0; h < parent.count && h < child.count; ++h) {
        uint8_t index = jft_entry(m, parent, h);
        OpenFile* f = entry_at(m, index);
        if (!f || (f->mode & 0x80)) continue;  // opened "not inherited"
        ++f->refs;
        jft_entry(m, child, h) = index;
    }
}

void close_process_files(Machine& m, uint16_t psp) {
    Jft j = jft_of(m, psp);
    for (uint16_t h = 0; h < j.count; ++h) {
        uint8_t& slot = jft_entry(m, j, h);
        if (entry_at(m, slot)) release(m, slot);
        slot = JFT_FREE;
    }
}

void register_file_functions(Dos& dos) {
    dos.files = std::make_unique<FileTable>();
    dos.functions[0x3C] = &create_file;
    dos.functions[0x3D] = &open_file;
    dos.functions[0x3E] = &close_file;
    dos.functions[0x45] = &duplicate;
    dos.functions[0x46] = &force_duplicate;
    dos.functions[0x5B] = &create_new_file;
    register_io_functions(dos);
    register_directory_functions(dos);
    register_find_functions(dos);
}

}  // namespace sim
