// The real Windows programs in Wine's 16-bit Windows under a private X
// server (Xvfb): a Wine prefix made once and reused, the programs in its
// C:\QM, and the launcher RUNWIN inside the session, which starts programs
// with WinExec, notes how they end, and writes what the windows show. It is
// given one command at a time in C:\RW\NEXT.CMD and answers in C:\RW\LOG.TXT.
#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace app {

struct WineSetup {
    std::filesystem::path prefix;  // the Wine prefix (made when it has no drive_c)
    std::filesystem::path source;  // the built drive folder: its files go to C:
    std::filesystem::path helper;  // the launcher RUNWIN.EXE and the probes: to C:\RW
    std::filesystem::path work;    // logs
};

class WineSession {
public:
    WineSession() = default;
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;
    ~WineSession();

    // Xvfb, the prefix, the files, and the launcher; "" or why not.
    std::string start(const WineSetup& setup);
    // Sends the launcher one command ("run CMDLINE", "screen") and waits until
    // it is done; "" or why not.
    std::string command(const std::string& text);
    // The launcher's log lines so far.
    std::vector<std::string> log() const;
    // The windows' text, the first line naming the active window ("active: TITLE").
    std::string screen(std::vector<std::string>& lines);
    // xdotool key names, pressed in turn into the window that has the
    // activation; "" or why not (no window yet is a reason).
    std::string press(const std::vector<std::string>& keys);
    std::filesystem::path drive_c() const { return setup_.prefix / "drive_c"; }

private:
    std::string focus_active();

    WineSetup setup_;
    std::string display_;
    pid_t xvfb_ = -1;
    pid_t launcher_ = -1;
    unsigned sequence_ = 0;
};

}  // namespace app
