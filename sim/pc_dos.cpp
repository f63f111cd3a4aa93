// The platform layer's DOS calls on the virtual PC. Each call goes through
// INT 21h with its documented registers; strings and buffers of the caller are
// copied through a transfer segment, as a protected-mode DOS extender does.
#include <cstring>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/dos_call.h"
#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace pc {

using sim::Machine;

namespace {

// Room in the transfer segment for the duration of one call; nested calls
// (from interrupt handlers) stack above it.
class Transfer {
public:
    Transfer() : m_(Machine::current()), saved_(m_.dos->transfer_top) {}
    ~Transfer() { m_.dos->transfer_top = saved_; }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    uint16_t reserve(uint32_t bytes) {
        uint32_t at = m_.dos->transfer_top;
        if (at + bytes > 0xFFF0) return 0xFFFF;
        m_.dos->transfer_top = uint16_t(at + ((bytes + 15) & ~15u));
        return uint16_t(at);
    }
    uint16_t put(const void* data, uint32_t bytes) {
        uint16_t at = reserve(bytes);
        if (at != 0xFFFF && bytes) std::memcpy(m_.mem.at(sim::TRANSFER_SEG, at), data, bytes);
        return at;
    }
    uint16_t put_string(const char* s) { return put(s, uint32_t(std::strlen(s) + 1)); }
    // The most bytes one reservation can take now, up to `wanted`.
    uint16_t room(uint32_t wanted) const {
        uint32_t free = m_.dos->transfer_top < 0xFFF0 ? 0xFFF0u - m_.dos->transfer_top : 0;
        return uint16_t(wanted < free ? wanted : free);
    }
    void get(uint16_t at, void* out, uint32_t bytes) {
        if (bytes) std::memcpy(out, m_.mem.at(sim::TRANSFER_SEG, at), bytes);  // a 0-byte call may pass no buffer
    }

private:
    Machine& m_;
    uint16_t saved_;
};

// A call with a path in DS:DX.
Regs path_call(uint16_t ax, const char* path, Regs r = Regs{}) {
    Transfer t;
    r.ds = sim::TRANSFER_SEG;
    r.dx = t.put_string(path);
    if (r.dx == 0xFFFF) {
        r.ax = DOSERR_NO_MEMORY;
        r.set_carry(true);
        return r;
    }
    return dos_call(ax, r);
}

}  // namespace

void dos_write_string_dollar(const char* s) {
    const char* end = std::strchr(s, '$');
    uint32_t n = end ? uint32_t(end - s + 1) : uint32_t(std::strlen(s));
    Transfer t;
    Regs r{};
    r.ds = sim::TRANSFER_SEG;
    r.dx = t.put(s, n);
    if (!end) return;  // DOS would print past the string; refuse instead
    dos_call(0x0900, r);
}
uint16_t dos_read_line(char* line, uint16_t capacity) {
    if (capacity == 0) return 0;
    uint16_t max = capacity > 255 ? 255 : capacity;
    Transfer t;
    Regs r{};
    r.ds = sim::TRANSFER_SEG;
    r.dx = t.reserve(uint32_t(max) + 2);
    uint8_t* buf = Machine::current().mem.at(sim::TRANSFER_SEG, r.dx);
    buf[0] = uint8_t(max);
    buf[1] = 0;
    dos_call(0x0A00, r);
    uint16_t n = buf[1];
    if (n >= capacity) n = uint16_t(capacity - 1);
    std::memcpy(line, buf + 2, n);
    line[n] = 0;
    return n;
}

int dos_mkdir(const char* path) { return dos_result(path_call(0x3900, path)); }
int dos_rmdir(const char* path) { return dos_result(path_call(0x3A00, path)); }
int dos_chdir(const char* path) { return dos_result(path_call(0x3B00, path)); }
int dos_getcwd(uint8_t drive, char* dir64) {
    Transfer t;
    Regs r{};
    r.dx = drive;
    r.ds = sim::TRANSFER_SEG;
    r.si = t.reserve(64);
    r = dos_call(0x4700, r);
    if (r.carry()) return dos_result(r);
    t.get(r.si, dir64, 64);
    dir64[63] = 0;
    return 0;
}

namespace {
// Runs 4Eh or 4Fh with a DTA in the transfer segment holding `found`.
int find_call(uint16_t ax, const char* pattern, uint16_t attr, FindData& found) {
    static_assert(sizeof(FindData) == 43);
    Transfer t;
    FarPtr saved = dos_get_dta();
    uint16_t dta = t.put(&found, sizeof found);
    dos_set_dta(FarPtr{dta, sim::TRANSFER_SEG});
    Regs r{};
    r.cx = attr;
    r = pattern ? path_call(ax, pattern, r) : dos_call(ax, r);
    t.get(dta, &found, sizeof found);
    dos_set_dta(saved);
    return dos_result(r);
}
}  // namespace

int dos_find_first(const char* pattern, uint16_t attr, FindData& found) { return find_call(0x4E00, pattern, attr, found); }
int dos_find_next(FindData& found) { return find_call(0x4F00, nullptr, 0, found); }

namespace {
}  // namespace

int dos_create(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return dos_handle_result(path_call(0x3C00, path, r), handle);
}
int dos_create_new(const char* path, uint16_t attr, uint16_t& handle) {
    Regs r{};
    r.cx = attr;
    return dos_handle_result(path_call(0x5B00, path, r), handle);
}
int dos_open(const char* path, uint8_t mode, uint16_t& handle) {
    return dos_handle_result(path_call(uint16_t(0x3D00 | mode), path), handle);
}
// Reads and writes larger than the transfer segment's free room move in
// parts, each a call of its own; a short part ends the transfer, as a short
// count ends one call. A count of 0 still makes its one call.
int dos_read(uint16_t handle, void* buf, uint16_t count, uint16_t& done) {
    done = 0;
    auto* bytes = static_cast<uint8_t*>(buf);
    do {
        Transfer t;
        uint16_t part = t.room(uint32_t(count - done));
        if (part == 0 && count != 0) return DOSERR_NO_MEMORY;
        Regs r{};
        r.bx = handle;
        r.cx = part;
        r.ds = sim::TRANSFER_SEG;
        r.dx = t.reserve(part);
        r = dos_call(0x3F00, r);
        if (r.carry()) return dos_result(r);
        uint16_t got = r.ax > part ? part : r.ax;
        t.get(r.dx, bytes + done, got);
        done = uint16_t(done + got);
        if (got < part) break;
    } while (done < count);
    return 0;
}
int dos_write(uint16_t handle, const void* buf, uint16_t count, uint16_t& done) {
    done = 0;
    auto* bytes = static_cast<const uint8_t*>(buf);
    do {
        Transfer t;
        uint16_t part = t.room(uint32_t(count - done));
        if (part == 0 && count != 0) return DOSERR_NO_MEMORY;
        Regs r{};
        r.bx = handle;
        r.cx = part;
        r.ds = sim::TRANSFER_SEG;
        r.dx = t.put(bytes + done, part);
        r = dos_call(0x4000, r);
        if (r.carry()) return dos_result(r);
        uint16_t wrote = r.ax > part ? part : r.ax;
        done = uint16_t(done + wrote);
        if (wrote < part) break;
    } while (done < count);
    return 0;
}
int dos_delete(const char* path) { return dos_result(path_call(0x4100, path)); }
int dos_get_attributes(const char* path, uint16_t& attr) {
    Regs r = path_call(0x4300, path);
    if (r.carry()) return dos_result(r);
    attr = r.cx;
    return 0;
}
int dos_set_attributes(const char* path, uint16_t attr) {
    Regs r{};
    r.cx = attr;
    return dos_result(path_call(0x4301, path, r));
}
int dos_rename(const char* from, const char* to) {
    Transfer t;
    Regs r{};
    r.ds = r.es = sim::TRANSFER_SEG;
    r.dx = t.put_string(from);
    r.di = t.put_string(to);
    return dos_result(dos_call(0x5600, r));
}

int dos_exec(const char* path, const char* tail) {
    Transfer t;
    size_t n = std::strlen(tail);
    if (n > 126) n = 126;
    uint8_t tail_bytes[128];
    tail_bytes[0] = uint8_t(n);
    std::memcpy(tail_bytes + 1, tail, n);
    tail_bytes[n + 1] = '\r';
    uint16_t tail_at = t.put(tail_bytes, uint32_t(n + 2));
    uint16_t block[7] = {0, tail_at, sim::TRANSFER_SEG, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    Regs r{};
    r.es = sim::TRANSFER_SEG;
    r.bx = t.put(block, sizeof block);
    return dos_result(path_call(0x4B00, path, r));
}
// These do not return. When INT 21h leads elsewhere (a vector left on
// garbage, a hook that swallows the call) the program ends all the same.
void dos_exit(uint8_t code) {
    dos_call(uint16_t(0x4C00 | code));
    throw sim::ProgramExit{code, false, 0};
}
void dos_keep_resident(uint8_t code, uint16_t paragraphs) {
    Regs r{};
    r.dx = paragraphs;
    dos_call(uint16_t(0x3100 | code), r);
    throw sim::ProgramExit{code, true, paragraphs};
}

}  // namespace pc
