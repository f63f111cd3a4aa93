// qmpc: the virtual PC with the system installed, in a terminal or running a
// scenario script.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/lib/qmpc_clock.h"
#include "app/lib/qmpc_drive.h"
#include "app/lib/qmpc_interactive.h"
#include "app/lib/qmpc_script.h"
#include "app/lib/qmpc_session.h"
#include "app/lib/qmpc_terminal.h"

namespace {

namespace fs = std::filesystem;

// Starts the virtual PC on a host folder and hands it either to a script runner or to the
// interactive terminal. parse_options fills Options, and main settles everything that can fail
// without touching the drive first: usage, help, version, terminal and script file. After that it
// sets the umask, locks the folder, prepares it, and opens a Session on it, whose clock is set
// before the shell starts. The lock must be held while the drive is prepared and used. Problems
// met before the PC runs give exit code 2; afterwards the script or the terminal session decides.
struct Options {
    fs::path drive;
    bool fresh = false;
    bool fill = false;
    bool help = false;
    bool version = false;
    bool script = false;
    std::string script_file;
    std::optional<sim::DosDateTime> clock;  // else the host's local time
};

// The default folder, the marker's name and the command and script help are inserted from the code
// that defines them, so those parts follow changes there; the rest of the text has to be kept in
// step by hand.
void print_help() {
    std::cout << "Usage: qmpc [--drive DIR] [--fresh | --fill] [--clock YYYY-MM-DDTHH:MM] [--script FILE]\n"
                 "\n"
                 "Starts a virtual PC with Quillomark installed and a DOS command prompt.\n"
                 "\n"
                 "  --drive DIR     use the host folder DIR as drive C: (default: "
              << app::default_drive_folder().string()
              << ")\n"
                 "  --fresh         empty the drive folder and fill it anew; only a folder\n"
                 "                  qmpc made itself (it holds "
              << app::MARKER_FILE
              << ") or an empty one\n"
                 "  --fill          add the system's files to a folder that holds other\n"
                 "                  files (they are kept); without it such a folder is used\n"
                 "                  only when it holds the system already\n"
                 "  --clock YYYY-MM-DDTHH:MM\n"
                 "                  the date and time the PC starts with (default: the\n"
                 "                  host's clock); files written get that date on the host\n"
                 "  --script FILE   run the scenario FILE (- for standard input) without a\n"
                 "                  terminal; exit 0 when every expectation held, else 1\n"
                 "                  with a message naming the failing line\n"
                 "  --help          this text\n"
                 "  --version       the version of qmpc\n"
                 "\n"
                 "Drive C: is created and filled the first time it is used (a folder that does\n"
                 "not exist or is empty):\n"
                 "  C:\\COMMAND.COM  the command shell (CD DIR TYPE DEL COPY REN MD RD SET PATH\n"
                 "                  PROMPT ECHO CLS PAUSE EXIT IF GOTO CALL SHIFT, batch files,\n"
                 "                  > >> < redirection)\n"
                 "  C:\\AUTOEXEC.BAT run at start; puts C:\\QM, C:\\DOS, C:\\DEMO and C:\\WINDOWS on\n"
                 "                  PATH\n"
                 "  C:\\QM           a program file for each program of the system and every\n"
                 "                  data file built from data/\n"
                 "  C:\\DOS          CHOICE.COM, which sets ERRORLEVEL from a key for batch files\n"
                 "  C:\\DEMO         TVDEMO, the demo of the text-mode kit, and its help file\n"
                 "  C:\\WINDOWS      WIN.COM and WIN.INI: WIN starts a Windows session (WIN /S in\n"
                 "                  standard mode; WIN PROGRAM starts PROGRAM in it) with a\n"
                 "                  launcher and QM_WIN, the Windows-side controller; Tab\n"
                 "                  reaches its Run line, Alt+Tab the next window, Alt+F4 and\n"
                 "                  Enter on the launcher end the session\n"
                 "The data files come from data/out next to the qmpc program (the build tree),\n"
                 "or from ../share/quillomark/data beside it (an installed qmpc).\n"
                 "Later runs add program and data files that are missing and keep the rest.\n"
                 "\n"
                 "In a terminal the PC's screen is drawn full screen (code page 437 as Unicode,\n"
                 "the 16 colours, blink), keys become scan codes, the terminal's mouse moves and\n"
                 "clicks the PC's mouse, and virtual time runs with the wall clock. qmpc ends\n"
                 "when the shell ends (EXIT) or with quit.\n"
                 "\n"
              << app::command_line_help() << "\n"
              << "A script starts with the shell at its prompt, after AUTOEXEC.BAT.\n"
              << app::script_help();
}

// Returns false with a message in error. The whole line is read even after --help or --version, so
// a mistake later on the line is reported instead of the help.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument, whatever it looks like, as the value: in "--script --fresh" the
        // file name is "--fresh".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return error = std::string(a) + " needs a value", false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fresh") o.fresh = true;
        else if (a == "--fill") o.fill = true;
        else if (a == "--clock") {
            if (!value(v)) return false;
            o.clock = app::parse_clock(v);
            // parse_clock gives no value for text it does not accept, and the clock must not stay
            // empty here, since main would then quietly use the host's time.
            if (!o.clock) return error = "--clock needs a date and time YYYY-MM-DDTHH:MM from 1980 to 2099, not " + v, false;
        }
        else if (a == "--drive") {
            if (!value(v)) return false;
            // An empty name would fall back to the default folder, which --fresh empties.
            if (v.empty()) return error = "--drive needs a folder name", false;
            o.drive = v;
        } else if (a == "--script") {
            if (!value(o.script_file)) return false;
            // A separate flag, so script mode holds even when the file name given is empty; that
            // then fails as an unreadable file.
            o.script = true;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    // Checked after the loop, so it works for either order of the two options.
    if (o.fresh && o.fill) return error = "--fresh and --fill do not go together", false;
    return true;
}

// The link in /proc names the running program's real file even when it was started through PATH or
// a symbolic link. main searches for the data folder from this path. argv[0], made absolute,
// serves when the link cannot be read.
fs::path executable_path(const char* argv0) {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::absolute(argv0, ec) : p;
}

// The file has already been opened by main, before the drive was touched; for "-" it is unused and
// standard input is read. The runner's result is returned as the exit code.
int run_script(app::Session& session, const Options& o, std::ifstream& file) {
    app::ScriptRunner runner(session.pc(), std::cout);
    if (o.script_file == "-") return runner.run_script(std::cin, "-", std::cerr);
    return runner.run_script(file, o.script_file, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        std::cerr << "qmpc: " << error << " (qmpc --help explains the options)\n";
        return 2;
    }
    // Help and version come before the terminal check, so their output can be piped or redirected.
    if (o.help) {
        print_help();
        return 0;
    }
    if (o.version) {
        std::cout << "qmpc " << QM_VERSION << "\n";
        return 0;
    }
    // Nothing is written to the drive when qmpc cannot run at all.
    if (!o.script && !app::Terminal::available()) {
        std::cerr << "qmpc: standard input and output must be a terminal (or use --script FILE)\n";
        return 2;
    }
    // A script that cannot be read is reported before the drive is touched.
    std::ifstream script_file;
    if (o.script && o.script_file != "-") {
        std::error_code ec;
        // On Linux a folder can be opened as an input stream and fails just when it is read, so it
        // is ruled out first. The stream then stays closed, and the test below reports it.
        if (!fs::is_directory(o.script_file, ec)) script_file.open(o.script_file);
        if (!script_file.is_open() || !script_file) {
            std::cerr << "qmpc: cannot read " << o.script_file << "\n";
            return 2;
        }
    }
    // What the virtual PC writes (the user file with its scrambled passwords
    // among it) is for the owner of the drive folder only.
    ::umask(077);
    app::register_qmpc_programs();
    // An empty drive means that no --drive was given, as parse_options refuses an empty name.
    app::DriveSetup setup{o.drive.empty() ? app::default_drive_folder() : o.drive,
                          app::find_data_folder(executable_path(argv[0])), o.fresh, o.fill};
    // Declared before the session, so it is destroyed after it and the folder stays locked until
    // the session is gone.
    app::DriveLock lock;
    auto in_use = [&] {
        std::cerr << "qmpc: another qmpc is running on " << setup.folder.string()
                  << " (both would write its files): leave that one first, or choose another drive with --drive\n";
        return 2;
    };
    // Taken before prepare_drive, so that --fresh cannot empty a folder another qmpc is using.
    if (!lock.take(setup.folder)) return in_use();
    if (std::string why = app::prepare_drive(setup); !why.empty()) {
        std::cerr << "qmpc: " << why << "\n";
        return 2;
    }
    if (!lock.take(setup.folder)) return in_use();  // the folder --fresh made anew
    app::Session session(setup.folder);
    // The clock is set before the shell starts, so AUTOEXEC.BAT and whatever it writes already get
    // the chosen date. Without --clock the host's time is used.
    sim::set_date_time(session.machine(), o.clock ? *o.clock : app::host_clock());
    if (!session.start_shell()) {
        std::cerr << "qmpc: the shell C:\\COMMAND.COM could not be started\n";
        return 2;
    }
    // Both ways of running return the process's exit code.
    return o.script ? run_script(session, o, script_file) : app::run_interactive(session);
}
