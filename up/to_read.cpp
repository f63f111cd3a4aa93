#include "up/to_read.h"

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/speaker.h"

namespace up {

namespace {

constexpr uint8_t ENTER = 0x0D, TAB = 0x09, BACKSPACE = 0x08;
constexpr uint16_t FULL_BEEP_HZ = 900, FULL_BEEP_MS = 200;
constexpr uint32_t TICKS_PER_HOUR = 65543;  // 1193182 / 65536 timer ticks a second
constexpr uint32_t SECONDS_PER_DAY = 86400;

bool is_echo(char mode) { return mode == 'e' || mode == 'E'; }
bool is_wait(char mode) { return mode == 'w' || mode == 'W'; }

// A waiting key word; 0 (Ctrl-Break) and FFFFh count as none.
bool key_waiting() {
    uint16_t key = 0;
    return pc::bios_key_ready(key) && key != 0 && key != 0xFFFF;
}

uint32_t seconds_since(uint32_t start) {
    uint32_t now = seconds_of_day();
    if (now < start) now += SECONDS_PER_DAY;  // midnight passed
    return now - start;
}

// Polls until a key waits; false when `limit` seconds passed first.
bool wait_for_key(int16_t limit) {
    uint32_t start = seconds_of_day();
    while (!key_waiting())
        if (int32_t(seconds_since(start)) >= limit) return false;
    return true;
}

void write_at(uint8_t page, int16_t row, int16_t col, uint8_t ch, uint8_t attr) {
    pc::bios_set_cursor(page, uint8_t(row), uint8_t(col));
    pc::bios_write_cells(page, ch, attr, 1);
}

}  // namespace

uint32_t seconds_of_day() {
    uint16_t saved = pc::save_flags();
    pc::cli();
    uint32_t ticks = (uint32_t(pc::bda_word(pc::BDA_TIMER_COUNT + 2)) << 16) | pc::bda_word(pc::BDA_TIMER_COUNT);
    pc::restore_flags(saved);
    return ticks / TICKS_PER_HOUR * 3600 + ticks % TICKS_PER_HOUR * 3600 / TICKS_PER_HOUR;
}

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
