// A virtual PC for tests and front ends: boots a machine with drive C: on a
// host folder, puts files there, runs programs and lets virtual time pass.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

constexpr Clock SECOND = CLOCKS_PER_SECOND;

class Pc {
public:
    // With an empty `drive`, C: is a fresh temporary folder removed with the Pc.
    // Tests start from a known keyboard: every lock off unless `setup` says so.
    explicit Pc(std::filesystem::path drive = {}, BiosSetup setup = BiosSetup{.numlock_at_boot = false});
    ~Pc();

    Machine& machine() { return *machine_; }
    Dos& dos() { return *machine_->dos; }
    const std::filesystem::path& drive() const { return drive_; }

    // Files on C:, by DOS path ("C:\\QM\\X.DAT" or "X.DAT" for the root).
    void put_file(const std::string& dos_path, const std::string& bytes);
    std::optional<std::string> file(const std::string& dos_path);
    bool exists(const std::string& dos_path);
    // Writes a program file that starts the registered program `name`.
    void install_program(const std::string& dos_path, const std::string& name);
    // Registers `main` under `name` and installs it as C:\<name>.EXE.
    void add_program(const std::string& name, std::function<int()> main, uint16_t data_size = 1024,
                     uint16_t code_size = 1024);

    // Starts "PROGRAM args" (found like the shell finds it) and runs until it
    // ends or `limit` passes. Returns its exit code, -1 when it has not ended,
    // or -100 - DOS error when it could not be started.
    int run(const std::string& command_line, Clock limit = 60 * SECOND);
    // Starts it and returns once the machine is idle (the program waits for a key).
    void start(const std::string& command_line, Clock limit = 10 * SECOND);
    bool finished() const { return !machine_->cpu_busy(); }
    int exit_code() const { return exit_code_; }

    void advance(Clock duration) { machine_->run_for(duration); }
    void advance_ms(uint64_t ms) { advance(ms_to_clocks(ms)); }
    bool run_until_idle(Clock limit = 10 * SECOND) { return machine_->run_until_idle(limit); }

private:
    void post_command(const std::string& command_line);
    std::filesystem::path drive_;
    bool own_drive_ = false;
    BiosSetup setup_;
    std::unique_ptr<Machine> machine_;
    int exit_code_ = -1;
};

// Finds a program the way COMMAND.COM does: NAME, NAME.COM, NAME.EXE, NAME.BAT
// in the current directory, then along PATH. Returns the DOS path or "".
std::string find_program(Machine& m, const std::string& name, const std::string& path_variable);
// The value of a variable in the root environment.
std::string root_environment_value(Machine& m, const std::string& name);

}  // namespace sim
