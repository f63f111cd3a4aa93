// DOSBox under a private X server (Xvfb), typed on with xdotool and read
// through the resident screen reader SCRDUMP, which writes the text screen and
// the last exit code to drive D: (a work folder of the session).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace app {

struct DosboxSetup {
    std::filesystem::path drive;   // mounted as C:
    std::filesystem::path helper;  // SCRDUMP.EXE
    std::filesystem::path work;    // mounted as D:; the screen file lands here
    bool window = false;           // on the caller's display instead of a private Xvfb
    std::filesystem::path floppy_a;  // a floppy image mounted as A:, or none
    std::filesystem::path drive_b;   // a folder mounted as B:, or none
    unsigned free_b_kb = 0;          // the free space DOSBox says B: has (0: the folder's own)
};

// One screen as SCRDUMP wrote it.
struct DosboxScreen {
    unsigned sequence = 0;
    int exit_code = 0;
    uint32_t ticks = 0;             // the BIOS tick count when it was written: the PC's own clock
    std::vector<std::string> rows;  // characters only, as UTF-8
};

class DosboxSession {
public:
    DosboxSession() = default;
    DosboxSession(const DosboxSession&) = delete;
    DosboxSession& operator=(const DosboxSession&) = delete;
    ~DosboxSession();

    // Starts the X server (unless `window`) and DOSBox, and waits for the first
    // screen. Returns "" or why it failed.
    std::string start(const DosboxSetup& setup);
    // xdotool key names ("shift+a", "Return"), pressed and released in turn.
    std::string press(const std::vector<std::string>& keys);
    // Only down or only up, for raw scan codes.
    std::string hold(const std::vector<std::string>& keys, bool down);
    // The newest complete screen file; false while there is none.
    bool screen(DosboxScreen& out) const;

private:
    std::string xdotool(const std::vector<std::string>& args, std::string* output = nullptr);
    std::string focus();
    std::string start_once(const std::filesystem::path& log);

    std::string display_;
    std::string window_id_;
    pid_t xvfb_ = -1;
    pid_t dosbox_ = -1;
    DosboxSetup setup_;
};

}  // namespace app
