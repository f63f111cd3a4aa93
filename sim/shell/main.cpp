// The shell's start and its prompt loop.
#include <cctype>
#include <string>

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"
#include "sim/machine.h"
#include "sim/shell/batch.h"
#include "sim/shell/breaks.h"
#include "sim/shell/environment.h"
#include "sim/shell/execute.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

constexpr uint16_t STACK_PARAGRAPHS = 0x40;
constexpr const char* AUTOEXEC = "C:\\AUTOEXEC.BAT";

// /K fills in the command but leaves `single` false, so the shell goes on to its prompt
// afterwards.
struct Options {
    bool primary = false;      // /P: the first shell, runs AUTOEXEC.BAT
    bool single = false;       // /C command: run it and end
    std::string command;       // of /C or /K
};

// The PSP holds a count byte and then the text, so the length comes from the count, capped at 126,
// and not from a terminator.
std::string command_tail() {
    uint16_t psp = pc::dos_get_psp();
    uint8_t n = pc::peekb(psp, pc::PSP_TAIL_LENGTH);
    std::string tail;
    for (uint8_t i = 0; i < n && i < 126; ++i) tail += char(pc::peekb(psp, uint16_t(pc::PSP_TAIL + i)));
    return tail;
}

// /C and /K take the rest of the line unparsed, so later switches belong to the command: "/P /C
// DIR /W" sets primary and single and leaves "DIR /W". Text that is not a switch ends the scan.
Options parse_options(const std::string& tail) {
    Options o;
    std::string_view rest = trim(tail);
    while (!rest.empty() && rest[0] == '/' && rest.size() >= 2) {
        char sw = char(std::toupper(static_cast<unsigned char>(rest[1])));
        rest = trim(rest.substr(2));
        if (sw == 'P') {
            o.primary = true;
        } else if (sw == 'C' || sw == 'K') {
            o.single = sw == 'C';
            o.command = std::string(rest);
            break;
        }
    }
    return o;
}

// Gives the memory the shell does not need back to DOS, so that the
// programs it starts get it, and keeps the stack inside what remains.
void shrink_memory() {
    uint16_t psp = pc::dos_get_psp();
    uint16_t data_paragraphs = uint16_t((sizeof(ShellState) + 15) / 16);
    // Counted from the PSP, where the shell's block starts: all up to the data segment, then the
    // ShellState rounded up to paragraphs, then the stack.
    uint16_t keep = uint16_t(pc::data_segment() - psp + data_paragraphs + STACK_PARAGRAPHS);
    uint16_t largest = 0;
    // The stack moves to the last word of the kept block, and only if the resize worked. With the
    // PSP as its segment, 200h paragraphs put it at offset 1FFEh.
    if (pc::dos_resize(psp, keep, largest) == 0) sim::Machine::current().set_stack(pc::FarPtr{uint16_t(keep * 16u - 2), psp});
}

void read_command_line(std::string& line) {
    char buf[LINE_CAPACITY];
    pc::dos_read_line(buf, sizeof buf);
    out("\n");  // DOS echoed the carriage return
    line = buf;
}

void prompt_and_run() {
    ShellState& s = state();
    forget_break();
    if (s.echo_on) {
        if (s.blank_before_prompt) out("\r\n");
        out(prompt_text());
    }
    std::string line;
    read_command_line(line);
    // Set before the command runs, so that CLS can clear it again and get its prompt on the top
    // row.
    s.blank_before_prompt = !trim(line).empty();
    execute_line(line, false);
}

}  // namespace

int shell_main() {
    ShellState& s = state();
    s.echo_on = 1;
    shrink_memory();
    take_own_environment(ENVIRONMENT_BYTES);
    Options o = parse_options(command_tail());
    s.single_command = o.single;
    // Only sets the batch file up; the loop below runs its lines, and does so before a command
    // given with /K or /C.
    if (o.primary && is_file(AUTOEXEC)) start_batch(AUTOEXEC, AUTOEXEC, false);
    bool pending = !o.command.empty();
    // Each turn does one step, batch lines first. A batch file started by a /C command therefore
    // runs to its end before the single_command test ends the shell.
    while (!s.exit_requested) {
        std::string line;
        if (in_batch()) {
            if (take_break()) ask_to_end_batch();
            else if (next_batch_line(line)) execute_line(line, true);
        } else if (pending) {
            pending = false;
            execute_line(o.command, false);
            s.blank_before_prompt = 1;
        } else if (s.single_command) {
            break;
        } else {
            prompt_and_run();
        }
    }
    return s.errorlevel;
}

}  // namespace sim::shell
