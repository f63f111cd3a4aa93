/*
 * Takes a command line from its raw text to a built-in, a batch file or a DOS program.
 * execute_line expands and echoes the line and splits it at pipes; each command then has its
 * redirections applied, goes through run_command and has them undone. Pipe stages run one after
 * another, linked by temporary files. PATH, TEMP and PROMPT are read from the environment at each
 * use, and the exit code of a program that ran is left in the shared state.
 */
#include "sim/shell/execute.h"

#include <cctype>

#include "pc/dos.h"
#include "sim/shell/batch.h"
#include "sim/shell/builtins.h"
#include "sim/shell/environment.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/redirect.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

std::vector<std::string> path_directories() {
    std::string path;
    environment_get("PATH", path);
    std::vector<std::string> dirs;
    std::string cur;
    // The added ';' flushes the last directory through the same branch. Empty entries are dropped,
    // so "C:\DOS;;D:\BIN" gives two.
    for (char c : path + ";") {
        if (c == ';') {
            std::string d(trim(cur));
            if (!d.empty()) dirs.push_back(d);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return dirs;
}

std::string extension_of(const std::string& name) {
    auto slash = name.find_last_of("\\:");
    // The search starts after the last separator, so "C:\A.B\RUN" has no extension.
    auto dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool ends_with_bat(const std::string& path) { return extension_of(path) == "BAT"; }

void run_program_file(const std::string& path, std::string_view word, std::string_view tail, bool call) {
    if (ends_with_bat(path)) {
        start_batch(path, std::string(word) + std::string(tail), call);
        return;
    }
    // The PSP has 128 bytes for the tail, including a length byte and a closing carriage return,
    // which leaves 126 characters.
    std::string t(tail.substr(0, 126));
    int err = pc::dos_exec(path.c_str(), t.c_str());
    if (err == 0) {
        state().errorlevel = uint8_t(pc::dos_child_exit_code() & 0xFF);
    } else if (err == pc::DOSERR_NO_MEMORY) {
        error_line("Program too big to fit in memory");
    } else {
        error_line("EXEC failure");
    }
}

void change_drive(const std::string& word) {
    uint8_t drive = uint8_t(word[0] - 'A');
    pc::dos_set_drive(drive);
    // Selecting a drive reports no error, so reading the current drive back is what shows whether
    // it took effect.
    if (pc::dos_get_drive() != drive) error_line("Invalid drive");
}

bool is_drive_word(const std::string& w) { return w.size() == 2 && w[1] == ':' && w[0] >= 'A' && w[0] <= 'Z'; }

void echo_batch_line(std::string_view line) {
    out("\r\n");
    out(prompt_text());
    out_line(line);
}

// Runs `command` with its own redirections, else with standard input and
// output on the pipe files given.
void run_redirected(std::string command, const std::string& pipe_in, const std::string& pipe_out) {
    Redirection r;
    if (!take_redirections(command, r)) return error_line("Syntax error");
    // The command's own < and > win over the pipe. If a stage sends its output elsewhere, its pipe
    // file stays empty and the next stage reads nothing.
    if (r.input.empty()) r.input = pipe_in;
    if (r.output.empty()) r.output = pipe_out;
    SavedHandles saved;
    if (!apply_redirection(r, saved)) return;
    run_command(command);
    undo_redirection(saved);
}

// A new empty file for one stage of a pipe, in TEMP's directory or the root.
std::string new_pipe_file() {
    std::string dir;
    if (!environment_get("TEMP", dir) || !is_directory(dir)) dir = "C:\\";
    for (int n = 1; n < 100; ++n) {
        std::string path = join(dir, "%PIPE" + std::to_string(n) + ".$$$");
        uint16_t h = 0;
        // Creation fails if the name exists, so pipe files still in use, such as those of an outer
        // pipeline, are passed over. After 99 failures the caller gets an empty name.
        if (pc::dos_create_new(path.c_str(), 0, h) == 0) {
            pc::dos_close(h);
            return path;
        }
    }
    return {};
}

// "A | B | C": each command's output goes to a file that the next one reads,
// one after the other, as COMMAND.COM runs pipes; the files go afterwards.
void run_pipeline(const std::vector<std::string>& commands) {
    std::string input;
    for (size_t i = 0; i < commands.size() && !state().exit_requested; ++i) {
        std::string output;
        // The last command gets no pipe file, so its output goes wherever the shell's own output
        // goes.
        if (i + 1 < commands.size() && (output = new_pipe_file()).empty()) {
            error_line("Intermediate file error during pipe");
            break;
        }
        run_redirected(commands[i], input, output);
        if (!input.empty()) pc::dos_delete(input.c_str());
        input = output;
    }
    // Still set only when the loop ended early, by an exit request or a failed pipe file; then the
    // file that nobody will read is removed here.
    if (!input.empty()) pc::dos_delete(input.c_str());
}

}  // namespace

std::string search_program(std::string_view word) {
    std::string name = upper(word);
    if (name.empty()) return {};
    std::string ext = extension_of(name);
    std::vector<std::string> candidates;
    if (ext.empty()) {
        candidates = {name + ".COM", name + ".EXE", name + ".BAT"};
    } else if (ext == "COM" || ext == "EXE" || ext == "BAT") {
        candidates = {name};
    } else {
        return {};
    }
    // The empty entry comes first, so the name as typed is tried before PATH. A word with a drive
    // or directory is looked for only there.
    std::vector<std::string> dirs{""};
    if (name.find_first_of("\\:") == std::string::npos) {
        for (const auto& d : path_directories()) dirs.push_back(d);
    }
    // Directories are the outer loop: a .BAT in an earlier directory beats a .COM in a later one,
    // and .COM, .EXE, .BAT order counts only within one directory.
    for (const auto& dir : dirs) {
        for (const auto& c : candidates) {
            std::string p = join(dir, c);
            if (is_file(p)) return full_path(p);
        }
    }
    return {};
}

void run_command(std::string_view line, bool call) {
    CommandWord cw = split_command(line, &is_builtin);
    if (cw.word.empty()) return;
    std::string name = upper(cw.word);
    if (is_drive_word(name)) return change_drive(name);
    // Built-ins are looked up before files, so a program with the same name isn't reached through
    // this word.
    if (Builtin b = find_builtin(name)) return b(cw.tail);
    std::string path = search_program(cw.word);
    if (path.empty()) return error_line("Bad command or file name");
    run_program_file(path, cw.word, cw.tail, call);
}

void execute_line(std::string_view raw, bool from_batch) {
    std::string line(trim(raw));
    if (from_batch) {
        // Tested before expansion, so a ':' that comes out of a replaced parameter doesn't make
        // the line a label.
        if (!line.empty() && line[0] == ':') return;  // a label
        line = std::string(trim(expand_batch_line(line)));
    }
    bool quiet = !line.empty() && line[0] == '@';
    if (quiet) line = std::string(trim(line.substr(1)));
    if (line.empty()) return;
    if (from_batch && !quiet && state().echo_on) echo_batch_line(line);
    std::vector<std::string> commands = split_pipeline(line);
    if (commands.size() == 1) return run_redirected(line, {}, {});
    // All stages are checked before the first one runs, so "A | | B" has no effect beyond the
    // message.
    for (const auto& c : commands)
        if (trim(c).empty()) return error_line("Syntax error");
    run_pipeline(commands);
}

std::string prompt_text() {
    std::string format;
    if (!environment_get("PROMPT", format)) format = "$P$G";
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '$' at the very end has no code after it and is printed as it is. An unknown code
        // prints nothing, and codes work in either case.
        if (format[i] != '$' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (std::toupper(static_cast<unsigned char>(format[++i]))) {
            case 'P': out += current_directory(); break;
            case 'N': out += current_directory().substr(0, 1); break;
            case 'G': out += '>'; break;
            case 'L': out += '<'; break;
            case 'B': out += '|'; break;
            case 'Q': out += '='; break;
            case '$': out += '$'; break;
            case '_': out += "\r\n"; break;
            case 'E': out += '\x1B'; break;
            case 'H': out += '\b'; break;
            default: break;
        }
    }
    return out;
}

}  // namespace sim::shell
