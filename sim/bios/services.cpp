// BIOS services without hardware of their own: disk (INT 13h), system (INT 15h),
// the DOS-idle interrupt (INT 28h) and the multiplex interrupt (INT 2Fh).
#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {

namespace {

// Waits `clocks` of virtual time with interrupts enabled, as a BIOS routine
// that waits for its hardware does.
void wait_clocks(Machine& m, Clock clocks) {
    Clock until = m.now() + clocks;
    bool was = m.interrupts_enabled();
    m.set_interrupts_enabled(true);
    while (m.now() < until) m.idle(until);
    m.set_interrupts_enabled(was);
}

// Drive C: is a host folder, so disk calls move no data; they take time and
// succeed, so that code watching INT 13h sees real disk activity.
void disk_service(pc::Regs& r) {
    Machine& m = Machine::current();
    ++m.disk_calls;
    uint8_t function = r.ah();
    if (function == 0x02 || function == 0x03 || function == 0x04) {
        wait_clocks(m, m.disk_sector_time * (r.al() ? r.al() : 1));
    }
    if (function > 0x1A) {
        r.set_ah(0x01);  // invalid function
        r.set_carry(true);
        return;
    }
    r.set_ah(0x00);
    r.set_carry(false);
}

void system_service(pc::Regs& r) {
    Machine& m = Machine::current();
    switch (r.ah()) {
        case 0x4F:  // keyboard intercept: keep the scan code
            r.set_carry(true);
            return;
        case 0x86: {  // wait CX:DX microseconds
            uint32_t us = (uint32_t(r.cx) << 16) | r.dx;
            wait_clocks(m, us_to_clocks(us));
            r.set_carry(false);
            return;
        }
        case 0x88:  // extended memory size
            r.ax = 0;
            r.set_carry(false);
            return;
        default:
            r.set_ah(0x86);  // function not supported
            r.set_carry(true);
    }
}

void dos_idle(pc::Regs&) {}

void multiplex(pc::Regs& r) {
    Machine& m = Machine::current();
    if (r.ax == 0x1600) {
        if (m.windows_running && !m.windows_standard) r.ax = 0x0A03;  // Windows 3.10 in enhanced mode
        else r.set_al(0x00);
    } else if (r.ax == 0x4680) {
        if (m.windows_running) r.ax = 0x0000;  // Windows in real or standard mode
    }
}

}  // namespace

void install_bios_services(Machine& m) {
    m.set_vector(0x13, m.add_system_entry(BIOS_SEG, &disk_service));
    m.set_vector(0x15, m.add_system_entry(BIOS_SEG, &system_service));
    m.set_vector(0x28, m.add_system_entry(BIOS_SEG, &dos_idle));
    m.set_vector(0x2F, m.add_system_entry(BIOS_SEG, &multiplex));
}

}  // namespace sim
