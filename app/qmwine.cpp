// qmwine: runs a scenario script on the real Windows programs in Wine's
// 16-bit Windows, under a private X server; the real-Windows counterpart of
// qmpc --script.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "app/lib/script_words.h"
#include "app/lib/wine_script.h"
#include "app/lib/wine_session.h"
#include "app/lib/qmpc_drive.h"

namespace {

namespace fs = std::filesystem;

// The file by this name marks a folder as a prefix; --fresh checks for it before removing a folder
// that is not empty.
constexpr char MARKER[] = "REALWIN.PFX";

struct Options {
    fs::path prefix, source;
    std::string script;
    bool fresh = false;
};

void print_help() {
    std::cout << "Usage: qmwine [--prefix DIR] [--fresh] [--source DIR] --script FILE\n"
                 "\n"
                 "Runs the scenario FILE (- for standard input) on the real Windows programs\n"
                 "in Wine, headless under Xvfb. The programs are copied to C:\\QM, where the\n"
                 "launcher inside the session starts them.\n"
                 "  --prefix DIR  the Wine prefix, made once and reused\n"
                 "                (default: $XDG_DATA_HOME or ~/.local/share, then quillomark/realwin-prefix)\n"
                 "  --fresh       a new prefix (only a folder holding " << MARKER << " is removed)\n"
                 "  --source DIR  the built drive folder (default: realwin/drive next to this program)\n"
                 "Exit 0 when every expectation held, else 1 with a message naming the line.\n";
}

// Returns 0 to run, 1 for --help and -1 for wrong usage. The first --help or bad argument ends the
// parse, so what follows it is not looked at.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances i past the value, so the loop does not take it for an option; false when the
        // option is the last argument.
        auto value = [&](fs::path& p) { return i + 1 < argc ? (p = argv[++i], true) : false; };
        if (a == "--prefix") { if (!value(o.prefix)) return -1; }
        else if (a == "--source") { if (!value(o.source)) return -1; }
        else if (a == "--script" && i + 1 < argc) o.script = argv[++i];
        else if (a == "--fresh") o.fresh = true;
        else if (a == "--help") return 1;
        else return -1;
    }
    // A run needs a script; with none, even valid options count as wrong usage.
    return o.script.empty() ? -1 : 0;
}

// Returns an empty string on success, else the message for main to print.
std::string prepare_prefix(const Options& o) {
    std::error_code ec;
    // A missing or empty folder needs no marker, as it holds nothing to lose.
    if (o.fresh && fs::exists(o.prefix, ec) && !fs::is_empty(o.prefix, ec)) {
        if (!fs::exists(o.prefix / MARKER, ec)) return "--fresh refuses to remove " + o.prefix.string() + ": no " + MARKER;
        fs::remove_all(o.prefix, ec);
    }
    // A folder that already exists is no error here, so a prefix is reused.
    fs::create_directories(o.prefix, ec);
    if (ec) return "cannot create " + o.prefix.string();
    std::ofstream(o.prefix / MARKER) << "Wine prefix of qmwine\n";
    return {};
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
    if (o.source.empty()) o.source = here / "realwin" / "drive";
    if (o.prefix.empty()) o.prefix = app::data_home() / "realwin-prefix";
    // Fixes a relative --prefix to the current directory before the path is used or handed on.
    o.prefix = fs::absolute(o.prefix);
    if (std::string e = prepare_prefix(o); !e.empty()) {
        std::cerr << "qmwine: " << e << '\n';
        return 2;
    }
    // A writable array, since mkdtemp replaces the X's in place.
    char work_template[] = "/tmp/qmwine.XXXXXX";
    if (!mkdtemp(work_template)) return 2;
    fs::path work = work_template;
    int status = 1;
    {
        // Lives only in this block, so the session is destroyed before its work folder is removed
        // below.
        app::WineSession session;
        std::string e = session.start({o.prefix, o.source, here / "realwin" / "helper", work});
        if (!e.empty()) {
            std::cerr << "qmwine: " << e << '\n';
            return 2;
        }
        app::WineScriptRunner runner(session, std::cout);
        status = app::run_script_file(runner, o.script, "qmwine", std::cin, std::cerr);
        if (status == 2) return 2;
    }
    std::error_code ec;
    // Only a passed run removes the folder; ec is ignored, so a failed removal leaves the exit
    // status at 0.
    if (status == 0) fs::remove_all(work, ec);
    else std::cerr << "qmwine: the session's log is in " << work.string() << '\n';
    return status;
}
