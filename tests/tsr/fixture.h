// A virtual PC with QM_TSR resident, client programs that call the driver
// API, and host-side spies on interrupt vectors.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/types.h"
#include "sim/harness.h"
#include "tsr/state.h"

namespace tsrtest {

class Spy;

struct Options {
    int user_file_bytes = 128;  // size of the user file named on the command line; -1: none
    // Runs on the booted machine before QM_TSR installs (to hook vectors ahead of it).
    std::function<void(sim::Machine&)> before_install;
    // Vectors that get a spy before QM_TSR installs: the controller passes calls on to it.
    std::vector<uint8_t> spies_before;
};

class Controller {
public:
    explicit Controller(Options o = {});
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    sim::Pc pc;
    std::vector<std::unique_ptr<Spy>> spies_before;  // in the order of Options::spies_before
    sim::Machine& m() { return pc.machine(); }
    int install_code = -1;

    // The resident record, read and written by the test as memory.
    tsr::State& state();
    const sim::Instance& resident() const { return *resident_; }

    // Runs `body` as the program CLIENT and returns its exit code.
    int client(std::function<int()> body);
    // One driver-API call from a client program: all registers / QMFKTI15's result.
    pc::Regs call(uint8_t fkt, uint16_t dx = 0, uint16_t di = 0);
    int16_t fkt(uint8_t fkt, uint16_t par1 = 0, uint16_t par2 = 0);
    // Several QMFKTI15 calls in one client run; returns their results.
    std::vector<int16_t> fkts(const std::vector<std::vector<uint16_t>>& calls);

    // Records a host routine as the popup routine.
    void record_popup(std::function<void()> popup);
    int popups_run() const;
    pc::Regs popup_regs() const;  // what the last popup routine was entered with

    // The BIOS keyboard buffer's words, head to tail.
    std::vector<uint16_t> bios_buffer();
    bool keyboard_masked();

private:
    sim::Instance* resident_ = nullptr;
};

// A host routine hooked in front of vector n; it records every call and passes it on.
class Spy {
public:
    Spy(sim::Machine& m, uint8_t vector);
    ~Spy();
    std::vector<pc::Regs> calls;  // registers as the spy received them
    std::vector<uint8_t> bytes;   // on INT 09h: the keyboard byte each call was for
    pc::FarPtr previous;

private:
    sim::Machine& m_;
    uint8_t vector_;
};

// A key read by a program through INT 16h, with what it saw right after.
struct KeyRead {
    uint16_t key;
    uint16_t tick;  // low word of the BIOS tick count
    int left;       // words still in the BIOS buffer
    bool masked;    // IRQ 1 masked at the interrupt controller
};
// Inside a client program.
KeyRead read_key_noting();
int bios_buffer_words();
uint16_t bios_tick();

// Distinct ordinary key words (letters with their scan codes).
std::vector<uint16_t> sample_words(int n, int first = 0);

// Calls of the mouse driver (AX values), recorded by a spy on INT 33h.
std::vector<uint16_t> mouse_functions(const Spy& spy);

}  // namespace tsrtest
