#include "app/lib/dosbox_session.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/lib/x_session.h"
#include "sim/video/cp437.h"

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

}  // namespace

DosboxSession::~DosboxSession() {
    stop_process(dosbox_);
    stop_process(xvfb_);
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
        stop_process(dosbox_);
        stop_process(xvfb_);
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
        // No autorepeat: on a busy host a release can come late, and a repeat
        // the server made meanwhile would type the key again.
        if (std::string e = start_xvfb("800x600x24", log, xvfb_, display_, {"-r", "-ardelay", "30000", "-noreset"}); !e.empty())
            return e;
    }
    fs::path conf = setup.work / "dosbox.conf";
    std::ofstream(conf) << dos_config(setup);
    dosbox_ = spawn_process({"dosbox", "-conf", conf.string()},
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
    return run_xdotool(display_, setup_.work, args, output);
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

}  // namespace app
