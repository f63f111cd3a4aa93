// SCRDUMP: the DOSBox test runner's eyes inside the PC. Stays resident and,
// whenever the text screen changed and at least every few ticks, writes it
// with the exit code of the last program that ended (INT 21h 4Ch or 31h) and
// the BIOS tick count to D:\SCREEN.BIN. The tick count is the PC's own clock,
// by which the runner measures its waits, so that a slow host only makes them
// last longer. Not part of the system: the runner loads it before anything else.
// It also turns NumLock on, as the virtual PC starts.
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/real/helper/scrdump.h"

namespace realdos {

namespace {

constexpr uint16_t TEXT_SEG = 0xB800;
constexpr uint16_t SCREEN_BYTES = 80 * 25 * 2;
constexpr uint8_t CHECK_EVERY_TICKS = 2;
constexpr uint8_t WRITE_AT_LEAST_EVERY_CHECKS = 2;
constexpr char DUMP_FILE[] = "D:\\SCREEN.BIN";

// The file: "QMSD", sequence, exit code, rows, columns, BIOS tick count, the
// cells (character, attribute), the sequence again.
struct __attribute__((packed)) Dump {
    char magic[4];
    uint16_t sequence;
    uint8_t exit_code;
    uint8_t rows, columns;
    uint32_t ticks;
    uint8_t cells[SCREEN_BYTES];
    uint16_t sequence_again;
};

struct Globals {
    pc::FarPtr previous1c, previous21;
    uint16_t psp;
    uint8_t ticks, busy, changed, unwritten;
    Dump dump;
};

Globals& g() { return pc::globals_as<Globals>(); }

// Copies the screen into the dump; true when it differs from the last one.
bool take_screen(Globals& s) {
    uint16_t start = pc::bda_word(pc::BDA_VIDEO_PAGE_START);
    bool differs = false;
    for (uint16_t i = 0; i < SCREEN_BYTES; ++i) {
        uint8_t b = pc::peekb(TEXT_SEG, uint16_t(start + i));
        differs = differs || b != s.dump.cells[i];
        s.dump.cells[i] = b;
    }
    return differs;
}

void write_dump(Globals& s) {
    ++s.dump.sequence;
    s.dump.sequence_again = s.dump.sequence;
    s.dump.rows = uint8_t(pc::bda_byte(pc::BDA_VIDEO_ROWS) + 1);
    s.dump.columns = uint8_t(pc::bda_word(pc::BDA_VIDEO_COLUMNS));
    s.dump.ticks = (uint32_t(pc::bda_word(pc::BDA_TIMER_COUNT + 2)) << 16) | pc::bda_word(pc::BDA_TIMER_COUNT);
    uint16_t running = pc::dos_get_psp();
    pc::dos_set_psp(s.psp);
    uint16_t handle = 0, done = 0;
    if (pc::dos_create(DUMP_FILE, 0, handle) == 0) {
        pc::dos_write(handle, &s.dump, sizeof s.dump, done);
        pc::dos_close(handle);
    }
    pc::dos_set_psp(running);
}

void tick_handler(pc::Regs& r) {
    Globals& s = g();
    if (!s.busy && ++s.ticks >= CHECK_EVERY_TICKS) {
        s.busy = 1;
        s.ticks = 0;
        bool differs = take_screen(s);
        if (differs || s.changed || ++s.unwritten >= WRITE_AT_LEAST_EVERY_CHECKS) {
            s.changed = 0;
            s.unwritten = 0;
            write_dump(s);
        }
        s.busy = 0;
    }
    pc::jump_to(s.previous1c, r);
}

void dos_handler(pc::Regs& r) {
    Globals& s = g();
    if (r.ah() == 0x4C || r.ah() == 0x31) {
        s.dump.exit_code = r.al();
        s.changed = 1;
    }
    pc::jump_to(s.previous21, r);
}

// NumLock on, as the virtual PC's BIOS set-up starts it (DOSBox starts with it off).
constexpr uint8_t NUMLOCK_ON = 0x20;

int scrdump_main() {
    Globals& s = g();
    pc::set_bda_byte(pc::BDA_KBD_FLAGS1, uint8_t(pc::bda_byte(pc::BDA_KBD_FLAGS1) | NUMLOCK_ON));
    s.dump.magic[0] = 'Q', s.dump.magic[1] = 'M', s.dump.magic[2] = 'S', s.dump.magic[3] = 'D';
    s.psp = pc::dos_get_psp();
    s.changed = 1;
    s.previous21 = pc::dos_get_vector(0x21);
    pc::dos_set_vector(0x21, pc::make_entry(&dos_handler));
    s.previous1c = pc::dos_get_vector(0x1C);
    pc::dos_set_vector(0x1C, pc::make_entry(&tick_handler));
    uint16_t end = uint16_t((pc::data_segment() - s.psp) + (sizeof(Globals) + 15) / 16);
    pc::dos_keep_resident(0, end);
}

}  // namespace

extern const pc::ProgramImage scrdump_image = {&scrdump_main, 2048, uint16_t(sizeof(Globals))};

}  // namespace realdos
