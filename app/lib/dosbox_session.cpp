#include "app/lib/dosbox_session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "sim/video/cp437.h"

extern char** environ;

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto START_LIMIT = 20s;
constexpr int START_ATTEMPTS = 3;
constexpr int KEY_DELAY_MS = 40;  // between keys: DOSBox reads its events once per emulated millisecond
constexpr size_t CELLS = 80 * 25 * 2;
constexpr size_t CELLS_AT = 4 + 2 + 1 + 2 + 4;
constexpr size_t DUMP_BYTES = CELLS_AT + CELLS + 2;

// Starts `argv` with `extra` added to the environment; stdout and stderr go
// to `log` (or stdout to `out_fd`). Returns the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra, const fs::path& log,
            int out_fd = -1) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    for (const auto& x : extra) env_strings.push_back(x);
    std::vector<char*> env, args;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string dos_config(const DosboxSetup& s) {
    std::string floppies;
    if (!s.floppy_a.empty()) floppies += "imgmount a \"" + s.floppy_a.string() + "\" -t floppy\n";
    // DOSBox keeps reporting the free space given for B: however much is
    // written there, which makes a disk that is too small for a file.
    if (!s.drive_b.empty())
        floppies += "mount b \"" + s.drive_b.string() + "\" -t floppy" +
                    (s.free_b_kb ? " -freesize " + std::to_string(s.free_b_kb) : "") + "\n";
    // A bare C: (a drive to install into) has no AUTOEXEC.BAT.
    return "[sdl]\noutput=surface\nautolock=false\n"
           "[dosbox]\nmemsize=16\n"
           "[render]\nframeskip=0\n"
           "[cpu]\ncore=normal\ncycles=fixed 60000\n"
           "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
           "[autoexec]\n@echo off\nmount c \"" + s.drive.string() + "\"\nmount d \"" + s.work.string() +
           "\"\n" + floppies + "D:\\SCRDUMP.EXE\nc:\nif exist C:\\AUTOEXEC.BAT call C:\\AUTOEXEC.BAT\ncls\n";
}

// Reads the display number Xvfb writes to the pipe.
std::string read_display(int fd) {
    std::string number;
    char c;
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        ssize_t n = read(fd, &c, 1);
        if (n == 1) {
            if (c == '\n') return number.empty() ? "" : ":" + number;
            number += c;
        } else if (n == 0) {
            break;
        }
    }
    return {};
}

// True once the X server of `display` (":N") accepts connections on its
// socket, false when `server` ended first or it took too long.
bool x_server_ready(const std::string& display, pid_t server) {
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    if (path.size() >= sizeof at.sun_path) return false;
    path.copy(at.sun_path, path.size());
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(server, nullptr, WNOHANG) == server) return false;
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        if (fd >= 0) close(fd);
        if (connected) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Xvfb picks a free display itself (-displayfd); sessions starting at the
// same moment pick one after the other, as parallel picks were seen to hand
// out a display whose server then ended.
class StartLock {
public:
    StartLock() : fd_(open("/tmp/qmdosbox.start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~StartLock() {
        if (fd_ >= 0) close(fd_);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_;
};

}  // namespace

DosboxSession::~DosboxSession() {
    stop(dosbox_);
    stop(xvfb_);
}

std::string DosboxSession::start(const DosboxSetup& setup) {
    setup_ = setup;
    std::error_code ec;
    fs::create_directories(setup.work, ec);
    fs::copy_file(setup.helper, setup.work / "SCRDUMP.EXE", fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + setup.helper.string() + ": " + ec.message();
    fs::path log = setup.work / "session.log";
    // On a busy host the private X server was once seen to go away just
    // after it answered (xdotool then found no display); a fresh start holds.
    std::string e;
    for (int attempt = 1; attempt <= START_ATTEMPTS; ++attempt) {
        fs::remove(setup.work / "SCREEN.BIN", ec);
        e = start_once(log);
        if (e.empty() || setup.window) return e;
        std::ofstream(log, std::ios::app) << "qmdosbox: start " << attempt << " failed: " << e << "\n";
        stop(dosbox_);
        stop(xvfb_);
    }
    return e;
}

std::string DosboxSession::start_once(const fs::path& log) {
    const DosboxSetup& setup = setup_;
    if (setup.window) {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) return "no DISPLAY for a window";
        display_ = d;
    } else {
        StartLock one_at_a_time;
        int fds[2];
        if (pipe(fds) != 0) return "cannot make a pipe";
        // No autorepeat: on a busy host a release can come late, and a repeat
        // the server made meanwhile would type the key again.
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                       "-r", "-ardelay", "30000"},
                      {}, log);
        close(fds[1]);
        if (xvfb_ < 0) {
            close(fds[0]);
            return "cannot start Xvfb (apt-get install xvfb)";
        }
        display_ = read_display(fds[0]);
        close(fds[0]);
        if (display_.empty() || !x_server_ready(display_, xvfb_)) return "Xvfb did not start (see " + log.string() + ")";
    }
    fs::path conf = setup.work / "dosbox.conf";
    std::ofstream(conf) << dos_config(setup);
    dosbox_ = spawn({"dosbox", "-conf", conf.string()},
                    {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "HOME=" + setup.work.string()}, log);
    if (dosbox_ < 0) return "cannot start dosbox (apt-get install dosbox)";
    std::string id;
    if (std::string e = xdotool({"search", "--sync", "--class", "dosbox"}, &id); !e.empty()) return e;
    window_id_ = id.substr(0, id.find('\n'));
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    DosboxScreen s;
    while (!screen(s)) {
        if (std::chrono::steady_clock::now() > until) return "DOSBox showed no screen (see " + log.string() + ")";
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

std::string DosboxSession::xdotool(const std::vector<std::string>& args, std::string* output) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    fs::path out = setup_.work / "xdotool.out";
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = spawn(argv, {"DISPLAY=" + display_}, setup_.work / "session.log", fd);
    close(fd);
    if (pid < 0) return "cannot start xdotool (apt-get install xdotool)";
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "xdotool " + args[0] + " failed";
    if (output) {
        std::ifstream in(out);
        output->assign(std::istreambuf_iterator<char>(in), {});
    }
    return {};
}

// The window keeps the focus once it has it (there is no window manager);
// on a busy host giving it takes a while, so it is asked for until it holds.
std::string DosboxSession::focus() {
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    std::string e;
    for (;;) {
        std::string focused;
        if (xdotool({"getwindowfocus"}, &focused).empty() && focused.substr(0, focused.find('\n')) == window_id_) return {};
        e = xdotool({"windowfocus", "--sync", window_id_});
        if (e.empty() || std::chrono::steady_clock::now() > until) return e;
        std::this_thread::sleep_for(100ms);
    }
}

std::string DosboxSession::press(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    if (std::string e = focus(); !e.empty()) return e;
    std::vector<std::string> args{"key", "--delay", std::to_string(KEY_DELAY_MS)};
    args.insert(args.end(), keys.begin(), keys.end());
    return xdotool(args);
}

std::string DosboxSession::hold(const std::vector<std::string>& keys, bool down) {
    if (std::string e = focus(); !e.empty()) return e;
    std::vector<std::string> args{down ? "keydown" : "keyup", "--delay", std::to_string(KEY_DELAY_MS)};
    args.insert(args.end(), keys.begin(), keys.end());
    return xdotool(args);
}

bool DosboxSession::screen(DosboxScreen& out) const {
    std::ifstream in(setup_.work / "SCREEN.BIN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() != DUMP_BYTES || bytes.compare(0, 4, "QMSD") != 0) return false;
    auto u16 = [&](size_t at) { return unsigned(uint8_t(bytes[at])) | (unsigned(uint8_t(bytes[at + 1])) << 8); };
    if (u16(4) != u16(DUMP_BYTES - 2)) return false;  // caught while being written
    out.sequence = u16(4);
    out.exit_code = uint8_t(bytes[6]);
    unsigned rows = uint8_t(bytes[7]), columns = uint8_t(bytes[8]);
    out.ticks = u16(9) | (uint32_t(u16(11)) << 16);
    if (rows == 0 || rows > 25) rows = 25;
    if (columns == 0 || columns > 80) columns = 80;
    out.rows.assign(rows, std::string());
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c) out.rows[r] += sim::cp437_to_utf8(uint8_t(bytes[CELLS_AT + 2 * (r * columns + c)]));
    return true;
}

std::string x_key_name(unsigned char make, bool extended) {
    static const char* const plain[0x59] = {
        "", "Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "minus", "equal", "BackSpace", "Tab",
        "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "bracketleft", "bracketright", "Return", "Control_L",
        "a", "s", "d", "f", "g", "h", "j", "k", "l", "semicolon", "apostrophe", "grave", "Shift_L", "backslash",
        "z", "x", "c", "v", "b", "n", "m", "comma", "period", "slash", "Shift_R", "KP_Multiply", "Alt_L", "space",
        "Caps_Lock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Num_Lock", "Scroll_Lock",
        "KP_Home", "KP_Up", "KP_Prior", "KP_Subtract", "KP_Left", "KP_Begin", "KP_Right", "KP_Add", "KP_End",
        "KP_Down", "KP_Next", "KP_Insert", "KP_Delete", "", "", "less", "F11", "F12"};
    if (extended) {
        switch (make) {
            case 0x1C: return "KP_Enter";
            case 0x1D: return "Control_R";
            case 0x35: return "KP_Divide";
            case 0x37: return "Print";
            case 0x38: return "Alt_R";
            case 0x47: return "Home";
            case 0x48: return "Up";
            case 0x49: return "Prior";
            case 0x4B: return "Left";
            case 0x4D: return "Right";
            case 0x4F: return "End";
            case 0x50: return "Down";
            case 0x51: return "Next";
            case 0x52: return "Insert";
            case 0x53: return "Delete";
            default: return {};
        }
    }
    return make < 0x59 ? plain[make] : "";
}

}  // namespace app
