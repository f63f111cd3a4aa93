// The BIOS keyboard buffer in the BIOS data area: key words between the start
// (0480h) and end (0482h) offsets, read at the head (041Ah), stored at the tail
// (041Ch). One place always stays free, so the standard buffer holds 15 words.
#pragma once
#include <cstdint>

namespace sim {

class Machine;

bool bios_buffer_empty(Machine& m);
// Stores `word` at the tail; false (nothing changed) when the buffer is full.
bool bios_buffer_store(Machine& m, uint16_t word);
// The word at the head, left there / taken out; false when the buffer is empty.
bool bios_buffer_peek(Machine& m, uint16_t& word);
bool bios_buffer_take(Machine& m, uint16_t& word);
// The word at the head place, whether or not the buffer is empty (what a
// real BIOS leaves in AX when INT 16h 01h finds no key).
uint16_t bios_buffer_head_word(Machine& m);
// Head = tail = start.
void bios_buffer_flush(Machine& m);
// Number of words waiting.
int bios_buffer_count(Machine& m);

}  // namespace sim
