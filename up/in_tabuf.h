// Puts a key word at the tail of the BIOS keyboard buffer.
#pragma once
#include <stdint.h>

namespace up {

constexpr int TABUF_FULL = 1;

// 0 when stored, TABUF_FULL (nothing changed) when the buffer has no free
// place. Works with interrupts disabled and enables them on leaving.
int in_tabuf(uint16_t key_word);

// Whether the BIOS keyboard buffer holds no key word.
bool tabuf_empty();

// Drops every key word in the BIOS keyboard buffer (head = tail).
void tabuf_clear();

}  // namespace up
