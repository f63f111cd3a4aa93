// A virtual PC with the shell installed, for tests that run command lines
// through "COMMAND /C" and read files and the console output.
#pragma once
#include <string>

#include "sim/dos/programs.h"
#include "sim/harness.h"
#include "sim/shell/shell.h"

struct ShellPc {
    sim::Pc pc;

    ShellPc() {
        sim::register_shell();
        pc.install_program("C:\\COMMAND.COM", "COMMAND");
        pc.install_program("C:\\DOS\\CHOICE.COM", "CHOICE");
    }
    // Runs one command line in a new shell; returns the shell's exit code (its ERRORLEVEL).
    int shell(const std::string& command) { return pc.run("C:\\COMMAND.COM /C " + command); }
    // What the console showed since the last call.
    std::string console() {
        std::string s = pc.dos().captured_output;
        pc.dos().captured_output.clear();
        return s;
    }
    std::string file(const std::string& path) { return pc.file(path).value_or("<missing>"); }
};
