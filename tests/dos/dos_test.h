// Helpers for the DOS kernel tests: run a body of code as a DOS program, call
// INT 21h with raw registers, and a scripted keyboard BIOS on INT 16h.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/boot.h"
#include "sim/dos/files.h"
#include "sim/harness.h"

namespace dostest {

// Scratch far memory for raw calls: the upper half of the transfer segment,
// which the pc/ wrappers never reach in these tests.
constexpr uint16_t SCRATCH_SEG = sim::TRANSFER_SEG;
constexpr uint16_t SCRATCH = 0x8000;

// Runs `body` as the program T.EXE and returns its exit code.
inline int run_body(sim::Pc& pc, std::function<int()> body, const std::string& name = "T") {
    pc.add_program(name, std::move(body));
    return pc.run(name);
}

// INT 21h with the registers given; returns them as DOS left them.
inline pc::Regs dos(pc::Regs r) {
    pc::int86(0x21, r);
    return r;
}

inline pc::Regs dos_ax(uint16_t ax, pc::Regs r = pc::Regs{}) {
    r.ax = ax;
    return dos(r);
}

// The DOS error of a call, 0 when CF is clear.
inline int error_of(const pc::Regs& r) { return r.carry() ? r.ax : 0; }

// Puts an ASCIIZ string into scratch memory at `off` and returns its address.
inline pc::FarPtr put_string(const std::string& s, uint16_t off = SCRATCH) {
    for (size_t i = 0; i < s.size(); ++i) pc::pokeb(SCRATCH_SEG, uint16_t(off + i), uint8_t(s[i]));
    pc::pokeb(SCRATCH_SEG, uint16_t(off + s.size()), 0);
    return pc::FarPtr{off, SCRATCH_SEG};
}

// A call with a path in DS:DX.
inline pc::Regs path_call(uint16_t ax, const std::string& path, pc::Regs r = pc::Regs{}) {
    pc::FarPtr p = put_string(path);
    r.ds = p.seg;
    r.dx = p.off;
    return dos_ax(ax, r);
}

inline std::string write_all(uint16_t handle, const std::string& s) {
    uint16_t done = 0;
    int err = pc::dos_write(handle, s.data(), uint16_t(s.size()), done);
    return err ? "error " + std::to_string(err) : std::to_string(done);
}

inline std::string read_all(uint16_t handle, uint16_t max = 1024) {
    std::string buf(max, '\0');
    uint16_t done = 0;
    if (int err = pc::dos_read(handle, buf.data(), max, done)) return "error " + std::to_string(err);
    buf.resize(done);
    return buf;
}

// A keyboard BIOS that serves key words a test queues (INT 16h 00h, 01h, 10h, 11h).
struct ScriptedKeyboard {
    static std::deque<uint16_t>& keys() {
        static std::deque<uint16_t> queue;
        return queue;
    }
    static void service(pc::Regs& r) {
        sim::Machine& m = sim::Machine::current();
        switch (r.ah()) {
            case 0x00:
            case 0x10:
                while (keys().empty()) m.idle();
                r.ax = keys().front();
                keys().pop_front();
                return;
            case 0x01:
            case 0x11:
                r.set_zero(keys().empty());
                if (!keys().empty()) r.ax = keys().front();
                return;
            default: return;
        }
    }
    static void install(sim::Machine& m) {
        keys().clear();
        m.set_vector(0x16, m.add_system_entry(sim::BIOS_SEG, &service));
    }
    static void type(const std::string& text) {
        for (char c : text) keys().push_back(uint8_t(c));
    }
};

}  // namespace dostest
