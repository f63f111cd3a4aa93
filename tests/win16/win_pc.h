// A virtual PC with the deliverables and a Windows directory, for tests that
// run a Windows session: start("WIN"), then look at session() and let the
// machine run. Header only, so that every test folder can use it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lib/catalog.h"
#include "sim/dos/dos.h"
#include "sim/harness.h"
#include "sim/keyboard/keyboard.h"
#include "win16/module.h"
#include "win16/session.h"

namespace win16::testing {

inline std::vector<uint8_t> vector_table(sim::Machine& m) { return {m.mem.at(0u), m.mem.at(0u) + 1024}; }

// The MCB chain: segment, owner and size of each block. DOS joins free
// neighbours at its next allocation, so they count as one block here.
inline std::vector<uint32_t> memory_blocks(sim::Machine& m) {
    std::vector<uint32_t> out;
    bool last_free = false;
    for (uint16_t seg = sim::FIRST_MCB;;) {
        uint32_t at = uint32_t(seg) << 4;
        uint16_t owner = m.mem.read16(at + 1), size = m.mem.read16(at + 3);
        if (owner == 0 && last_free) {
            out.back() += size + 1u;
        } else {
            out.push_back(uint32_t(seg) << 16 | owner), out.push_back(size);
        }
        last_free = owner == 0;
        if (m.mem.read8(at) != 'M') return out;
        seg = uint16_t(seg + size + 1);
    }
}

// What TEXTWIN's field shows: its lines without their trailing blanks, joined.
inline std::string textwin_text(const Session& s) {
    std::string text;
    for (HWND h : s.windows())
        if (auto w = s.window(h); w && w->class_name == "TEXTFIELD")
            for (const std::string& line : w->lines) text += line.substr(0, line.find_last_not_of(' ') + 1);
    return text;
}

class WinPc : public ::testing::Test {
protected:
    WinPc() {
        app::register_deliverables();
        sim::set_root_environment(pc.machine(), {"PATH=C:\\WINDOWS;C:\\QM", "COMSPEC=C:\\COMMAND.COM"});
        pc.install_program("C:\\WINDOWS\\WIN.COM", "WIN");
        pc.put_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\nrun=\r\n");
        std::filesystem::create_directories(pc.drive() / "WINDOWS" / "SYSTEM");
    }

    sim::Machine& m() { return pc.machine(); }
    // Sessions without the desktop's launcher and compositor, for tests of the
    // substitute's core that count tasks and windows.
    void bare_session() { set_desktop_hooks(DesktopHooks{}); }
    Session& session() { return win16::session(pc.machine()); }

    // Starts a session ("WIN", "WIN /S", "WIN PROBE args") and runs until it is idle.
    void start(const std::string& command_line = "WIN") {
        pc.start(command_line);
        ASSERT_TRUE(session().running()) << command_line;
    }
    // Registers a Windows test program and installs it as C:\WINDOWS\<name>.EXE.
    void add_program(const std::string& name, WinMainFunction main, uint16_t data_size = 1024) {
        add_windows_program(name, std::move(main), data_size);
        pc.install_program("C:\\WINDOWS\\" + name + ".EXE", name);
    }
    // Installs a registered module's file (a library: C:\WINDOWS\NAME.DLL).
    void install(const std::string& dos_path, const std::string& module) { pc.install_program(dos_path, module); }
    // Runs `fn` in the scheduler and lets the machine run until it is idle again.
    void run(std::function<void()> fn) {
        session().request(std::move(fn));
        pc.run_until_idle();
    }
    void settle() { pc.run_until_idle(); }
    // Sends scan-code bytes (set 1: make, break = make + 80h, E0/E1 prefixes)
    // from the keyboard now, and lets the machine run until it is idle.
    void type_scan_codes(std::initializer_list<uint8_t> codes) {
        for (uint8_t c : codes) sim::keyboard_queue_byte(pc.machine(), c, pc.machine().now());
        settle();
    }
    // Ends the session the way the desktop does and returns WIN's exit code.
    int exit_windows() {
        session().request([] { ExitWindows(0, 0); });
        pc.run_until_idle();
        return pc.finished() ? pc.exit_code() : -1;
    }

    sim::Pc pc;
};

}  // namespace win16::testing
