// The keyboard, the 8042 keyboard controller and the BIOS keyboard services.
//
// The keyboard sends scan-code bytes (set 1, with E0/E1 prefixes) that the host
// queued for virtual times, plus typematic repeats of the key held last. The
// 8042 holds one byte at a time in its output buffer (port 60h, status bit 0 of
// port 64h) and raises IRQ 1; the next byte follows about 1 ms after the CPU
// has read the current one. The BIOS (INT 09h, INT 16h) keeps its state in the
// BIOS data area, as a real BIOS does.
#pragma once
#include <cstdint>

#include "sim/machine.h"

namespace sim {

// One byte the keyboard is to send, and the virtual time it was typed.
struct ScanByte {
    Clock at;
    uint8_t code;
};

constexpr int KEYBOARD_QUEUE_CAPACITY = 4096;

// Typematic repeat of the key pressed last and not yet released.
struct Typematic {
    bool active = false;
    uint8_t make = 0;
    bool extended = false;  // repeats with its E0 prefix
    Clock next = 0;         // when the next repeat is sent
    Clock delay = ms_to_clocks(500);
    Clock period = us_to_clocks(91743);  // 10.9 per second
};

struct Keyboard {
    static constexpr Clock NEVER = ~Clock(0);

    // The keyboard: bytes typed but not yet sent, in time order (a ring).
    ScanByte queue[KEYBOARD_QUEUE_CAPACITY];
    int queue_head = 0;
    int queue_count = 0;
    Typematic typematic;
    bool last_sent_e0 = false;  // the previous byte sent was the E0 prefix
    int pause_bytes_left = 0;   // bytes of an E1 sequence still to come (never repeat)

    // The 8042: its output buffer, and whether the keyboard may send (64h ADh/AEh).
    uint8_t output = 0;
    bool output_full = false;
    bool enabled = true;
    Clock read_at = 0;           // when the CPU last took a byte from port 60h
    bool has_been_read = false;  // false until the first read (no pacing before it)
    Clock wake_at = NEVER;       // the controller's next scheduled look at the queue
    uint8_t command_pending = 0; // keyboard command (F3h, EDh) waiting for its parameter byte

    // The BIOS: whether a buffer-full beep sounds now.
    Clock beep_until = 0;
};

// Scan-code bytes not yet read by the CPU.
bool keyboard_has_pending_input(const Machine& m);

// Queues `code` to be sent at virtual time `at` (now, when earlier). Bytes of
// equal time are sent in the order they were queued. Returns 0, or -1 when the
// queue is full and the byte was dropped.
int keyboard_queue_byte(Machine& m, uint8_t code, Clock at);
// Bytes the queue can still take.
int keyboard_queue_space(const Machine& m);

// Typematic delay (250-1000 ms) and rate code (00h-1Fh, as INT 16h AX=0305h and
// the keyboard's F3h command take them).
void keyboard_set_typematic(Machine& m, uint8_t delay_code, uint8_t rate_code);

}  // namespace sim
