// INT 21h entry and dispatch; vectors, DTA, PSP, InDOS, version, date and time.
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/boot.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

Dos::Dos() = default;
Dos::~Dos() = default;

// A reference into guest memory, not a copy, so a program that fetched the address with 34h reads
// the same byte that int21 counts.
uint8_t& indos(Machine& m) { return *m.mem.at(DOS_SEG, DOS_INDOS_OFFSET); }

// Stops at the zero byte or after `max` characters, so a result of exactly `max` characters means
// no terminator was seen; exec relies on this. The offset is cut to 16 bits at each step and wraps
// within the segment.
std::string read_asciiz(Machine& m, uint16_t seg, uint16_t off, size_t max) {
    std::string s;
    for (size_t i = 0; i < max; ++i) {
        uint8_t c = *m.mem.at(seg, uint16_t(off + i));
        if (!c) break;
        s += char(c);
    }
    return s;
}

// Writes s.size() + 1 bytes and checks no limit; the caller must provide the room.
void write_asciiz(Machine& m, uint16_t seg, uint16_t off, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) *m.mem.at(seg, uint16_t(off + i)) = uint8_t(s[i]);
    *m.mem.at(seg, uint16_t(off + s.size())) = 0;
}

// Touches only AX and carry, so a handler can still return something in another register after the
// call, as allocate and resize do with BX.
void dos_fail(pc::Regs& r, int error) {
    r.ax = uint16_t(error);
    r.set_carry(true);
}

namespace {

// The machine is switched on at 08:00: the first tick count at or after it.
constexpr uint32_t BOOT_TICKS = uint32_t((8 * 3600 * CLOCKS_PER_SECOND + CLOCKS_PER_TICK - 1) / CLOCKS_PER_TICK);

// Files, directories, memory and programs: a program calling these is busy,
// not waiting for a key, whatever it polled before.
bool is_work(uint8_t function) {
    return (function >= 0x39 && function <= 0x4F) || function == 0x56 || function == 0x57 || function == 0x5A ||
           function == 0x5B;
}

void int21(pc::Regs& r) {
    Machine& m = Machine::current();
    Dos& d = *m.dos;
    // Fetched before the handler runs, because handlers overwrite AX and with it the function
    // number.
    Dos::Function fn = d.functions[r.ah()];
    if (is_work(r.ah())) m.note_work();
    ++indos(m);
    m.set_interrupts_enabled(true);  // DOS runs its functions with interrupts enabled
    if (fn) {
        fn(m, r);
    } else {
        r.set_al(0x00);  // an unknown function returns AL = 0
    }
    // Interrupts go off before the count drops, so none is taken between the two steps.
    m.set_interrupts_enabled(false);
    --indos(m);
}

void int20(pc::Regs&) { throw ProgramExit{0, false, 0}; }

// FarPtr takes the offset first, then the segment: DS:DX here.
void set_vector(Machine& m, pc::Regs& r) { m.set_vector(r.al(), pc::FarPtr{r.dx, r.ds}); }
void get_vector(Machine& m, pc::Regs& r) {
    pc::FarPtr v = m.vector(r.al());
    r.es = v.seg;
    r.bx = v.off;
}
// Only the address is kept. The searches write their results there when they run, so the buffer
// must still be valid then.
void set_dta(Machine& m, pc::Regs& r) { m.dos->dta = pc::FarPtr{r.dx, r.ds}; }
void get_dta(Machine& m, pc::Regs& r) {
    r.es = m.dos->dta.seg;
    r.bx = m.dos->dta.off;
}
// Blocks allocated from now on belong to this PSP, since allocate passes current_psp as the owner.
void set_psp(Machine& m, pc::Regs& r) { m.dos->current_psp = r.bx; }
void get_psp(Machine& m, pc::Regs& r) { r.bx = m.dos->current_psp; }
void indos_address(Machine&, pc::Regs& r) {
    r.es = DOS_SEG;
    r.bx = DOS_INDOS_OFFSET;
}
void version(Machine&, pc::Regs& r) {
    r.ax = 0x0006;  // DOS 6.00
    r.bx = 0;
    r.cx = 0;
}
void get_drive(Machine& m, pc::Regs& r) { r.set_al(m.dos->current_drive); }
void set_drive(Machine& m, pc::Regs& r) {
    // C: is the only drive that can be selected. Any other number leaves the current drive alone
    // without an error; a program finds out by asking with 19h.
    if (r.dl() == 2) m.dos->current_drive = 2;
    r.set_al(3);  // drives A: to C:
}

uint32_t seconds_of_day(Machine& m) {
    uint32_t ticks = uint32_t(m.mem.read16(0x46C)) | (uint32_t(m.mem.read16(0x46E)) << 16);
    // The unit is hundredths of a second, despite the name. The product is formed in 64 bits
    // because it is multiplied up before the division.
    return uint32_t(uint64_t(ticks) * CLOCKS_PER_TICK * 100 / CLOCKS_PER_SECOND);  // hundredths
}

// `month` must be 1 to 12, as it indexes the table. February has 29 days in 2000, but 28 in 2100.
int days_in_month(int year, int month) {
    constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// 0 Sunday to 6 Saturday.
int weekday(int year, int month, int day) {
    constexpr int OFFSETS[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day falls at the end of the
    // counted year. For 1 January 1980 the sum is 1979 + 494 - 19 + 4 + 0 + 1 = 2459, and 2459 % 7
    // = 2, a Tuesday.
    if (month < 3) --year;
    return (year + year / 4 - year / 100 + year / 400 + OFFSETS[month - 1] + day) % 7;
}

// The BIOS marks a midnight passed (0040:0070h); DOS turns it into the next day.
void take_midnight(Machine& m, Dos& d) {
    uint32_t flag = (uint32_t(pc::BDA_SEG) << 4) + pc::BDA_TIMER_OVERFLOW;
    if (!m.mem.read8(flag)) return;
    // Cleared at once so that one midnight is not counted twice. Any nonzero value advances the
    // date by a single day.
    m.mem.write8(flag, 0);
    // From 31 December 1999 the day becomes 32, which exceeds 31, then the month becomes 13,
    // giving 1 January 2000.
    if (++d.day <= days_in_month(d.year, d.month)) return;
    d.day = 1;
    if (++d.month <= 12) return;
    d.month = 1;
    ++d.year;
}

void get_date(Machine& m, pc::Regs& r) {
    Dos& d = *m.dos;
    // Must come before the date is read, or the first call after midnight would still return
    // yesterday.
    take_midnight(m, d);
    r.cx = d.year;
    r.dx = pc::word(d.month, d.day);
    r.set_al(uint8_t(weekday(d.year, d.month, d.day)));
}

void get_time(Machine& m, pc::Regs& r) {
    // For 08:30:15.50 this is 3061550: 3061550 / 360000 = 8, 510 % 60 = 30, 30615 % 60 = 15 and
    // 3061550 % 100 = 50.
    uint32_t h = seconds_of_day(m);
    r.set_ch(uint8_t(h / 360000));
    r.set_cl(uint8_t(h / 6000 % 60));
    r.set_dh(uint8_t(h / 100 % 60));
    r.set_dl(uint8_t(h % 100));
}

// ProgramExit carries the exit code, whether the program stays resident, and the paragraphs it
// keeps (DX). The throw means the handler does not return to its caller.
void keep_resident(Machine&, pc::Regs& r) { throw ProgramExit{r.al(), true, r.dx}; }
void terminate(Machine&, pc::Regs& r) { throw ProgramExit{r.al(), false, 0}; }
void terminate_old(Machine&, pc::Regs&) { throw ProgramExit{0, false, 0}; }  // 00h, as INT 20h

// File control blocks: the drive offers no FCB access, so the FCB calls fail
// with their own failure codes rather than say AL = 0, which is success.
void fcb_not_found(Machine&, pc::Regs& r) { r.set_al(0xFF); }  // open, close, search, delete, create, rename, size
void fcb_no_records(Machine&, pc::Regs& r) {                    // reads: end of file; writes: disk full
    r.set_al(0x01);
    // The block calls return the number of records moved in CX, so it must say none.
    if (r.ah() == 0x27 || r.ah() == 0x28) r.cx = 0;
}
void child_exit_code(Machine& m, pc::Regs& r) {
    r.ax = m.dos->last_exit;
    // The code can be read once; a second call returns 0.
    m.dos->last_exit = 0;
    dos_ok(r);
}

void allocate(Machine& m, pc::Regs& r) {
    uint16_t seg = 0, largest = 0;
    int err = mcb_allocate(m, r.bx, m.dos->current_psp, seg, largest);
    if (err) {
        dos_fail(r, err);
        // Programs ask for more than can exist just to learn the largest free block from BX, so it
        // is set on failure too, after dos_fail has filled AX.
        r.bx = largest;
    } else {
        r.ax = seg;
        dos_ok(r);
    }
}

// 58h: the allocation strategy (00h get, 01h set) and the upper memory link
// (02h get, 03h set), as DOS 5 answers them.
bool valid_strategy(uint16_t s) {
    // The fit must be 0 to 2, no unknown bit may be set, and the two upper memory flags exclude
    // each other.
    return (s & STRATEGY_FIT) <= 2 && (s & ~(STRATEGY_FIT | STRATEGY_UPPER_ONLY | STRATEGY_UPPER_FIRST)) == 0 &&
           (s & (STRATEGY_UPPER_ONLY | STRATEGY_UPPER_FIRST)) != (STRATEGY_UPPER_ONLY | STRATEGY_UPPER_FIRST);
}
void strategy(Machine& m, pc::Regs& r) {
    Dos& d = *m.dos;
    switch (r.al()) {
        case 0x00: r.ax = d.strategy; return dos_ok(r);
        case 0x01:
            if (!valid_strategy(r.bx)) return dos_fail(r, pc::DOSERR_FUNCTION);
            d.strategy = r.bx;
            return dos_ok(r);
        case 0x02: r.ax = d.upper_linked ? 1 : 0; return dos_ok(r);
        case 0x03:
            // BX is checked first, so a bad value never reaches link_upper_memory and the link
            // stays as it was.
            if (r.bx > 1 || !link_upper_memory(m, r.bx == 1)) return dos_fail(r, pc::DOSERR_FUNCTION);
            return dos_ok(r);
        default: return dos_fail(r, pc::DOSERR_FUNCTION);
    }
}

void free_block(Machine& m, pc::Regs& r) {
    int err = mcb_free(m, r.es);
    if (err) dos_fail(r, err);
    else dos_ok(r);
}

void resize(Machine& m, pc::Regs& r) {
    uint16_t largest = 0;
    int err = mcb_resize(m, r.es, r.bx, largest);
    if (err) {
        dos_fail(r, err);
        r.bx = largest;
    } else {
        dos_ok(r);
    }
}

void exec(Machine& m, pc::Regs& r) {
    if (r.al() != 0x00) return dos_fail(r, 1);
    // One more than the longest accepted path: 128 characters read means there was no terminator
    // within the limit.
    std::string path = read_asciiz(m, r.ds, r.dx, 128);
    if (path.size() > 127) return dos_fail(r, 3);  // longer than DOS takes: not cut to another name
    // ES:BX is the parameter block; the words at +2 and +4 are the offset and segment of the
    // command tail.
    pc::FarPtr tail{m.mem.read16(pc::linear({uint16_t(r.bx + 2), r.es})),
                    m.mem.read16(pc::linear({uint16_t(r.bx + 4), r.es}))};
    uint8_t len = m.mem.read8(pc::linear(tail));
    std::string text;
    // The tail is a count byte followed by its text. At most 126 characters are taken, so a count
    // of 200 yields 126.
    for (uint8_t i = 0; i < len && i < 126; ++i) text += char(m.mem.read8(pc::linear(tail) + 1 + i));
    int err = exec_program(m, path, text);
    if (err) dos_fail(r, err);
    else dos_ok(r);
}

}  // namespace

bool valid_date_time(const DosDateTime& t) {
    // The month is tested before days_in_month uses it as an index; keep this order.
    return t.year >= 1980 && t.year <= 2099 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= days_in_month(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60;
}

// Does not check `t`, and the fields are narrowed on storing, so pass only what valid_date_time
// accepts.
void set_date_time(Machine& m, const DosDateTime& t) {
    Dos& d = *m.dos;
    d.year = uint16_t(t.year);
    d.month = uint8_t(t.month);
    d.day = uint8_t(t.day);
    uint64_t seconds = uint64_t(t.hour) * 3600 + uint64_t(t.minute) * 60;
    // Rounded up to the first tick at or after the time. Rounding down could make 10:30 read back
    // as 10:29:59.
    uint32_t ticks = uint32_t((seconds * CLOCKS_PER_SECOND + CLOCKS_PER_TICK - 1) / CLOCKS_PER_TICK);
    m.mem.write16(0x46C, uint16_t(ticks));
    m.mem.write16(0x46E, uint16_t(ticks >> 16));
    // A midnight still pending belongs to the old date; left set, it would move the new date on by
    // a day at the next get_date.
    m.mem.write8(0x470, 0);
}

void install_dos(Machine& m) {
    // Everything below, and every handler, reaches the kernel state through m.dos, so it is
    // created first. Entries of the table left empty answer AL = 0 in int21.
    m.dos = std::make_unique<Dos>();
    Dos& d = *m.dos;
    d.functions[0x00] = &terminate_old;
    for (uint8_t f : {0x0F, 0x10, 0x11, 0x12, 0x13, 0x16, 0x17, 0x23}) d.functions[f] = &fcb_not_found;
    for (uint8_t f : {0x14, 0x15, 0x21, 0x22, 0x27, 0x28}) d.functions[f] = &fcb_no_records;
    d.functions[0x0E] = &set_drive;
    d.functions[0x19] = &get_drive;
    d.functions[0x1A] = &set_dta;
    d.functions[0x25] = &set_vector;
    d.functions[0x2A] = &get_date;
    d.functions[0x2C] = &get_time;
    d.functions[0x2F] = &get_dta;
    d.functions[0x30] = &version;
    d.functions[0x31] = &keep_resident;
    d.functions[0x34] = &indos_address;
    d.functions[0x35] = &get_vector;
    d.functions[0x48] = &allocate;
    d.functions[0x49] = &free_block;
    d.functions[0x4A] = &resize;
    d.functions[0x4B] = &exec;
    d.functions[0x4C] = &terminate;
    d.functions[0x4D] = &child_exit_code;
    d.functions[0x50] = &set_psp;
    d.functions[0x51] = &get_psp;
    d.functions[0x58] = &strategy;
    d.functions[0x62] = &get_psp;
    register_file_functions(d);
    register_console_functions(d);

    m.set_vector(0x20, m.add_system_entry(DOS_SEG, &int20));
    m.set_vector(0x21, m.add_system_entry(DOS_SEG, &int21));
    m.mem.write16(0x46C, uint16_t(BOOT_TICKS));
    m.mem.write16(0x46E, uint16_t(BOOT_TICKS >> 16));

    // One free block spans conventional memory; the root process owns its environment and PSP.
    m.mem.write8(uint32_t(FIRST_MCB) << 4, 'Z');
    m.mem.write16((uint32_t(FIRST_MCB) << 4) + 1, 0);
    // The size counts paragraphs after the block's own header, hence the 1 taken off. The owner
    // word of 0 above marks the block as free.
    m.mem.write16((uint32_t(FIRST_MCB) << 4) + 3, uint16_t(MEMORY_TOP - FIRST_MCB - 1));
    set_root_environment(m, {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"});
}

}  // namespace sim
