// Key playback: sequences put into the BIOS keyboard buffer portion by
// portion, with the keyboard interrupt masked from the first portion to the
// last, and a one-place queue.
#pragma once
#include "tsr/state.h"

namespace tsr {

// Starts a playback of `kind` from the key words at `source` (an offset in the
// record), or queues it when one runs (dropped when the queue is taken).
void start_playback(State& st, uint8_t kind, uint16_t source, int16_t count);

// The sources: a reassignment entry, the macro list, the after-login list.
void start_reassignment(State& st, int16_t entry);
void start_macro(State& st);

// End of a popup: types the after-login list when txtbitte asks for it.
void start_after_login(State& st);

// Moves the queued request into the running playback.
void take_queued(State& st);

// One portion: fills the empty BIOS buffer from the running playback.
void playback_step(State& st);

// Stops the running playback (the queue stays) and empties the BIOS buffer.
void stop_playback(State& st);

}  // namespace tsr
