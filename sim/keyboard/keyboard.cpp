// Power-on of the keyboard: controller, BIOS data, INT 09h and INT 16h.
#include "pc/memory.h"
#include "sim/boot.h"
#include "sim/keyboard/keyboard.h"
#include "sim/keyboard/keyboard_flags.h"

namespace sim {

void install_keyboard_controller(Machine& m);   // kbc.cpp
void install_keyboard_interrupt(Machine& m);    // int09.cpp
void install_keyboard_services(Machine& m);     // int16.cpp

namespace {

// Equal head and tail leave the BIOS buffer empty; its 32 bytes are 16 slots of one key word each.
void reset_keyboard_data(Machine& m) {
    auto bda = [&m](uint16_t off) { return (uint32_t(pc::BDA_SEG) << 4) + off; };
    m.mem.write16(bda(pc::BDA_KBD_START), pc::BDA_KBD_BUFFER);
    m.mem.write16(bda(pc::BDA_KBD_END), pc::BDA_KBD_BUFFER + 32);
    m.mem.write16(bda(pc::BDA_KBD_HEAD), pc::BDA_KBD_BUFFER);
    m.mem.write16(bda(pc::BDA_KBD_TAIL), pc::BDA_KBD_BUFFER);
    uint8_t locks = m.setup.numlock_at_boot ? KF1_NUM : 0;
    m.mem.write8(bda(pc::BDA_KBD_FLAGS1), locks);
    m.mem.write8(bda(pc::BDA_KBD_FLAGS2), 0);
    m.mem.write8(bda(pc::BDA_ALT_KEYPAD), 0);
    m.mem.write8(bda(pc::BDA_KBD_FLAGS3), KF3_ENHANCED);
    // The lock bits of 0417h sit four places above their LED bits: KF1_NUM 20h becomes LED_NUM
    // 02h.
    m.mem.write8(bda(pc::BDA_KBD_LEDS), uint8_t(locks >> 4));
}

}  // namespace

// The controller goes first because it creates m.keyboard, which the port handlers and INT 16h
// AH=03h dereference without a null check.
void install_keyboard(Machine& m) {
    install_keyboard_controller(m);
    reset_keyboard_data(m);
    install_keyboard_interrupt(m);
    install_keyboard_services(m);
}

}  // namespace sim
