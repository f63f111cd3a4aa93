#include "app/lib/qmfile_cli.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "app/lib/qmfile_build.h"
#include "app/lib/qmfile_codetab.h"
#include "app/lib/qmfile_dump.h"
#include "app/lib/qmfile_keys.h"
#include "app/lib/qmfile_texts.h"
#include "app/lib/qmfile_users.h"

namespace qmfile {

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "Usage:\n"
    "  qmfile dump FILE [--as settings|users|texts|codetab|options]\n"
    "      show a data file as text (never a password)\n"
    "  qmfile adduser USERFILE NAME [SETTINGS]\n"
    "      add a user; the password is read from standard input (without echo\n"
    "      on a terminal); the user file is created when it is missing\n"
    "  qmfile deluser USERFILE NAME\n"
    "      remove every record of that user\n"
    "  qmfile build TEXT OUT\n"
    "      build a settings file from the text qmfile dump showed of it (the\n"
    "      same bytes again), for settings kept and reviewed as text; key words\n"
    "      may be written as codes (1E61h) or as names (q, Ctrl+L, F12)\n"
    "  qmfile keys\n"
    "      list the key names that build takes, with their key words\n"
    "  qmfile texts SOURCE OUT\n"
    "      build the text file from its source\n"
    "  qmfile codetab SOURCE OUT\n"
    "      build a scan-code table from its source\n"
    "  qmfile --version\n"
    "      the version of qmfile\n"
    "Exit status: 0 done, 1 a bad or unwritable file, 2 a bad command line.\n";

int usage(Io& io, const std::string& why) {
    io.err << "qmfile: " << why << "\n" << USAGE;
    return EXIT_USAGE;
}

int failed(Io& io, const std::string& why) {
    io.err << "qmfile: " << why << "\n";
    return EXIT_BAD_FILE;
}

bool read_file(const std::string& name, std::string& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(name, ec)) return false;
    std::ifstream in(name, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

// The output appears whole or not at all.
std::string write_file(const std::string& name, const std::string& bytes) {
    fs::path temp = fs::path(name);
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return "cannot write " + name;
        }
    }
    fs::rename(temp, name, ec);
    if (ec) {
        std::string why = ec.message();
        fs::remove(temp, ec);
        return "cannot write " + name + ": " + why;
    }
    return {};
}

int dump_command(const std::vector<std::string>& a, Io& io) {
    if (a.size() != 2 && !(a.size() == 4 && a[2] == "--as")) return usage(io, "dump takes a file and perhaps --as KIND");
    std::optional<Kind> kind;
    if (a.size() == 4 && !(kind = kind_from_name(a[3]))) return usage(io, "unknown kind \"" + a[3] + "\"");
    std::string bytes;
    if (!read_file(a[1], bytes)) return failed(io, "cannot read " + a[1]);
    if (!kind) kind = guess_kind(a[1], bytes);
    if (!kind) return failed(io, a[1] + ": not a data file of the system that can be told by its name or content; use --as KIND");
    std::string error = dump(*kind, bytes, io.out);
    if (!error.empty()) return failed(io, a[1] + ": " + error);
    return EXIT_OK;
}

// The password, or nothing with `why` saying what went wrong.
std::optional<std::string> ask_password(const std::string& name, Io& io, std::string& why) {
    why = "no password was given";
    auto first = io.read_secret("Password for " + name + ": ");
    if (!first || !io.terminal) return first;
    auto again = io.read_secret("Again: ");
    if (!again) return std::nullopt;
    if (*again != *first) {
        why = "the two passwords differ";
        return std::nullopt;
    }
    return first;
}

int adduser_command(const std::vector<std::string>& a, Io& io) {
    if (a.size() != 3 && a.size() != 4) return usage(io, "adduser takes a user file, a name and perhaps a settings file");
    if (std::string why = check_name(a[2]); !why.empty()) return usage(io, why);
    std::string no_password;
    auto password = ask_password(a[2], io, no_password);
    if (!password) return failed(io, no_password);
    if (std::string why = add_user(a[1], a[2], *password, a.size() == 4 ? a[3] : ""); !why.empty())
        return failed(io, why);
    io.out << "added " << a[2] << " to " << a[1] << "\n";
    return EXIT_OK;
}

int deluser_command(const std::vector<std::string>& a, Io& io) {
    if (a.size() != 3) return usage(io, "deluser takes a user file and a name");
    int removed = 0;
    if (std::string why = delete_user(a[1], a[2], removed); !why.empty()) return failed(io, why);
    io.out << "removed " << removed << (removed == 1 ? " record" : " records") << " of " << a[2] << "\n";
    return EXIT_OK;
}

int keys_command(const std::vector<std::string>& a, Io& io) {
    if (a.size() != 1) return usage(io, "keys takes nothing after it");
    io.out << "key names and the BIOS keystroke words they stand for (scan code, character)\n";
    for (const auto& [name, word] : key_word_names()) io.out << "  " << hex(word, 4) << "h  " << name << "\n";
    return EXIT_OK;
}

template <class Compile>
int build_command(const std::vector<std::string>& a, Io& io, Compile compile) {
    if (a.size() != 3) return usage(io, a[0] + " takes a source and an output file");
    std::string source;
    if (!read_file(a[1], source)) return failed(io, "cannot read " + a[1]);
    auto result = compile(source);
    for (const std::string& e : result.errors) io.err << a[1] << ": " << e << "\n";
    if (!result.errors.empty()) return failed(io, a[1] + ": nothing written");
    if (std::string why = write_file(a[2], result.file); !why.empty()) return failed(io, why);
    return EXIT_OK;
}

}  // namespace

int run(const std::vector<std::string>& args, Io& io, const char* version) {
    if (args.empty()) return usage(io, "no command");
    const std::string& command = args[0];
    if (command == "--version") {
        io.out << "qmfile " << version << "\n";
        return EXIT_OK;
    }
    if (command == "help" || command == "--help" || command == "-h") {
        io.out << USAGE;
        return EXIT_OK;
    }
    if (command == "dump") return dump_command(args, io);
    if (command == "keys") return keys_command(args, io);
    if (command == "adduser") return adduser_command(args, io);
    if (command == "deluser") return deluser_command(args, io);
    if (command == "texts") return build_command(args, io, compile_texts);
    if (command == "build") return build_command(args, io, build_settings);
    if (command == "codetab") return build_command(args, io, compile_code_table);
    return usage(io, "unknown command \"" + command + "\"");
}

}  // namespace qmfile
