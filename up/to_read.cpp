#include "up/to_read.h"

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/speaker.h"

namespace up {

namespace {

constexpr uint8_t ENTER = 0x0D, TAB = 0x09, BACKSPACE = 0x08;
constexpr uint16_t FULL_BEEP_HZ = 900, FULL_BEEP_MS = 200;
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
// A second is 1193182 / 65536 = 18 + 13534/65536 timer ticks.
constexpr uint32_t WHOLE_TICKS_PER_SECOND = 18, TICK_FRACTION_PER_SECOND = 13534;

bool is_echo(char mode) { return mode == 'e' || mode == 'E'; }
bool is_wait(char mode) { return mode == 'w' || mode == 'W'; }

// A waiting key word. 0 (Ctrl-Break) and FFFFh count as none; they are taken
// out of the buffer, or they would hide every key typed after them until
// the input timed out.
bool key_waiting() {
    uint16_t key = 0;
    if (!pc::bios_key_ready(key)) return false;
    if (key != 0 && key != 0xFFFF) return true;
    pc::bios_read_key();
    return false;
}

// The BIOS tick count, read with interrupts off so that both words belong together.
uint32_t ticks_now() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint32_t ticks = (uint32_t(pc::bda_word(pc::BDA_TIMER_COUNT + 2)) << 16) | pc::bda_word(pc::BDA_TIMER_COUNT);
    pc::restore_flags(saved);
    return ticks;
}

uint32_t ticks_since(uint32_t start) {
    uint32_t now = ticks_now();
    if (now < start) now += TICKS_PER_DAY;  // midnight passed
    return now - start;
}

// Ticks that surely span `seconds`: the start was read somewhere inside a
// tick, so the count must pass the seconds' ticks (rounded up) by one.
uint32_t ticks_beyond(int16_t seconds) {
    uint32_t s = seconds > 0 ? uint32_t(seconds) : 0;
    return WHOLE_TICKS_PER_SECOND * s + (TICK_FRACTION_PER_SECOND * s + 65535) / 65536;
}

// Polls until a key waits; false when `limit` seconds passed first. The tick
// count is finer than whole seconds, and the pause is never cut short.
bool wait_for_key(int16_t limit) {
    uint32_t start = ticks_now(), enough = ticks_beyond(limit);
    while (!key_waiting())
        if (ticks_since(start) > enough) return false;
    return true;
}

void write_at(uint8_t page, int16_t row, int16_t col, uint8_t ch, uint8_t attr) {
    pc::bios_set_cursor(page, uint8_t(row), uint8_t(col));
    pc::bios_write_cells(page, ch, attr, 1);
}

}  // namespace

int16_t TO_read(int16_t iTimeOut, char* byTxt, int16_t iTLMax, int16_t iZT, int16_t iST, uint8_t byAtt,
                uint8_t byBSeitA, char byVari) {
    int16_t iTxtL = 0;
    for (;;) {
        pc::bios_set_cursor(byBSeitA, uint8_t(iZT), uint8_t(iST + iTxtL));
        if (!wait_for_key(iTimeOut)) return 0;
        uint16_t iInp = pc::bios_read_key();
        if (is_wait(byVari)) return 0;
        uint8_t c = pc::lo(iInp);
        if (c == 0) continue;
        if (c == ENTER || c == TAB) return iTxtL;
        if (c == BACKSPACE) {
            if (iTxtL > 0) write_at(byBSeitA, iZT, int16_t(iST + --iTxtL), ' ', byAtt);
            continue;
        }
        if (iTxtL >= iTLMax) {
            pc::beep(FULL_BEEP_HZ, FULL_BEEP_MS);
            continue;
        }
        byTxt[iTxtL] = char(c);
        if (is_echo(byVari)) pc::bios_write_cells(byBSeitA, c, byAtt, 1);
        ++iTxtL;
    }
}

}  // namespace up
