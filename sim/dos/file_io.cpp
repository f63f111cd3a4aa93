// Moving data through handles: read (3Fh), write (40h), seek (42h), device
// information (44h) and the file's date and time (57h).
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

namespace {

// The size is asked of the host on each call, so growth made through another open entry of the
// same file counts at once. A failed fstat gives 0, which makes a read report end of file.
uint32_t file_size(const OpenFile& f) {
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) return 0;
    return st.st_size > off_t(MAX_FILE_SIZE) ? MAX_FILE_SIZE : uint32_t(st.st_size);
}

// Only the first write through an entry touches the attribute file: it adds the archive bit and
// keeps the other stored bits. The flag stays set until the entry is released, where it causes the
// closing time stamp, and it clears bit 6 in the device information.
void mark_written(OpenFile& f) {
    if (f.written) return;
    f.written = true;
    set_entry_attributes(f.host, uint8_t((entry_attributes(f.host) & ~pc::ATTR_DIRECTORY) | pc::ATTR_ARCHIVE));
}

// How many of `count` bytes at the file's position fit on the drive.
uint32_t bytes_that_fit(Machine& m, const OpenFile& f, uint32_t count) {
    // With the disk full, the limit is the present size, so overwriting still works but growing
    // does not. For a 100-byte file at position 90, a write of 20 bytes is cut to 10.
    uint32_t limit = m.dos->faults.disk_full ? file_size(f) : MAX_FILE_SIZE;
    if (f.position >= limit) return 0;
    // The check above keeps this subtraction from wrapping. Comparing with the remaining room also
    // avoids position + count, which could overflow 32 bits.
    return uint32_t(count < limit - f.position ? count : limit - f.position);
}

// CX = 0: the file ends at the position (cut or extended).
int set_size_at_position(Machine& m, OpenFile& f, pc::FarPtr source) {
    uint32_t limit = m.dos->faults.disk_full ? file_size(f) : MAX_FILE_SIZE;
    if (f.position > limit) return 0;  // an extension that does not fit changes nothing
    // The transfer comes before the truncation, so an error from INT 13h leaves the size as it
    // was.
    if (int err = disk_transfer(m, true, 1, f.position, source)) return err;
    if (::ftruncate(f.fd, off_t(f.position)) != 0) return pc::DOSERR_WRITE_FAULT;
    mark_written(f);
    return 0;
}

// Reaching the end of the file is no error: the result is 0 with `done` at 0 or short. A zero
// count returns before the fault switch, so it does not use up a step of the countdown.
int read_from_file(Machine& m, OpenFile& f, pc::FarPtr dest, uint16_t count, uint16_t& done) {
    done = 0;
    if (count == 0) return 0;
    if (int err = injected_fault(m, DiskOp::Read)) return err;
    // The transfer is announced with the requested count, before the size is looked at, so a read
    // at end of file goes through INT 13h as well.
    if (int err = disk_transfer(m, false, count, f.position, dest)) return err;
    uint32_t size = file_size(f);
    if (f.position >= size) return 0;
    uint32_t want = count < size - f.position ? count : size - f.position;
    ssize_t n = 0;
    if (m.is_plain(pc::linear(dest), want)) {  // straight into memory
        n = ::pread(f.fd, m.mem.at(pc::linear(dest)), want, off_t(f.position));
        if (n < 0) return pc::DOSERR_READ_FAULT;
    } else {
        std::vector<uint8_t> bytes(want);
        n = ::pread(f.fd, bytes.data(), bytes.size(), off_t(f.position));
        if (n < 0) return pc::DOSERR_READ_FAULT;
        for (ssize_t i = 0; i < n; ++i) m.cpu_write8(far_linear(dest, uint32_t(i)), bytes[size_t(i)]);
    }
    // pread leaves the host descriptor's offset alone, so this field is the only file position.
    // Duplicated handles share the entry and therefore move together.
    f.position += uint32_t(n);
    done = uint16_t(n);
    return 0;
}

void read_handle(Machine& m, pc::Regs& r) {
    OpenFile* f = file_of_handle(m, r.bx);
    if (!f) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    if (!readable(*f)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    pc::FarPtr dest{r.dx, r.ds};
    uint16_t done = 0;
    switch (f->device) {
        case Device::None:
            if (int err = read_from_file(m, *f, dest, r.cx, done)) return dos_fail(r, err);
            break;
        case Device::Con: done = console_read(m, dest, r.cx); break;
        default: break;  // NUL, AUX and PRN with nothing attached, CLOCK$ (its time record is not kept): end of file
    }
    r.ax = done;
    dos_ok(r);
}

void write_handle(Machine& m, pc::Regs& r) {
    OpenFile* f = file_of_handle(m, r.bx);
    if (!f) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    if (!writable(*f)) return dos_fail(r, pc::DOSERR_ACCESS_DENIED);
    pc::FarPtr source{r.dx, r.ds};
    // Starts as the full count, so NUL, AUX, PRN and CLOCK$ accept everything and drop it. Only a
    // file replaces it with the number really written.
    uint16_t written = r.cx;
    if (f->device == Device::Con) console_write(m, source, r.cx);
    if (f->device == Device::None)
        if (int err = write_to_file(m, *f, source, r.cx, written)) return dos_fail(r, err);
    r.ax = written;
    dos_ok(r);
}

// DOS keeps the position as a 32-bit value; moving before the start is
// allowed and gives what the arithmetic gives.
void seek(Machine& m, pc::Regs& r) {
    OpenFile* f = file_of_handle(m, r.bx);
    if (!f) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    uint8_t origin = r.al();
    if (origin > pc::SEEK_FROM_END) return dos_fail(r, pc::DOSERR_FUNCTION);
    uint32_t offset = (uint32_t(r.cx) << 16) | r.dx;
    uint32_t position = 0;
    if (f->device == Device::None) {
        uint32_t base = origin == pc::SEEK_FROM_START ? 0 : origin == pc::SEEK_FROM_CURRENT ? f->position : file_size(*f);
        // Unsigned arithmetic wraps modulo 2^32, which makes negative offsets work: CX:DX =
        // FFFF:FFFE from the end of a 100-byte file gives 98. Devices skip this and report
        // position 0.
        position = base + offset;
        f->position = position;
    }
    r.dx = uint16_t(position >> 16);
    r.ax = uint16_t(position);
    dos_ok(r);
}

uint16_t device_information(const OpenFile& f) {
    switch (f.device) {
        case Device::Con: return 0x80D3;  // device, not at end, special, standard output and input
        case Device::Nul: return 0x80C4;
        case Device::Aux: return 0x80C0;
        case Device::Prn: return 0xA8C0;
        case Device::Clock: return 0x80C8;  // device, clock device
        case Device::None: break;
    }
    // A file not yet written gives 0042h, and 0002h after the first write.
    return uint16_t(0x0002 | (f.written ? 0 : 0x40));  // drive C:, bit 6 while not written
}

// Drive numbers here count from A: = 1, with 0 for the default drive.
bool drive_argument_ok(uint8_t drive) { return drive == 0 || drive == 3; }

void ioctl(Machine& m, pc::Regs& r) {
    uint8_t function = r.al();
    // These two take a drive in BL, not a handle in BX, so they must be answered before the handle
    // check below.
    if (function == 0x08 || function == 0x09) {  // removable / remote: drive in BL
        if (!drive_argument_ok(r.bl())) return dos_fail(r, pc::DOSERR_INVALID_DRIVE);
        if (function == 0x08) r.ax = 1;  // fixed disk
        else r.dx = 0;                   // local
        return dos_ok(r);
    }
    OpenFile* f = file_of_handle(m, r.bx);
    // Tested before the handle, so an unsupported function gives the function error even when BX
    // is invalid.
    if (function > 0x07 && function != 0x0A) return dos_fail(r, pc::DOSERR_FUNCTION);
    if (!f) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    switch (function) {
        case 0x00:
            r.dx = device_information(*f);
            r.ax = r.dx;
            return dos_ok(r);
        case 0x01:  // set device information: devices only
            if (f->device == Device::None) return dos_fail(r, pc::DOSERR_FUNCTION);
            return dos_ok(r);
        case 0x06: {  // input status
            // A file is ready while bytes remain before its end, and a write-only one never is.
            // NUL is never ready; AUX, PRN and CLOCK$ report ready although reading them gives 0
            // bytes.
            bool ready = f->device == Device::None ? readable(*f) && f->position < file_size(*f)
                         : f->device == Device::Con ? console_input_ready(m)
                                                    : f->device != Device::Nul;
            r.set_al(ready ? 0xFF : 0x00);
            return dos_ok(r);
        }
        case 0x07:  // output status
            r.set_al(0xFF);
            return dos_ok(r);
        case 0x0A:  // handle is remote
            r.dx = 0;
            return dos_ok(r);
        default:
            return dos_fail(r, pc::DOSERR_FUNCTION);
    }
}

void file_time(Machine& m, pc::Regs& r) {
    OpenFile* f = file_of_handle(m, r.bx);
    if (r.al() > 1) return dos_fail(r, pc::DOSERR_FUNCTION);
    if (!f) return dos_fail(r, pc::DOSERR_INVALID_HANDLE);
    if (f->device != Device::None) return dos_fail(r, pc::DOSERR_FUNCTION);
    if (r.al() == 0) {
        entry_time(f->host, r.cx, r.dx);
        return dos_ok(r);
    }
    if (write_protected(m)) return dos_fail(r, pc::DOSERR_WRITE_PROTECT);
    set_descriptor_time(f->fd, r.cx, r.dx);
    // The stamp is remembered as well as applied, because later writes change the host's time.
    // When the last reference is closed, release() applies these values again instead of the
    // current clock.
    f->time_set = true;
    f->set_time = r.cx;
    f->set_date = r.dx;
    dos_ok(r);
}

}  // namespace

// A short write is a success: the result is 0 and `written` is below `count`, which is how a full
// disk shows. Write protection is tested first, so a refused write does not advance the fail_write
// countdown.
int write_to_file(Machine& m, OpenFile& f, pc::FarPtr source, uint16_t count, uint16_t& written) {
    written = 0;
    if (write_protected(m)) return pc::DOSERR_WRITE_PROTECT;
    if (int err = injected_fault(m, DiskOp::Write)) return err;
    if (count == 0) return set_size_at_position(m, f, source);
    uint32_t fits = bytes_that_fit(m, f, count);
    // Announced even when nothing fits; an error here leaves the file and its position unchanged.
    if (int err = disk_transfer(m, true, count, f.position, source)) return err;
    std::vector<uint8_t> bytes(fits);
    for (uint32_t i = 0; i < fits; ++i) bytes[i] = m.cpu_read8(far_linear(source, i));
    uint32_t done = 0;
    while (done < fits) {
        ssize_t n = ::pwrite(f.fd, bytes.data() + done, fits - done, off_t(f.position + done));
        if (n <= 0) break;  // the host disk is full (or failing): report what was written
        done += uint32_t(n);
    }
    // A write that stored nothing leaves the archive bit and the closing time stamp alone.
    if (done > 0) mark_written(f);
    f.position += done;
    written = uint16_t(done);
    return 0;
}

// Called by register_file_functions. The handlers for 42h, 44h and 57h pick their subfunction from
// AL themselves.
void register_io_functions(Dos& dos) {
    dos.functions[0x3F] = &read_handle;
    dos.functions[0x40] = &write_handle;
    dos.functions[0x42] = &seek;
    dos.functions[0x44] = &ioctl;
    dos.functions[0x57] = &file_time;
}

}  // namespace sim
