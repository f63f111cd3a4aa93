#include "app/lib/qmpc_drive.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#include "sim/dos/dos.h"
#include "sim/dos/programs.h"
#include "win16/module.h"
#include "win16/win_ini.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool is_shell_program(const std::string& name) { return name == "COMMAND" || name == "CHOICE"; }
// WIN.COM lives in the Windows directory, not among the system's programs.
bool is_windows_program(const std::string& name) { return name == "WIN"; }
// INSTALL lives on the release disk, not in the folder it installs.
bool is_release_program(const std::string& name) { return name == "INSTALL"; }

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool folder_is_empty(const fs::path& p) {
    std::error_code ec;
    return fs::is_empty(p, ec) && !ec;
}

bool write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
    return bool(f);
}

// Returns false when the file was missing and could not be written.
bool write_if_missing(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    return fs::exists(p, ec) || write_file(p, bytes);
}

// "" when a file can be made in `folder`, else a message that says so. The
// folder keeps its time: the probe changes nothing in it, and a folder whose
// time stays old has a listing that DOS can keep for the whole run.
std::string not_writable_message(const fs::path& folder) {
    fs::path probe = folder / ".qmpc-write-probe";
    std::error_code ec;
    auto folder_time = fs::last_write_time(folder, ec);
    bool had_time = !ec;
    errno = 0;
    bool ok = write_file(probe, "");
    std::string why = errno ? std::strerror(errno) : "the file could not be written";
    fs::remove(probe, ec);
    if (had_time) fs::last_write_time(folder, folder_time, ec);
    if (ok) return "";
    return "the drive folder " + folder.string() + " is not writable (" + why +
           "): the PC writes its files there; make it writable or choose another with --drive";
}

// Copies the data files (upper-case 8.3 names, as DOS shows them) that are
// not on the drive yet.
void install_data_files(const fs::path& data, const fs::path& target) {
    std::error_code ec;
    if (data.empty() || !fs::is_directory(data, ec)) return;
    for (const auto& e : fs::recursive_directory_iterator(data, ec)) {
        fs::path rel = fs::relative(e.path(), data, ec);
        fs::path dest = target;
        bool valid = true;
        for (const auto& part : rel) {
            std::string name = upper(part.string());
            valid = valid && sim::valid_83(name, false);
            dest /= name;
        }
        if (!valid) continue;
        if (rel.has_parent_path() == false && is_demo_file(upper(rel.string()))) dest = target.parent_path() / DEMO_DIR / upper(rel.string());
        if (e.is_directory(ec)) fs::create_directories(dest, ec);
        else if (e.is_regular_file(ec) && !fs::exists(dest, ec) && fs::copy_file(e.path(), dest, ec))
            fs::permissions(dest, fs::perms::owner_read | fs::perms::owner_write, ec);  // the copy takes the source's
    }
}

// Drives qmpc made before the demo had a folder of its own held it in C:\QM.
void move_old_demo(const fs::path& folder) {
    std::error_code ec;
    for (const char* name : {"TVDEMO.EXE", "TVDEMO.HLP"}) {
        fs::path old = folder / SYSTEM_DIR / name, now = folder / DEMO_DIR / name;
        if (fs::exists(old, ec) && !fs::exists(now, ec)) fs::rename(old, now, ec);
    }
}

// `mark`: the folder is qmpc's own (--fresh may empty it later); a folder of
// other files filled with --fill never is.
// Returns "" or the first file that could not be written.
std::string fill(const fs::path& folder, const fs::path& data, bool mark) {
    std::error_code ec;
    fs::create_directories(folder / SYSTEM_DIR, ec);
    fs::create_directories(folder / DOS_DIR, ec);
    fs::create_directories(folder / DEMO_DIR, ec);
    fs::create_directories(folder / WINDOWS_DIR, ec);
    std::string failed;
    auto put = [&](const fs::path& p, const std::string& bytes) {
        if (!write_if_missing(p, bytes) && failed.empty()) failed = p.string();
    };
    if (mark) put(folder / MARKER_FILE, "drive C: of qmpc\n");
    if (mark) move_old_demo(folder);
    put(folder / "COMMAND.COM", sim::program_file_bytes("COMMAND"));
    put(folder / DOS_DIR / "CHOICE.COM", sim::program_file_bytes("CHOICE"));
    put(folder / "AUTOEXEC.BAT", autoexec_text());
    for (const auto& name : sim::programs().names()) {
        if (is_shell_program(name) || is_windows_program(name) || is_release_program(name)) continue;
        fs::path dir = folder / (is_demo_file(name) ? DEMO_DIR : SYSTEM_DIR);
        put(dir / deliverable_file_name(name), sim::program_file_bytes(name));
    }
    install_data_files(data, folder / SYSTEM_DIR);
    put(folder / WINDOWS_DIR / "WIN.COM", sim::program_file_bytes("WIN"));
    put(folder / WINDOWS_DIR / "WIN.INI", win16::default_win_ini());
    return failed;
}

}  // namespace

fs::path data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "quillomark";
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::current_path();
    return base / ".local" / "share" / "quillomark";
}

fs::path default_drive_folder() { return data_home() / "drive-c"; }

fs::path find_data_folder(const fs::path& executable) {
    std::error_code ec;
    fs::path dir = executable.parent_path();
    for (const fs::path& p : {dir / "data" / "out", dir / ".." / "share" / "quillomark" / "data"})
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec);
    return {};
}

std::string autoexec_text() { return "@ECHO OFF\r\nPATH C:\\QM;C:\\DOS;C:\\DEMO;C:\\WINDOWS\r\n"; }

std::vector<std::string> deliverable_names() {
    std::vector<std::string> names;
    for (const auto& n : sim::programs().names())
        if (!is_shell_program(n) && !is_demo_file(n) && !is_windows_program(n) && !is_release_program(n))
            names.push_back(n);
    return names;
}

std::string deliverable_file_name(const std::string& name) {
    const win16::ModuleImage* image = win16::find_module_image(name);
    return name + (image && image->kind == win16::ModuleKind::library ? ".DLL" : ".EXE");
}

bool is_demo_file(const std::string& name) { return name.substr(0, name.find('.')) == "TVDEMO"; }

// What a folder of other files lacks to be drive C: of the system.
std::string missing_system(const fs::path& folder) {
    std::error_code ec;
    std::string missing;
    auto lacks = [&](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    if (!fs::exists(folder / "COMMAND.COM", ec)) lacks("C:\\COMMAND.COM");
    if (!fs::is_directory(folder / SYSTEM_DIR, ec)) lacks("C:\\QM");
    else if (!fs::exists(folder / SYSTEM_DIR / "QM_TSR.EXE", ec)) lacks("C:\\QM\\QM_TSR.EXE");
    return missing;
}

std::string prepare_drive(const DriveSetup& setup) {
    std::error_code ec;
    const fs::path& folder = setup.folder;
    if (folder.empty()) return "no drive folder given";
    bool exists = fs::exists(folder, ec);
    if (exists && !fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    bool ours = exists && fs::exists(folder / MARKER_FILE, ec);
    bool empty = !exists || folder_is_empty(folder);
    if (setup.fresh && !empty && !ours)
        return "--fresh refuses to empty " + folder.string() + ": qmpc did not make it (no " + MARKER_FILE + ")";
    if (!empty && !ours && !setup.fill) {
        std::string missing = missing_system(folder);
        if (!missing.empty())
            return folder.string() + " holds other files and not the system (it lacks " + missing +
                   "); use an empty or new folder for --drive, or add --fill to put the system's files into "
                   "this one (the files there are kept)";
        return not_writable_message(folder);
    }
    if (setup.fresh && !empty) {
        fs::remove_all(folder, ec);
        if (ec) return "cannot remove " + folder.string() + ": " + ec.message();
    }
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();
    if (std::string why = not_writable_message(folder); !why.empty()) return why;
    if (std::string failed = fill(folder, setup.data, empty || ours); !failed.empty())
        return "cannot write " + failed + ", which drive C: needs";
    return {};
}

DriveLock::~DriveLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DriveLock::take(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // nothing there yet to share
    struct stat now {}, held {};
    if (fd_ >= 0 && ::fstat(fd, &now) == 0 && ::fstat(fd_, &held) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
        ::close(fd);
        return true;  // the same folder, held already
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

}  // namespace app
