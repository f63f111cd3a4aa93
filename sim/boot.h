// What powering on the virtual PC installs, in this order.
#pragma once

namespace sim {

class Machine;

void install_vector_table(Machine& m);   // sim/bios/rom.cpp: every vector at a dummy IRET
void install_bios_data(Machine& m);      // sim/bios/rom.cpp: equipment and memory words
void install_interrupt_controller(Machine& m);  // sim/bios/pic.cpp: ports 20h, 21h
void install_timer(Machine& m);          // sim/bios/timer.cpp: PIT, INT 08h, 1Ah, 1Ch, speaker
void install_bios_services(Machine& m);  // sim/bios/services.cpp: INT 13h, 15h, 28h, 2Fh
void install_keyboard(Machine& m);       // sim/keyboard: 8042, INT 09h, INT 16h
void install_video(Machine& m);          // sim/video: adapter, INT 10h
void install_mouse(Machine& m);          // sim/video/mouse: INT 33h
void install_dos(Machine& m);            // sim/dos: kernel, INT 20h, 21h

// BIOS and DOS segments of the virtual PC.
constexpr unsigned short BIOS_SEG = 0xF000;
constexpr unsigned short DOS_SEG = 0x0070;
// Entries made by host code that is not a program (tests calling the platform directly).
constexpr unsigned short BIOS_SEG_FOR_HOST = 0xE000;

}  // namespace sim
