// The test switches that make the drive fail, and the disk transfer every
// file operation announces through INT 13h.
#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

namespace {

// Counts one operation against an "n-th following" switch; true when this is the one.
bool count_down(int& switch_value) {
    if (switch_value <= 0) return false;
    return --switch_value == 0;
}

// A nominal geometry for the register image of the transfer; the drive is a
// host folder, so the numbers only have to look like a hard disk's.
constexpr uint32_t HEADS = 16, SECTORS_PER_TRACK = 63;

}  // namespace

int injected_fault(Machine& m, DiskOp op) {
    DosFaults& f = m.dos->faults;
    switch (op) {
        case DiskOp::Create: return count_down(f.fail_create) ? pc::DOSERR_ACCESS_DENIED : 0;
        case DiskOp::Write: return count_down(f.fail_write) ? pc::DOSERR_WRITE_FAULT : 0;
        case DiskOp::Read: return count_down(f.fail_read) ? pc::DOSERR_READ_FAULT : 0;
        case DiskOp::Rename: return count_down(f.fail_rename) ? pc::DOSERR_ACCESS_DENIED : 0;
        case DiskOp::Delete: return count_down(f.fail_delete) ? pc::DOSERR_ACCESS_DENIED : 0;
    }
    return 0;
}

bool write_protected(Machine& m) { return m.dos->faults.read_only; }

int disk_transfer(Machine& m, bool write, uint32_t bytes, uint32_t file_position, pc::FarPtr buffer) {
    uint32_t sectors = (bytes + 511) / 512;
    if (sectors == 0) sectors = 1;
    if (sectors > 128) sectors = 128;
    uint32_t lba = file_position / 512;
    uint32_t cylinder = (lba / (HEADS * SECTORS_PER_TRACK)) & 0x3FF;
    uint32_t head = (lba / SECTORS_PER_TRACK) % HEADS;
    uint32_t sector = lba % SECTORS_PER_TRACK + 1;
    pc::Regs r{};
    r.ax = pc::word(write ? 0x03 : 0x02, uint8_t(sectors));
    r.cx = uint16_t(((cylinder & 0xFF) << 8) | ((cylinder >> 2) & 0xC0) | sector);
    r.dx = pc::word(uint8_t(head), 0x80);
    r.es = buffer.seg;
    r.bx = buffer.off;
    m.software_interrupt(0x13, r);
    if (!r.carry()) return 0;
    return write ? pc::DOSERR_WRITE_FAULT : pc::DOSERR_READ_FAULT;
}

}  // namespace sim
