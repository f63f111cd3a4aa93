/*
 * Sets up and drives a Wine session through files shared with a launcher program. start brings up
 * the X server, the prefix, the copied files and the launcher, in that order, as each needs the
 * one before. After that command is the one way to the launcher: it writes a numbered request and
 * polls the log for the matching answer. screen builds on command, focus_active on screen, and
 * press on focus_active before it hands the keys to xdotool. The destructor ends the launcher
 * first and the X server last.
 */
#include "app/lib/wine_session.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>

#include "app/lib/x_session.h"

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto BOOT_LIMIT = 120s;    // wineboot on a loaded machine
constexpr auto ANSWER_LIMIT = 30s;   // the launcher polls every 100 ms
constexpr auto POLL = 50ms;
constexpr int KEY_DELAY_MS = 80;

// The empty override turns off mscoree and mshtml, so that making a prefix does not stop at Wine's
// offers to install Mono and Gecko.
std::vector<std::string> wine_environment(const fs::path& prefix, const std::string& display) {
    const char* debug = std::getenv("QMWINE_DEBUG");  // Wine's channels for the session log, e.g. +relay
    return {"WINEPREFIX=" + prefix.string(), "DISPLAY=" + display, std::string("WINEDEBUG=") + (debug ? debug : "-all"),
            "WINEDLLOVERRIDES=mscoree,mshtml="};
}

// True also means that the child has been reaped: its pid may then be given to another process and
// must not be signalled any more.
bool wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    for (auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(POLL))
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    return false;
}

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The files may have DOS line ends; with the '\r' left on, "ready" or "done 1" would not
        // compare equal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

WineSession::~WineSession() {
    if (launcher_ > 0) {
        command("quit");
        if (!wait_for_exit(launcher_, 10s)) stop_process(launcher_);
        launcher_ = -1;
    }
    // wineserver ends by itself once the session's last process has gone.
    stop_process(xvfb_);
}

std::string WineSession::start(const WineSetup& setup) {
    setup_ = setup;
    std::error_code ec;
    fs::create_directories(setup.work, ec);
    fs::path log = setup.work / "session.log";
    // No autorepeat, as for DOSBox: a release that comes late must not type a key again.
    if (std::string e = start_xvfb("1024x768x24", log, xvfb_, display_, {"-r", "-ardelay", "30000", "-noreset"}); !e.empty())
        return e;
    auto env = wine_environment(setup.prefix, display_);
    // drive_c is the sign of a finished prefix; a later start with the same prefix skips the slow
    // wineboot.
    if (!fs::exists(setup.prefix / "drive_c", ec)) {
        pid_t boot = spawn_process({"wineboot", "-i"}, env, log);
        if (boot < 0) return "cannot start wineboot (apt-get install wine wine32:i386)";
        if (!wait_for_exit(boot, BOOT_LIMIT)) return "wineboot did not finish (see " + log.string() + ")";
    }
    fs::path c = drive_c();
    fs::create_directories(c / "QM", ec);
    fs::create_directories(c / "RW", ec);
    constexpr auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    // Copied at every start, over what is there, so that a reused prefix runs the programs as they
    // are now.
    fs::copy(setup.source, c, copy, ec);
    if (ec) return "cannot copy " + setup.source.string() + ": " + ec.message();
    fs::copy(setup.helper, c / "RW", copy, ec);
    if (ec) return "cannot copy " + setup.helper.string() + ": " + ec.message();
    // A log left from an earlier session would already hold "ready" and, as the numbers start
    // again at 1, "done 1": both would be taken for answers of the new launcher.
    for (const char* f : {"NEXT.CMD", "LOG.TXT", "SCREEN.TXT"}) fs::remove(c / "RW" / f, ec);
    // The launcher's current folder is C:\QM, where WinExec finds the programs.
    std::string qm = (c / "QM").string();
    // The folder is passed as $0, so blanks in it need no quoting in the script. exec puts wine in
    // the shell's place under the same pid, which waitpid and stop_process then act on. The
    // backslashes are halved twice, by C++ and by the shell, which leaves C:\RW\RUNWIN.EXE.
    launcher_ = spawn_process({"sh", "-c", "cd \"$0\" && exec wine C:\\\\RW\\\\RUNWIN.EXE", qm}, env, log);
    if (launcher_ < 0) return "cannot start wine";
    for (auto until = Clock::now() + BOOT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        auto lines = read_lines(c / "RW" / "LOG.TXT");
        if (!lines.empty() && lines[0] == "ready") return {};
        if (waitpid(launcher_, nullptr, WNOHANG) == launcher_) {
            launcher_ = -1;
            return "the launcher ended at once (see " + log.string() + ")";
        }
    }
    return "the launcher did not start (see " + log.string() + ")";
}

std::string WineSession::command(const std::string& text) {
    if (launcher_ < 0) return "the launcher is not running";
    fs::path rw = drive_c() / "RW";
    // The number ties the answer to its request: "7 screen" is done when the log has "done 7", so
    // a late "done 6" is not mistaken for it.
    std::string number = std::to_string(++sequence_);
    {
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the rename.
        std::ofstream(rw / "CMD.TMP") << number << ' ' << text << "\r\n";
    }
    std::error_code ec;
    fs::rename(rw / "CMD.TMP", rw / "NEXT.CMD", ec);  // the launcher sees it whole
    if (ec) return "cannot write the command: " + ec.message();
    std::string done = "done " + number;
    for (auto until = Clock::now() + ANSWER_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        for (const auto& line : log())
            if (line == done) return {};
        // Looked at after the log, so an answer written just before the launcher ended still
        // counts.
        if (waitpid(launcher_, nullptr, WNOHANG) == launcher_) {
            launcher_ = -1;
            return "the launcher ended";
        }
    }
    return "the launcher did not answer " + text;
}

std::vector<std::string> WineSession::log() const { return read_lines(drive_c() / "RW" / "LOG.TXT"); }

std::string WineSession::screen(std::vector<std::string>& lines) {
    // SCREEN.TXT is read after the answer has come; before that it may hold the previous picture.
    if (std::string e = command("screen"); !e.empty()) return e;
    lines = read_lines(drive_c() / "RW" / "SCREEN.TXT");
    // Success promises at least one line, which lets callers use lines[0] unchecked.
    return lines.empty() ? "no screen" : "";
}

// Keys typed while a window appears are lost: wait until the launcher sees
// a window, then give the X focus to the one that has the activation, or
// (when Wine gives none the activation, as to a task's first window when no
// window manager runs) to the topmost one, clicked into first so that Wine
// activates it.
std::string WineSession::focus_active() {
    std::string title;
    bool activate = false;
    for (auto until = Clock::now() + ANSWER_LIMIT; title.empty() && Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        std::vector<std::string> lines;
        if (std::string e = screen(lines); !e.empty()) return e;
        const std::string active = "active: ";
        // "active: " with nothing after it means that no window has the activation; title then
        // stays empty for the search below.
        if (lines[0].rfind(active, 0) == 0 && lines[0].size() > active.size()) title = lines[0].substr(active.size());
        // A line that does not begin with a blank is taken for a window's title, and the first one
        // is used.
        for (size_t i = 1; title.empty() && i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] != ' ') title = lines[i], activate = true;
    }
    if (title.empty()) return "no window to type into";
    std::string ids;
    // The name is a pattern to xdotool; the anchors keep "Editor" from also finding "Editor -
    // A.TXT".
    if (std::string e = run_xdotool(display_, setup_.work, {"search", "--name", "^" + title + "$"}, &ids); !e.empty())
        return "no X window named " + title;
    std::string id = ids.substr(0, ids.find('\n'));
    if (activate) {
        if (std::string e = run_xdotool(display_, setup_.work, {"mousemove", "--window", id, "20", "30"}); !e.empty()) return e;
        if (std::string e = run_xdotool(display_, setup_.work, {"click", "1"}); !e.empty()) return e;
    }
    // --sync waits until the focus has changed, so that the keys sent next reach this window.
    return run_xdotool(display_, setup_.work, {"windowfocus", "--sync", id});
}

std::string WineSession::press(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    if (std::string e = focus_active(); !e.empty()) return e;
    // All keys go into one call, which presses them in order with the delay between them.
    std::vector<std::string> args{"key", "--delay", std::to_string(KEY_DELAY_MS)};
    args.insert(args.end(), keys.begin(), keys.end());
    return run_xdotool(display_, setup_.work, args);
}

}  // namespace app
