/*
 * Ties a Machine to a host folder that serves as its drive C: and drives it by command lines.
 * post_command() hands the virtual CPU a job that looks the program up along PATH, executes it and
 * leaves the result in exit_code_. run() and start() both post that job first and then let virtual
 * time pass, run() until the CPU is free, start() until the machine is idle.
 */
#include "sim/harness.h"

#include <fstream>

#include "pc/dos.h"
#include <random>

namespace sim {

namespace {

std::filesystem::path make_temp_drive() {
    std::random_device rd;
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("qmpc-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a folder that already exists, so a name that is taken
        // leads to another random number instead of a shared drive.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
}

// The tail keeps the blanks that separate it from the name: "FOO /P" gives "FOO" and " /P". A
// blank line gives two empty strings.
std::pair<std::string, std::string> split_command(const std::string& line) {
    auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    auto end = line.find_first_of(" \t", start);
    std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string tail = end == std::string::npos ? "" : line.substr(end);
    return {name, tail};
}

}  // namespace

std::string root_environment_value(Machine& m, const std::string& name) {
    uint16_t env = m.mem.read16((uint32_t(m.dos->root_psp) << 4) + pc::PSP_ENVIRONMENT);
    // With the '=' in the key, a search for PATH cannot match a longer name such as PATHS. The
    // comparison is case-sensitive.
    std::string key = name + "=";
    for (uint16_t off = 0; off < 0x400 && *m.mem.at(env, off);) {
        std::string s = read_asciiz(m, env, off, 0x400);
        if (s.rfind(key, 0) == 0) return s.substr(key.size());
        // Steps over the string and its terminating zero; the loop ends at an empty string, which
        // closes the environment block.
        off = uint16_t(off + s.size() + 1);
    }
    return {};
}

std::string find_program(Machine& m, const std::string& name, const std::string& path_variable) {
    std::vector<std::string> dirs{""};
    std::string cur;
    // The added ';' flushes the last entry too. "C:\DOS;C:\BIN\" gives "C:\DOS\" and "C:\BIN\"
    // after the empty prefix, which stands for the current directory.
    for (char c : path_variable + ";") {
        if (c == ';') {
            if (!cur.empty()) dirs.push_back(cur.back() == '\\' ? cur : cur + "\\");
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Only a dot after the last '\' or ':' counts, so the folder in "C:\A.B\FOO" does not pass for
    // an extension.
    bool has_ext = name.find('.', name.find_last_of("\\:") == std::string::npos ? 0 : name.find_last_of("\\:")) !=
                   std::string::npos;
    bool has_dir = name.find_first_of("\\:") != std::string::npos;
    if (has_dir) dirs = {""};
    for (const auto& dir : dirs) {
        for (const char* ext : {"", ".COM", ".EXE", ".BAT"}) {
            // A name with an extension is tried only as it stands; one without is tried only with
            // the three added, .COM first.
            if (has_ext != (*ext == 0)) continue;
            ResolvedPath rp = resolve_path(m, dir + name + ext);
            if (!rp.error && rp.exists && !rp.is_directory) return rp.dos;
        }
    }
    return {};
}

Pc::Pc(std::filesystem::path drive, BiosSetup setup) : drive_(std::move(drive)), setup_(setup) {
    if (drive_.empty()) {
        drive_ = make_temp_drive();
        own_drive_ = true;
    }
    std::filesystem::create_directories(drive_);
    machine_ = std::make_unique<Machine>(setup_);
    machine_->dos->drive_c = drive_;
    // A restart boots the shell from the drive, as DOS boots COMMAND.COM.
    machine_->after_restart = [this](Machine&) {
        exit_code_ = -1;
        if (exists("C:\\COMMAND.COM")) post_command("C:\\COMMAND.COM /P");
    };
}

Pc::~Pc() {
    // The machine goes first, so that it no longer exists when its drive folder is deleted.
    machine_.reset();
    if (own_drive_) {
        std::error_code ec;
        std::filesystem::remove_all(drive_, ec);
    }
}

void Pc::put_file(const std::string& dos_path, const std::string& bytes) {
    ResolvedPath rp = resolve_path(*machine_, dos_path);
    if (rp.error) {  // create missing folders on the way
        std::filesystem::path p = drive_;
        // Drops the "C:\" prefix, then makes one folder for each part before a backslash:
        // "C:\QM\X.DAT" creates QM under the drive folder and leaves X.DAT as the file name.
        std::string rest = dos_path.size() > 2 && dos_path[1] == ':' ? dos_path.substr(3) : dos_path;
        for (size_t at; (at = rest.find('\\')) != std::string::npos; rest = rest.substr(at + 1)) {
            p /= rest.substr(0, at);
            std::filesystem::create_directories(p);
        }
        rp = resolve_path(*machine_, dos_path);
    }
    std::ofstream(rp.host, std::ios::binary | std::ios::trunc) << bytes;
}

std::optional<std::string> Pc::file(const std::string& dos_path) {
    ResolvedPath rp = resolve_path(*machine_, dos_path);
    if (rp.error || !rp.exists || rp.is_directory) return std::nullopt;
    std::ifstream in(rp.host, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the whole file to find out; a directory counts as absent.
bool Pc::exists(const std::string& dos_path) { return file(dos_path).has_value(); }

void Pc::install_program(const std::string& dos_path, const std::string& name) {
    put_file(dos_path, program_file_bytes(name));
}

void Pc::add_program(const std::string& name, std::function<int()> main, uint16_t data_size, uint16_t code_size) {
    programs().add(Program{name, std::move(main), code_size, data_size});
    install_program("C:\\" + name + ".EXE", name);
}

void Pc::post_command(const std::string& command_line) {
    exit_code_ = -1;
    // Named copies, not a structured binding: clang 14 (the fuzz build) cannot capture bindings.
    auto parts = split_command(command_line);
    std::string name = parts.first, tail = parts.second;
    machine_->post_to_cpu([this, name, tail] {
        Machine& m = *machine_;
        std::string path = find_program(m, name, root_environment_value(m, "PATH"));
        int err = path.empty() ? pc::DOSERR_FILE_NOT_FOUND : exec_program(m, path, tail);
        // Start errors lie below -100, apart from real exit codes 0 to 255 and the -1 of a pending
        // program: error 2 gives -102. Only the low byte of last_exit is kept, so 0x0103 gives 3.
        exit_code_ = err ? -100 - err : (m.dos->last_exit & 0xFF);
    });
}

int Pc::run(const std::string& command_line, Clock limit) {
    post_command(command_line);
    // The limit is checked between slices of one tick, so a run may pass it by part of a tick.
    Clock until = machine_->now() + limit;
    while (machine_->cpu_busy() && machine_->now() < until) machine_->run_for(CLOCKS_PER_TICK);
    return machine_->cpu_busy() ? -1 : exit_code_;
}

void Pc::start(const std::string& command_line, Clock limit) {
    post_command(command_line);
    machine_->run_until_idle(limit);
}

}  // namespace sim
