#include "sim/shell/breaks.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/shell/batch.h"
#include "sim/shell/output.h"
#include "sim/shell/state.h"

namespace sim::shell {

namespace {

// Ctrl+Break sets bit 7 of the BIOS break flag (0040:0071).
constexpr uint16_t BDA_BREAK_FLAG = 0x71;
constexpr uint8_t CTRL_C = 0x03;

bool take_break_flag() {
    uint8_t flag = pc::bda_byte(BDA_BREAK_FLAG);
    if (!(flag & 0x80)) return false;
    pc::set_bda_byte(BDA_BREAK_FLAG, uint8_t(flag & 0x7F));
    return true;
}

// Ctrl+Break leaves the key word 0000h; DOS's break check takes it.
void take_break_key() {
    uint16_t key = 0;
    if (pc::bios_key_ready(key) && key == 0) pc::bios_read_key();
}

bool take_ctrl_c_key() {
    uint16_t key = 0;
    if (!pc::bios_key_ready(key) || pc::lo(key) != CTRL_C) return false;
    pc::bios_read_key();
    return true;
}

}  // namespace

void forget_break() {
    state().break_pending = 0;
    take_break_flag();
}

bool take_break() {
    ShellState& s = state();
    bool pending = s.break_pending;
    s.break_pending = 0;
    if (take_break_flag()) {
        take_break_key();
        return true;
    }
    return take_ctrl_c_key() || pending;
}

void ask_to_end_batch() {
    out("^C\r\nTerminate batch job (Y/N)?");
    for (;;) {
        uint8_t c = pc::dos_read_char();
        if (c == 0) {  // an extended key: its scan code follows
            pc::dos_read_char();
            continue;
        }
        if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
            out(std::string_view(reinterpret_cast<const char*>(&c), 1));
            out_line();
            take_break_flag();  // Ctrl+Break pressed at the question was answered by it
            if (c == 'Y' || c == 'y')
                while (in_batch()) end_innermost_batch();
            return;
        }
    }
}

namespace {

// The keyboard through DOS while standard input is the console (so that
// resident programs see DOS wait), else through the BIOS.
bool stdin_is_console() {
    uint16_t info = 0;
    return pc::dos_device_info(pc::STDIN, info) == 0 && (info & 0x81) == 0x81;
}

uint16_t read_key_word(KeyFrom from) {
    if (from == KeyFrom::Keyboard && !stdin_is_console()) return pc::bios_read_key();
    uint8_t c = pc::dos_read_char();
    return c ? c : uint16_t(pc::dos_read_char() << 8);
}

}  // namespace

bool wait_for_key_or_break(KeyFrom from) {
    uint16_t key = read_key_word(from);
    if (pc::lo(key) != CTRL_C && key != 0) return true;
    take_break_flag();
    if (in_batch()) state().break_pending = 1;  // the question shows the ^C
    else out_line("^C");
    return false;
}

}  // namespace sim::shell
