// The keyboard device and the 8042 controller: the byte queue, typematic repeat,
// ports 60h and 64h and IRQ 1.
#include "pc/ports.h"
#include "sim/keyboard/keyboard.h"

namespace sim {

namespace {

constexpr Clock BYTE_GAP = ms_to_clocks(1);  // from one read of port 60h to the next byte
constexpr uint8_t STATUS_OUTPUT_FULL = 0x01;
constexpr uint8_t STATUS_SYSTEM = 0x04;       // self-test passed
constexpr uint8_t STATUS_NOT_INHIBITED = 0x10;
constexpr uint8_t KBC_DISABLE_KEYBOARD = 0xAD;
constexpr uint8_t KBC_ENABLE_KEYBOARD = 0xAE;
constexpr uint8_t KBD_SET_LEDS = 0xED;
constexpr uint8_t KBD_SET_TYPEMATIC = 0xF3;
constexpr uint8_t KBD_ACK = 0xFA;

Keyboard& kb_of(Machine& m) { return *m.keyboard; }

ScanByte& queue_at(Keyboard& kb, int i) { return kb.queue[(kb.queue_head + i) % KEYBOARD_QUEUE_CAPACITY]; }

void pump(Machine& m);

void wake_at(Machine& m, Clock when) {
    Keyboard& kb = kb_of(m);
    if (when < m.now()) when = m.now();
    if (when >= kb.wake_at) return;
    kb.wake_at = when;
    m.set_timer(TIMER_KEYBOARD, when, [](Machine& mm, Clock) {
        kb_of(mm).wake_at = Keyboard::NEVER;
        pump(mm);
    });
}

// Inserts behind every byte that is not later, so equal times keep their order.
int insert_sorted(Keyboard& kb, ScanByte b) {
    if (kb.queue_count == KEYBOARD_QUEUE_CAPACITY) return -1;
    int i = kb.queue_count++;
    for (; i > 0 && queue_at(kb, i - 1).at > b.at; --i) queue_at(kb, i) = queue_at(kb, i - 1);
    queue_at(kb, i) = b;
    return 0;
}

ScanByte take_front(Keyboard& kb) {
    ScanByte b = kb.queue[kb.queue_head];
    kb.queue_head = (kb.queue_head + 1) % KEYBOARD_QUEUE_CAPACITY;
    --kb.queue_count;
    return b;
}

bool is_fake_shift(uint8_t code) { return (code & 0x7F) == 0x2A || (code & 0x7F) == 0x36; }

// What sending `b` means for typematic repeat: a new make takes it over, the
// break of the repeating key ends it. Fake shifts and E1 sequences never repeat.
void track_typematic(Keyboard& kb, const ScanByte& b) {
    Typematic& t = kb.typematic;
    bool extended = kb.last_sent_e0;
    kb.last_sent_e0 = b.code == 0xE0;
    if (b.code == 0xE0) return;
    if (b.code == 0xE1) {
        kb.pause_bytes_left = 2;
        t.active = false;
        return;
    }
    if (kb.pause_bytes_left > 0) {
        --kb.pause_bytes_left;
        return;
    }
    if (extended && is_fake_shift(b.code)) return;
    uint8_t make = uint8_t(b.code & 0x7F);
    bool same_key = t.active && t.make == make && t.extended == extended;
    if (b.code & 0x80) {
        if (same_key) t.active = false;
    } else if (!same_key) {
        t = Typematic{true, make, extended, b.at + t.delay, t.delay, t.period};
    }
}

// A repeat is sent when it falls before every byte still queued (a queued
// break or another key's make ends the repeating first).
void queue_due_repeat(Machine& m, Keyboard& kb) {
    Typematic& t = kb.typematic;
    if (!t.active || t.next > m.now()) return;
    if (kb.queue_count > 0 && queue_at(kb, 0).at <= t.next) return;
    if (kb.queue_count + 2 > KEYBOARD_QUEUE_CAPACITY) return;
    if (t.extended) insert_sorted(kb, ScanByte{t.next, 0xE0});
    insert_sorted(kb, ScanByte{t.next, t.make});
    t.next += t.period;
    if (t.next <= m.now()) t.next = m.now() + t.period;  // no catching up after a long hold-up
}

void load_output(Machine& m, Keyboard& kb, const ScanByte& b) {
    kb.output = b.code;
    kb.output_full = true;
    m.note_activity();
    m.raise_irq(1);
}

// Sends the next byte when the output buffer is free and the byte is due, and
// schedules the next look otherwise. Sending is the last step: IRQ 1 may run
// the whole keyboard interrupt before it returns.
void pump(Machine& m) {
    Keyboard& kb = kb_of(m);
    if (kb.output_full || !kb.enabled) return;
    queue_due_repeat(m, kb);
    Clock earliest = kb.has_been_read ? kb.read_at + BYTE_GAP : 0;
    Clock due = kb.queue_count > 0 ? queue_at(kb, 0).at : Keyboard::NEVER;
    if (kb.typematic.active && kb.typematic.next < due) due = kb.typematic.next;
    if (due == Keyboard::NEVER) return;
    if (due < earliest) due = earliest;
    if (due > m.now()) {
        wake_at(m, due);
        return;
    }
    if (kb.queue_count == 0) return;
    ScanByte b = take_front(kb);
    track_typematic(kb, b);
    load_output(m, kb, b);
}

uint8_t read_data(Machine& m) {
    Keyboard& kb = kb_of(m);
    if (kb.output_full) {
        kb.output_full = false;
        kb.read_at = m.now();
        kb.has_been_read = true;
        wake_at(m, m.now() + BYTE_GAP);
    }
    return kb.output;  // re-reads return the same byte
}

uint8_t read_status(Machine& m) {
    Keyboard& kb = kb_of(m);
    return uint8_t(STATUS_SYSTEM | STATUS_NOT_INHIBITED | (kb.output_full ? STATUS_OUTPUT_FULL : 0));
}

// Commands to the keyboard itself; it acknowledges each byte with FAh.
void write_data(Machine& m, uint8_t v) {
    Keyboard& kb = kb_of(m);
    uint8_t command = kb.command_pending;
    kb.command_pending = 0;
    if (command == KBD_SET_TYPEMATIC) {
        keyboard_set_typematic(m, uint8_t((v >> 5) & 3), uint8_t(v & 0x1F));
    } else if (command != KBD_SET_LEDS && (v == KBD_SET_LEDS || v == KBD_SET_TYPEMATIC)) {
        kb.command_pending = v;
    }
    keyboard_queue_byte(m, KBD_ACK, m.now());
}

void write_command(Machine& m, uint8_t v) {
    Keyboard& kb = kb_of(m);
    if (v == KBC_DISABLE_KEYBOARD) kb.enabled = false;
    if (v == KBC_ENABLE_KEYBOARD && !kb.enabled) {
        kb.enabled = true;
        // The BIOS disables and enables the keyboard around every byte; only
        // a byte or a repeat still to come needs a look at the queue.
        if (kb.queue_count > 0 || kb.typematic.active) wake_at(m, m.now());
    }
}

}  // namespace

bool keyboard_has_pending_input(const Machine& m) {
    const Keyboard* kb = m.keyboard.get();
    return kb && (kb->queue_count > 0 || kb->output_full);
}

int keyboard_queue_space(const Machine& m) { return KEYBOARD_QUEUE_CAPACITY - m.keyboard->queue_count; }

int keyboard_queue_byte(Machine& m, uint8_t code, Clock at) {
    Keyboard& kb = kb_of(m);
    if (at < m.now()) at = m.now();
    if (insert_sorted(kb, ScanByte{at, code}) != 0) return -1;
    wake_at(m, at);
    return 0;
}

void keyboard_set_typematic(Machine& m, uint8_t delay_code, uint8_t rate_code) {
    Typematic& t = kb_of(m).typematic;
    t.delay = ms_to_clocks(250u * ((delay_code & 3) + 1));
    // period = (8 + A) * 2^B * 4.17 ms, A = bits 0-2, B = bits 3-4
    uint64_t us = (8u + (rate_code & 7)) * (1u << ((rate_code >> 3) & 3)) * 4170u;
    t.period = us_to_clocks(us);
}

void install_keyboard_controller(Machine& m) {
    m.keyboard = std::make_unique<Keyboard>();
    m.map_port(pc::PORT_KBD_DATA, PortHandler{[&m] { return read_data(m); }, [&m](uint8_t v) { write_data(m, v); }});
    m.map_port(pc::PORT_KBD_STATUS,
               PortHandler{[&m] { return read_status(m); }, [&m](uint8_t v) { write_command(m, v); }});
}

}  // namespace sim
