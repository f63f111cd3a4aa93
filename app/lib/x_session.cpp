/*
 * Starts and stops child processes, brings up a private Xvfb, and turns keys into the names
 * xdotool takes. start_xvfb spawns the server, learns its display number through a pipe and then
 * waits until its socket takes connections, all under a lock shared between processes. run_xdotool
 * spawns one call for such a display and waits for its end. The key functions touch no process:
 * text or a chord becomes make codes, and x_key_name turns those into X names. A pid from
 * spawn_process belongs to the caller, who must wait for it or pass it to stop_process.
 */
#include "app/lib/x_session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "sim/keyboard/input.h"
#include "sim/keyboard/keychord.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto START_LIMIT = 20s;

// Reads the display number Xvfb writes to the pipe.
std::string read_display(int fd) {
    std::string number;
    char c;
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        ssize_t n = read(fd, &c, 1);
        if (n == 1) {
            // The number counts as complete at the newline: "99\n" becomes ":99", while digits cut
            // short by an early end give the empty string.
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
    // One byte must remain for the closing zero, which the zeroed structure supplies. Display
    // ":99" gives /tmp/.X11-unix/X99.
    if (path.size() >= sizeof at.sun_path) return false;
    path.copy(at.sun_path, path.size());
    auto until = std::chrono::steady_clock::now() + START_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(server, nullptr, WNOHANG) == server) return false;
        // Each try takes a new socket, since POSIX leaves the state of one open after a failed
        // connect.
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
    // O_CLOEXEC matters here: the lock lasts as long as a descriptor of this open file exists, so
    // an Xvfb that inherited it would hold off other sessions for its whole life.
    StartLock() : fd_(open("/tmp/qmdosbox.start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~StartLock() {
        // Closing the descriptor gives the lock back; the file itself stays for the next session.
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_;
};

}  // namespace

// Starts `argv` with `extra` added to the environment; stdout and stderr go
// to `log` (or stdout to `out_fd`). Returns the pid or -1.
pid_t spawn_process(const std::vector<std::string>& argv, const std::vector<std::string>& extra, const fs::path& log,
            int out_fd) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    for (const auto& x : extra) env_strings.push_back(x);
    // The pointers are taken after the last string has been added, as a growing vector moves its
    // strings and would leave them dangling. Both string vectors must live until the spawn call
    // has returned.
    std::vector<char*> env, args;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads standard input gets end of file at once and takes nothing from the
    // caller's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    // posix_spawnp looks args[0] up in PATH and returns its error number directly; pid is used
    // when that is 0.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void stop_process(pid_t& pid) {
    // Guards more than a process that was not started: kill with -1 would signal every process the
    // user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // 50 rounds of 20 ms give the process about a second to end by itself before it is killed.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    // May block, as a killed process ends soon; without this wait it would remain as a zombie.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string start_xvfb(const std::string& screen, const fs::path& log, pid_t& server, std::string& display,
                       const std::vector<std::string>& options) {
    // Held until the function returns, so the next session picks its display after this server
    // takes connections or has failed to.
    StartLock one_at_a_time;
    int fds[2];
    // The pipe is made without close-on-exec because Xvfb must inherit the write end, whose number
    // it gets as an argument.
    if (pipe(fds) != 0) return "cannot make a pipe";
    std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
    argv.insert(argv.end(), options.begin(), options.end());
    server = spawn_process(argv, {}, log);
    close(fds[1]);
    if (server < 0) {
        close(fds[0]);
        return "cannot start Xvfb (apt-get install xvfb)";
    }
    display = read_display(fds[0]);
    close(fds[0]);
    // The number alone is not enough: a client started now also needs a server that accepts it.
    if (display.empty() || !x_server_ready(display, server)) return "Xvfb did not start (see " + log.string() + ")";
    return {};
}

std::string run_xdotool(const std::string& display, const fs::path& work, const std::vector<std::string>& args,
                        std::string* output) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    fs::path out = work / "xdotool.out";
    // Emptied at each call, so that output holds what this call printed. The calls share the file
    // and must run one after the other.
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = spawn_process(argv, {"DISPLAY=" + display}, work / "session.log", fd);
    close(fd);
    if (pid < 0) return "cannot start xdotool (apt-get install xdotool)";
    int status = 0;
    // There is no time limit here. An end by a signal counts as failure, like a nonzero exit
    // status. args must not be empty, as its first word goes into the message.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "xdotool " + args[0] + " failed";
    if (output) {
        std::ifstream in(out);
        output->assign(std::istreambuf_iterator<char>(in), {});
    }
    return {};
}

std::string x_key_name(unsigned char make, bool extended) {
    // The index is the make code: 0x1E is "a", 0x39 "space" and the last, 0x58, "F12". An empty
    // name marks a code without a key, and an entry added or dropped shifts all that follow.
    static const char* const plain[0x59] = {
        "", "Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "minus", "equal", "BackSpace", "Tab",
        "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "bracketleft", "bracketright", "Return", "Control_L",
        "a", "s", "d", "f", "g", "h", "j", "k", "l", "semicolon", "apostrophe", "grave", "Shift_L", "backslash",
        "z", "x", "c", "v", "b", "n", "m", "comma", "period", "slash", "Shift_R", "KP_Multiply", "Alt_L", "space",
        "Caps_Lock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Num_Lock", "Scroll_Lock",
        "KP_Home", "KP_Up", "KP_Prior", "KP_Subtract", "KP_Left", "KP_Begin", "KP_Right", "KP_Add", "KP_End",
        "KP_Down", "KP_Next", "KP_Insert", "KP_Delete", "", "", "less", "F11", "F12"};
    // The same code means another key when extended: 0x48 is "KP_Up" on the keypad but "Up" with
    // the flag set, so this case must not fall through to the table.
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

std::string x_chord_name(const sim::KeyChord& chord) {
    std::string name;
    for (int i = 0; i < chord.count; ++i) {
        const sim::KeyCode& k = chord.keys[i];
        std::string one = k.special == sim::KeyCode::PAUSE ? "Pause"
                          : k.special == sim::KeyCode::PRINT_SCREEN ? "Print"
                                                                    : x_key_name(k.make, k.extended);
        // One key without a name voids the whole chord; pressing just the rest of it would be a
        // different key.
        if (one.empty()) return {};
        // Left Alt (0x38) with F4 (0x3E) becomes "Alt_L+F4".
        name += (name.empty() ? "" : "+") + one;
    }
    return name;
}

std::string x_keys_for_text(std::string_view text, std::vector<std::string>& keys) {
    keys.clear();
    for (char c : text) {
        uint8_t make = 0;
        bool shift = false;
        if (!sim::key_for_char(c, make, shift)) return "cannot type \"" + std::string(text) + "\" (a character without a key)";
        // The table has unshifted names, so Shift is added as a key of its own: "A" on make code
        // 0x1E becomes "shift+a". On a failure keys holds the characters before the bad one.
        keys.push_back((shift ? "shift+" : "") + x_key_name(make, false));
    }
    return {};
}

std::string x_key_for_chord(std::string_view chord_text, std::string& name) {
    sim::KeyChord chord;
    std::string error;
    // Zero means that the text was understood; on any other value the parser's message is passed
    // on.
    if (sim::parse_key_spec(chord_text, chord, &error) != 0) return "bad key \"" + std::string(chord_text) + "\": " + error;
    name = x_chord_name(chord);
    // A chord can be well formed and still have no X name, which gets a message of its own.
    if (name.empty()) return "no X key for \"" + std::string(chord_text) + "\"";
    return {};
}

}  // namespace app
