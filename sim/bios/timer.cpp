// The interval timer: channel 0 ticks IRQ 0 at 18.2 Hz, channel 2 drives the
// speaker. INT 08h counts ticks at 0040:006Ch and calls INT 1Ch; INT 1Ah reads the count.
#include "pc/memory.h"
#include "pc/ports.h"
#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {

namespace {

// 1,573,040 ticks, about 24 hours at 18.2 ticks a second.
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;

// What the speaker's port handlers share. The divisor arrives through an 8-bit port in two writes,
// and low_byte_next tells which half comes next.
struct SpeakerPorts {
    uint8_t port61 = 0;
    uint16_t divisor = 0;
    bool low_byte_next = true;
};

uint32_t bda_linear(uint16_t off) { return (uint32_t(pc::BDA_SEG) << 4) + off; }

// Advances the 32-bit count, kept as two words with the low one first, then runs the INT 1Ch hook
// and last sends the end-of-interrupt.
void timer_interrupt(pc::Regs& r) {
    Machine& m = Machine::current();
    uint32_t ticks = uint32_t(m.mem.read16(bda_linear(pc::BDA_TIMER_COUNT))) |
                     (uint32_t(m.mem.read16(bda_linear(pc::BDA_TIMER_COUNT + 2))) << 16);
    // At midnight the count starts again from 0 and the overflow flag is set; it stays set until
    // INT 1Ah function 00h reads it.
    if (++ticks >= TICKS_PER_DAY) {
        ticks = 0;
        m.mem.write8(bda_linear(pc::BDA_TIMER_OVERFLOW), 1);
    }
    m.mem.write16(bda_linear(pc::BDA_TIMER_COUNT), uint16_t(ticks));
    m.mem.write16(bda_linear(pc::BDA_TIMER_COUNT + 2), uint16_t(ticks >> 16));
    // The hook works on a copy, so registers it changes do not reach the interrupted program
    // through r.
    pc::Regs user = r;
    m.software_interrupt(0x1C, user);
    m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
}

void time_of_day(pc::Regs& r) {
    Machine& m = Machine::current();
    switch (r.ah()) {
        case 0x00:
            r.cx = m.mem.read16(bda_linear(pc::BDA_TIMER_COUNT + 2));
            r.dx = m.mem.read16(bda_linear(pc::BDA_TIMER_COUNT));
            r.set_al(m.mem.read8(bda_linear(pc::BDA_TIMER_OVERFLOW)));
            // Reading the count also clears the midnight flag, so only the first caller after
            // midnight sees it.
            m.mem.write8(bda_linear(pc::BDA_TIMER_OVERFLOW), 0);
            break;
        case 0x01:
            m.mem.write16(bda_linear(pc::BDA_TIMER_COUNT + 2), r.cx);
            m.mem.write16(bda_linear(pc::BDA_TIMER_COUNT), r.dx);
            break;
        default:
            r.set_carry(true);
    }
}

// The default hook does nothing; it lets timer_interrupt call INT 1Ch without asking whether a
// program has installed one.
void user_tick(pc::Regs&) {}

// The next tick is armed before this one is raised: the interrupt may end
// the running program (a hook that exits), and the timer must go on.
void arm_tick(Machine& m, Clock when) {
    m.set_timer(TIMER_TICK, when, [](Machine& mm, Clock due) {
        // Counted from the time this tick was due, not from the current time, so a tick delivered
        // late does not shift those after it.
        arm_tick(mm, due + CLOCKS_PER_TICK);
        mm.raise_irq(0);
    });
}

// Keeps m.tones in step with the ports. A tone whose end equals its start is still sounding; a
// change of pitch closes it and opens another, while an unchanged pitch lets it run on.
void speaker_changed(Machine& m, const SpeakerPorts& s) {
    // Both low bits of port 61h must be set, the timer gate and the speaker data, and a divisor
    // must have been loaded.
    bool on = (s.port61 & 0x03) == 0x03 && s.divisor != 0;
    bool sounding = !m.tones.empty() && m.tones.back().end == m.tones.back().start;
    uint32_t hz = s.divisor ? uint32_t(CLOCKS_PER_SECOND / s.divisor) : 0;
    if (sounding && (!on || m.tones.back().hz != hz)) {
        m.tones.back().end = m.now();
        // A tone closed at the very clock it began would still look open, so it is made one clock
        // long.
        if (m.tones.back().end == m.tones.back().start) m.tones.back().end += 1;
        sounding = false;
    }
    if (on && !sounding) m.tones.push_back(Tone{m.now(), m.now(), hz});
}

}  // namespace

void install_timer(Machine& m) {
    m.set_vector(0x08, m.add_system_entry(BIOS_SEG, &timer_interrupt));
    m.set_vector(0x1A, m.add_system_entry(BIOS_SEG, &time_of_day));
    m.set_vector(0x1C, m.add_system_entry(BIOS_SEG, &user_tick));
    arm_tick(m, CLOCKS_PER_TICK);

    auto speaker = std::make_shared<SpeakerPorts>();
    m.map_port(pc::PORT_PIT_MODE, PortHandler{nullptr, [speaker](uint8_t v) {
                                                  // Bits 7 and 6 equal to 10 select channel 2; its
                                                  // next data byte is then the low half again.
                                                  if ((v & 0xC0) == 0x80) speaker->low_byte_next = true;
                                              }});
    // The low byte is followed by the high byte: A9h and then 04h give 04A9h, a divisor of 1193.
    m.map_port(pc::PORT_PIT_CH2, PortHandler{nullptr, [&m, speaker](uint8_t v) {
                                                 if (speaker->low_byte_next)
                                                     speaker->divisor = uint16_t((speaker->divisor & 0xFF00) | v);
                                                 else
                                                     speaker->divisor = uint16_t((speaker->divisor & 0x00FF) | (v << 8));
                                                 speaker->low_byte_next = !speaker->low_byte_next;
                                                 speaker_changed(m, *speaker);
                                             }});
    m.map_port(pc::PORT_SPEAKER, PortHandler{[speaker] { return speaker->port61; },
                                             [&m, speaker](uint8_t v) {
                                                 speaker->port61 = v;
                                                 speaker_changed(m, *speaker);
                                             }});
}

}  // namespace sim
