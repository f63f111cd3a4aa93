// qmdosbox: runs a scenario script on the real DOS programs in DOSBox, under
// a private X server; the real-DOS counterpart of qmpc --script.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "app/lib/script_words.h"
#include "app/lib/dosbox_script.h"
#include "app/lib/dosbox_session.h"
#include "app/lib/qmpc_drive.h"

namespace {

namespace fs = std::filesystem;

// Prepares a host folder as drive C:, starts a DOSBox session on it and plays one script through a
// runner, whose result becomes the exit code. Options carries the paths from parse through
// prepare_drive, which must succeed before the session starts, and then into the session. The log
// and screen file live in a temporary work folder, deleted after a run with status 0 and kept when
// the status is 1. MARKER names the file prepare_drive leaves in a folder it has filled, and
// --fresh looks for it before deleting anything.
constexpr char MARKER[] = "REALDOS.DRV";

struct Options {
    // An empty path means the option was not given. main then fills in source and drive; helper
    // has no option and is set from the program's own folder.
    fs::path drive, source, helper, floppy_a, drive_b;
    unsigned free_b_kb = 0;
    std::string script;
    bool fresh = false;
    bool window = false;
};

void print_help() {
    std::cout << "Usage: qmdosbox [--drive DIR] [--fresh] [--window] [--source DIR] [--floppy IMG]\n"
                 "                [--drive-b DIR [--free-b KB]] --script FILE\n"
                 "\n"
                 "Runs the scenario FILE (- for standard input; the commands of qmpc --script)\n"
                 "on the real DOS programs in DOSBox, headless under Xvfb (--window: on $DISPLAY).\n"
                 "  --drive DIR   drive C: (default: $XDG_DATA_HOME or ~/.local/share, then quillomark/realdos-c)\n"
                 "  --fresh       empty it first (only a folder holding " << MARKER << " or an empty one)\n"
                 "  --source DIR  the built drive folder to copy from (default: realdos/drive\n"
                 "                next to this program)\n"
                 "  --floppy IMG  a floppy image as A:; drive C: then gets no system (a bare\n"
                 "                C: on an empty folder, to install into)\n"
                 "  --drive-b DIR a folder as floppy drive B:; --free-b KB: the free space\n"
                 "                DOSBox says it has, however much is written\n"
                 "Exit 0 when every expectation held, else 1 with a message naming the line.\n";
}

// Returns 0 to run, 1 for --help and -1 for a usage error. --help returns at once, so arguments
// after it are not looked at.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](fs::path& p) { return i + 1 < argc ? (p = argv[++i], true) : false; };
        if (a == "--drive") { if (!value(o.drive)) return -1; }
        else if (a == "--source") { if (!value(o.source)) return -1; }
        else if (a == "--floppy") { if (!value(o.floppy_a)) return -1; }
        else if (a == "--drive-b") { if (!value(o.drive_b)) return -1; }
        else if (a == "--free-b" && i + 1 < argc) o.free_b_kb = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--script" && i + 1 < argc) o.script = argv[++i];
        else if (a == "--fresh") o.fresh = true;
        else if (a == "--window") o.window = true;
        else if (a == "--help") return 1;
        else return -1;
    }
    return o.script.empty() ? -1 : 0;
}

std::string prepare_drive(const Options& o) {
    std::error_code ec;
    bool exists = fs::exists(o.drive, ec);
    if (o.fresh && exists && !fs::is_empty(o.drive, ec)) {
        if (!fs::exists(o.drive / MARKER, ec)) return "--fresh refuses to empty " + o.drive.string() + ": no " + MARKER;
        // Removes the folder itself as well, so the creation below has to come after it.
        fs::remove_all(o.drive, ec);
    }
    fs::create_directories(o.drive, ec);
    if (ec) return "cannot create " + o.drive.string();
    if (!o.floppy_a.empty() && !fs::is_regular_file(o.floppy_a, ec)) return "no floppy image " + o.floppy_a.string();
    if (!o.drive_b.empty() && !fs::is_directory(o.drive_b, ec)) return "no folder " + o.drive_b.string();
    // With a floppy image C: gets neither the system nor the marker, so a folder that never had a
    // marker is refused by --fresh once something is installed in it.
    if (!o.floppy_a.empty()) return {};
    // Files already there are kept, so changes from earlier runs survive and just the missing
    // files are added.
    fs::copy(o.source, o.drive, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) return "cannot copy " + o.source.string() + ": " + ec.message();
    std::ofstream(o.drive / MARKER) << "drive C: of qmdosbox\n";
    return {};
}

// An option that was not given stays an empty path instead of being resolved against the current
// folder.
fs::path absolute_or_none(const fs::path& p) {
    std::error_code ec;
    return p.empty() ? p : fs::absolute(p, ec);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    int parsed = parse(argc, argv, o);
    if (parsed != 0) {
        print_help();
        return parsed > 0 ? 0 : 2;
    }
    fs::path here = fs::weakly_canonical(fs::path(argv[0])).parent_path();
    if (o.source.empty()) o.source = here / "realdos" / "drive";
    o.helper = here / "realdos" / "helper" / "SCRDUMP.EXE";
    if (o.drive.empty()) o.drive = app::data_home() / "realdos-c";
    if (std::string e = prepare_drive(o); !e.empty()) {
        std::cerr << "qmdosbox: " << e << '\n';
        return 2;
    }
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char work_template[] = "/tmp/qmdosbox.XXXXXX";
    if (!mkdtemp(work_template)) return 2;
    fs::path work = work_template;
    int status = 1;
    {
        // The session lives in this block so that it is destroyed before the work folder is
        // removed below.
        app::DosboxSession session;
        std::string e = session.start({o.drive, o.helper, work, o.window, absolute_or_none(o.floppy_a),
                                       absolute_or_none(o.drive_b), o.free_b_kb});
        if (!e.empty()) {
            std::cerr << "qmdosbox: " << e << '\n';
            return 2;
        }
        app::DosboxScriptRunner runner(session, o.drive, std::cout);
        status = app::run_script_file(runner, o.script, "qmdosbox", std::cin, std::cerr);
        if (status == 2) return 2;
    }
    std::error_code ec;
    if (status == 0) fs::remove_all(work, ec);
    else std::cerr << "qmdosbox: DOSBox's log and screen file are in " << work.string() << '\n';
    return status;
}
